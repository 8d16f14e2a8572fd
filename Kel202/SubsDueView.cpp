/*
 * Keeps the report's lines in a temporary table indexed by supplier and renewal date, and walks
 * them by supplier or within one supplier. Create must succeed before lines are added. Reads of
 * "SuppCode->" names go through HookSupplier, which finds the supplier of the current line; plain
 * names go straight to the table.
 */
#include "SubsDueView.h"

#include "OpenLinkView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/SortOrder.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LSupplr.h"

namespace
{

constexpr const char* kSupplierLink = "SuppCode->";
constexpr int kSupCodeWidth = 6;
// Six characters of SUPCODE plus the eight of DTOS(RENEWAL).
constexpr int kKeyLength = 14;

// The field after "SuppCode->", or null for a name of the table's own or
// of another link.
const char* SupplierField(const char* pszName, bool& bLink)
{
    const CText strName(pszName ? pszName : "");
    const int nLink = strName.Find("->");
    bLink = nLink >= 0;
    if (!bLink || strName.Left(nLink + 2) != kSupplierLink)
        return nullptr;
    return pszName + nLink + 2;
}

} // namespace

CSubsDueView::CSubsDueView(bool bOnePerSupplier) : m_bOnePerSupplier(bOnePerSupplier)
{
    SetName("LSUBSDUE.D");
}

CSubsDueView::~CSubsDueView() = default;

int CSubsDueView::Create()
{
    try
    {
        if (!CreateTable({CDBField("SUPCODE", 'C', 6), CDBField("RENEWAL", 'D', 8), CDBField("PERCODE", 'C', 6),
                          CDBField("TITLE", 'C', 127), CDBField("SUBNO", 'N', 4), CDBField("SUBCOPIES", 'N', 4),
                          CDBField("SUBSCOST", 'N', 19, 2), CDBField("ITEMCODE", 'C', 10)}))
            return 0;
        Close();
        if (!Use(3, 1))
            return 0;
        const int nResult =
            CreateIndex(GetPath() + "LSUBSDUE.X1", 'C', "QORORD(SUPCODE+DTOS(RENEWAL))", kKeyLength);
        ReIndex(-1, nullptr);
        SetOrderTo(1);
        Close();
        // A failed index makes Create fail too, since the walk by supplier depends on its order.
        return nResult && Use(1, 1);
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

bool CSubsDueView::OpenSuppCode()
{
    return OpenLinkView(m_pSuppliers, m_anPositions);
}

void CSubsDueView::SetSupplier(const char* pszSupCode)
{
    m_strSupplier = pszSupCode ? pszSupCode : "";
    SetKeyPrefix(0, m_strSupplier.c_str());
}

CText CSubsDueView::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // The code is padded to the full field width, so "S1" becomes "S1" and four blanks and does
    // not also match "S10".
    if (!pszPart1)
        return GetNumKeyPrefix() == 1 ? CSortOrder::ReOrder(CText(m_strSupplier).Pad(kSupCodeWidth), false, false)
                                      : CText();
    if (GetNumKeyPrefix() != 0)
        return CText();
    CText strKey = CSortOrder::ReOrder(pszPart1, false, false);
    return strKey.GetLength() > kKeyLength ? strKey.Left(kKeyLength) : strKey;
}

int CSubsDueView::Skip(long nCount)
{
    (void)nCount;
    if (!m_bOnePerSupplier)
        return CTempView::Skip(1);
    // Passing over a supplier works because the index keeps its lines together: with lines S1, S1,
    // S2, one call from the first S1 lands on S2. At the end of the table the result is 0.
    const CText strSupplier = CTempView::GetString("SUPCODE", 0);
    int bOn = CTempView::Skip(1);
    while (bOn && CTempView::GetString("SUPCODE", 0) == strSupplier)
        bOn = CTempView::Skip(1);
    return bOn;
}

// Gives null when the supplier view cannot be opened, the table has no current record or the code
// is not found; the getters then return an empty text, 0 or an empty date.
CSuppCode* CSubsDueView::HookSupplier()
{
    if (!OpenSuppCode() || RecNo() < 0)
        return nullptr;
    const CText strCode = CTempView::GetString("SUPCODE", 1);
    if (!HookView(m_pSuppliers.get(), m_pSuppliers->Key(strCode.c_str()).c_str(), m_anPositions))
        return nullptr;
    return m_pSuppliers.get();
}

CText CSubsDueView::GetString(const char* pszName, int nTrim)
{
    bool bLink = false;
    const char* pszField = SupplierField(pszName, bLink);
    if (!bLink)
        return CTempView::GetString(pszName, nTrim);
    CSuppCode* pSupplier = pszField ? HookSupplier() : nullptr;
    return pSupplier ? pSupplier->GetString(pszField, nTrim) : CText();
}

long CSubsDueView::GetLong(const char* pszName)
{
    bool bLink = false;
    const char* pszField = SupplierField(pszName, bLink);
    if (!bLink)
        return CTempView::GetLong(pszName);
    CSuppCode* pSupplier = pszField ? HookSupplier() : nullptr;
    return pSupplier ? pSupplier->GetLong(pszField) : 0;
}

CDate CSubsDueView::GetDate(const char* pszName)
{
    bool bLink = false;
    const char* pszField = SupplierField(pszName, bLink);
    if (!bLink)
        return CTempView::GetDate(pszName);
    CSuppCode* pSupplier = pszField ? HookSupplier() : nullptr;
    return pSupplier ? pSupplier->GetDate(pszField) : CDate();
}

// The copy takes over the flag and supplier but not m_pSuppliers, so it opens its own supplier
// view when first needed.
CDBViewOuter* CSubsDueView::NewView()
{
    auto* pView = new CSubsDueView(m_bOnePerSupplier);
    pView->m_strSupplier = m_strSupplier;
    return CopyViewSettings(*this, pView);
}
