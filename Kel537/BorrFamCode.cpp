/*
 * Fills a temporary table with one row per borrower and walks it by its index, bringing the
 * borrower view to each record in turn. First sets or clears the key range and Next moves one row
 * on; both leave it to Land to pass over rows that don't qualify. Until MakeOrder has run, both
 * find nothing.
 */
#include "BorrFamCode.h"

#include "QORDB32/DBField.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/TempView.h"

namespace
{
constexpr const char* kOrderTable = "LBFC537";
constexpr unsigned IDS_NO_ORDER = 53709;

class COrderTable : public CTempView
{
public:
    COrderTable()
    {
        SetNumberOfIndices(0);
        SetName(kOrderTable);
        SetViewIndex(0);
        SetLogFile(0);
    }
};
} // namespace

CBorrFamCode::CBorrFamCode() = default;

CBorrFamCode::~CBorrFamCode()
{
    EraseOrder();
}

CDBViewOuter* CBorrFamCode::NewView()
{
    // The new view gets the name and path but no order table, so it needs its own MakeOrder before
    // First can find anyone.
    auto* pView = new CBorrFamCode;
    pView->SetName(GetName());
    pView->SetPath(GetPath());
    return pView;
}

const char* CBorrFamCode::OrderTableName()
{
    return kOrderTable;
}

int CBorrFamCode::PassFilter()
{
    if (IsAborting())
        return 0;
    if (m_nFilter == 0 || m_strPrefix.IsEmpty())
        return 1;
    return GetString("OFAMPREFIX") == m_strPrefix ? 1 : 0;
}

void CBorrFamCode::MakeOrder()
{
    EraseOrder();
    auto pOrder = std::make_unique<COrderTable>();
    const int nCodeWidth = GetFieldLength("FAMCODE");
    if (!pOrder->CreateTable({CDBField("FAMCODE", 'C', nCodeWidth), CDBField("BARCODE", 'C', GetFieldLength("BARCODE")),
                              CDBField("BRECNO", 'N', 10)}))
        throw CQorException(4, CText(IDS_NO_ORDER, true));
    // Handed to the member before the index is made, so that EraseOrder can still remove the table
    // if a later step throws.
    m_pOrder = std::move(pOrder);
    m_pOrder->MustUse(3, 1);
    if (!m_pOrder->CreateIndex(m_pOrder->GetPath() + kOrderTable + ".X1", 'C', "FAMCODE", nCodeWidth))
        throw CQorException(4, CText(IDS_NO_ORDER, true));
    CLBorrow borrowers;
    borrowers.MustUse(0, 1);
    for (int bOn = borrowers.GoTop(); bOn; bOn = borrowers.Skip(1))
    {
        if (!m_pOrder->AppendBlank())
            throw CQorException(4, CText(IDS_NO_ORDER, true));
        m_pOrder->Replace("FAMCODE", borrowers.GetString("FAMCODE", 0));
        m_pOrder->Replace("BARCODE", borrowers.GetString("BARCODE", 0));
        m_pOrder->Replace("BRECNO", borrowers.RecNo());
        m_pOrder->ReplaceRecord();
    }
    m_pOrder->SetOrderTo(1);
}

void CBorrFamCode::EraseOrder()
{
    if (!m_pOrder)
        return;
    try
    {
        // EraseOrder also runs from the destructor, so a CException from closing must not get out.
        m_pOrder->Close();
    }
    catch (const CException&)
    {
        // The table is erased below whatever its last write did.
    }
    (void)m_pOrder->EraseTable(1);
    m_pOrder.reset();
}

int CBorrFamCode::First(const char* pszCode)
{
    if (!m_pOrder)
        return 0;
    if (pszCode)
        m_pOrder->SetKeyPrefix(0, pszCode);
    else
        m_pOrder->ClearKeyPrefixes();
    return Land(m_pOrder->GoTop());
}

int CBorrFamCode::Next()
{
    if (!m_pOrder)
        return 0;
    return Land(m_pOrder->Skip(1));
}

int CBorrFamCode::Land(int bOn)
{
    for (; bOn; bOn = m_pOrder->Skip(1))
    {
        // GoTo must come first: IsDeleted and PassFilter judge the record it has just reached, not
        // the order row.
        if (GoTo(m_pOrder->GetLong("BRECNO")) && !IsDeleted() && PassFilter())
            return 1;
    }
    return 0;
}
