// The shelf list's temporary tables; see the header.
#include "ShelfListTempView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"

#include <cstring>
#include <strings.h>

namespace
{

constexpr const char* kTitleLink = "ResBRLK->";
constexpr const char* kCopyLink = "CopyBarcode->";

// A null name counts as no match, so it never reaches strncasecmp.
bool StartsWithNoCase(const char* psz, const char* pszPrefix)
{
    return psz && strncasecmp(psz, pszPrefix, std::strlen(pszPrefix)) == 0;
}

} // namespace

int CreateShelfTable(CTempView& table, const std::vector<CDBField>& aFields,
                     const std::vector<std::pair<const char*, int>>& aIndexes)
{
    try
    {
        // The same object can be created again, even after an attempt that left it open with some
        // indexes made, so the table is closed and its index count cleared first.
        table.Close();
        table.SetNumberOfIndices(0);
        if (!table.CreateTable(aFields) || !table.Use(1, 1))
            return 0;
        CText strStem = table.GetName();
        // "LTEMP266.D" gives the stem LTEMP266 and the files LTEMP266.X1 to LTEMP266.X3. Upper
        // case first lets a name ending in ".d" lose its ending too; a name without that ending is
        // kept whole.
        strStem.MakeUpper();
        if (strStem.GetLength() >= 2 && strStem.Right(2) == ".D")
            strStem = strStem.Left(strStem.GetLength() - 2);
        int nIndex = 0;
        // The file number is the entry's place in aIndexes, counted from 1. It is also the order
        // number, so moving an entry changes what each order sorts by.
        for (const auto& [pszExpression, nKeyLength] : aIndexes)
        {
            const CText strFile = table.GetPath() + strStem + ".X" + CText().FromInt(++nIndex);
            // Every index counts: a listing must never run in a missing order.
            if (!table.CreateIndex(strFile, 'C', pszExpression, nKeyLength))
                return 0;
        }
        table.ReIndex(-1, nullptr);
        table.SetOrderTo(1);
        return 1;
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

// ---- CShelfClassTempView ----------------------------------------------------------

CShelfClassTempView::CShelfClassTempView()
{
    SetName("LTPCC266.D");
    SetLogFile(0);
}

CShelfClassTempView::~CShelfClassTempView() = default;

int CShelfClassTempView::HookCopyLink()
{
    // The view is kept only once it has opened; after a failure the member stays null and the next
    // call tries again.
    if (!m_pCopies)
    {
        auto pCopies = std::make_unique<CCopyBarcode>();
        if (!pCopies->UseIfOpen(0, 1))
            return 0;
        m_pCopies = std::move(pCopies);
    }
    return 1;
}

int CShelfClassTempView::CreateTempTable()
{
    return CreateShelfTable(*this,
                            {CDBField("DEWCLASS", 'C', 40), CDBField("DEWSUFFIX", 'C', 5), CDBField("BARCODE", 'C', 14)},
                            {{"DEWCLASS+DEWSUFFIX", 45}});
}

// Seeks afresh on each call, so the link follows the current record without being told of a move.
// The table keeps the returned view, and the next read through this link may move it.
CDBViewOuter* CShelfClassTempView::LinkedCopy()
{
    if (!HookCopyLink() || !m_pCopies->Seek(m_pCopies->Key(CTempView::GetString("BARCODE", 0))))
        return nullptr;
    return m_pCopies.get();
}

int CShelfClassTempView::OpenTitleLink()
{
    if (!m_bTitleLink)
        return 0;
    if (!m_pTitles)
    {
        auto pTitles = std::make_unique<CResBRLK>();
        if (!pTitles->UseIfOpen(0, 1))
            return 0;
        m_pTitles = std::move(pTitles);
    }
    return 1;
}

CDBViewOuter* CShelfClassTempView::LinkedTitle()
{
    if (!OpenTitleLink() || !m_pTitles->Seek(m_pTitles->Key(CTempView::GetString("BRLK", 0))))
        return nullptr;
    return m_pTitles.get();
}

// "CopyBarcode->REFNO" gives the copy view and "REFNO". A known link without a record and an
// unknown link such as "LMultipl->" both return true with pView null, which the getters turn into
// an empty value. pszField points into pszName and lives no longer than it.
bool CShelfClassTempView::Linked(const char* pszName, CDBViewOuter*& pView, const char*& pszField)
{
    pView = nullptr;
    pszField = pszName ? std::strstr(pszName, "->") : nullptr;
    if (!pszField)
        return false;
    if (StartsWithNoCase(pszName, kTitleLink))
        pView = LinkedTitle();
    else if (StartsWithNoCase(pszName, kCopyLink))
        pView = LinkedCopy();
    pszField += 2;
    return true;
}

CText CShelfClassTempView::GetString(const char* pszName, int nTrim)
{
    CDBViewOuter* pView = nullptr;
    const char* pszField = nullptr;
    if (!Linked(pszName, pView, pszField))
        return CTempView::GetString(pszName, nTrim);
    return pView ? pView->GetString(pszField, nTrim) : CText();
}

CDate CShelfClassTempView::GetDate(const char* pszName)
{
    CDBViewOuter* pView = nullptr;
    const char* pszField = nullptr;
    if (!Linked(pszName, pView, pszField))
        return CTempView::GetDate(pszName);
    return pView ? pView->GetDate(pszField) : CDate();
}

CDBViewOuter* CShelfClassTempView::NewView()
{
    auto* pView = new CShelfClassTempView;
    CopyViewSettings(*this, pView);
    return pView;
}

// ---- CShelfListTempView ---------------------------------------------------------

CShelfListTempView::CShelfListTempView()
{
    // The base constructor has already set LTPCC266.D; the new name keeps the two tables in
    // separate files.
    SetName("LTEMP266.D");
    m_bTitleLink = true;
}

int CShelfListTempView::HookTitleLink()
{
    return OpenTitleLink();
}

int CShelfListTempView::CreateTempTable()
{
    // The third key is the title key's 35 characters plus 3 for the date, 38 in all.
    return CreateShelfTable(*this,
                            {CDBField("BRLK", 'C', 7), CDBField("TITLE", 'C', 40), CDBField("BARCODE", 'C', 14),
                             CDBField("COPYDATE", 'D', 8)},
                            {{"COMPACT(TITLE)", 35}, {"BARCODE", 14}, {"COMPACT(TITLE)+DATE3(COPYDATE)", 38}});
}

// Without this override the base would hand out a CShelfClassTempView, whose title link is off,
// and "ResBRLK->" names would read as empty.
CDBViewOuter* CShelfListTempView::NewView()
{
    auto* pView = new CShelfListTempView;
    CopyViewSettings(*this, pView);
    return pView;
}
