// The ranking table of the top 100 report.
#include "LTop100.h"

#include "OpenLinkView.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"

#include <cstdlib>
#include <strings.h>

namespace
{

// COUNT is subtracted from this so that an ascending index lists the highest count first: 12 loans
// give 99987 and 3 loans give 99996, and 99987 sorts ahead.
constexpr long kRevCountBase = 99999;
constexpr const char* kTitlePrefix = "ResBRLK";
constexpr const char* kBorrowerPrefix = "BorrBarc";

bool Is(const char* pszName, const char* pszWanted)
{
    return pszName && strcasecmp(pszName, pszWanted) == 0;
}

// Splits "PREFIX->FIELD"; false without an arrow.
bool SplitLink(const char* pszName, CText& strPrefix, CText& strField)
{
    // A null name becomes empty text, has no arrow and so is read as a plain field.
    const CText strName(pszName ? pszName : "");
    const int nArrow = strName.Find("->");
    if (nArrow < 0)
        return false;
    strPrefix = strName.Left(nArrow);
    // The arrow takes two characters: "ResBRLK->TITLE" splits into "ResBRLK" and "TITLE".
    strField = strName.Mid(nArrow + 2);
    return true;
}

} // namespace

CLTop100::CLTop100()
{
    SetNumberOfIndices(0);
    SetName("LTOP100.D");
    SetViewIndex(0);
    SetLogFile(0);
}

CLTop100::~CLTop100() = default;

int CLTop100::CreateAndIndex()
{
    try
    {
        if (!CreateTable({CDBField("COUNT", 'N', 5, 0), CDBField("REVCOUNT", 'N', 5, 0), CDBField("BRLK", 'C', 7, 0),
                          CDBField("KEY", 'C', 12, 0), CDBField("BORRCODE", 'C', 14, 0)}))
            return 0;
        // Every index must be there: the rankings seek and list through all three.
        const CText strPath = GetPath();
        if (!CreateIndex(strPath + "LTOP100.X1", 'C', "STR(REVCOUNT, 5)", 5) ||
            !CreateIndex(strPath + "LTOP100.X2", 'C', "BRLK", 7) ||
            !CreateIndex(strPath + "LTOP100.X3", 'C', "BORRCODE", 14))
            return 0;
        if (!Use(1, 1))
            return 0;
        ReIndex(-1, nullptr);
        // Record order is set last, so the caller gets the table in that order whatever index the
        // steps before made current.
        SetOrderTo(0);
        return 1;
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

int CLTop100::OpenResourceView()
{
    return OpenLinkView(m_pResource);
}

int CLTop100::OpenBorrowerView()
{
    return OpenLinkView(m_pBorrower);
}

void CLTop100::ResetRank()
{
    // Needed before each ranked listing: a new object starts at 0, and a listing that reached its
    // limit leaves the counter above it, where Skip would end at once.
    m_nRank = 1;
}

void CLTop100::SetRankLimit(int nLimit)
{
    m_nLimit = nLimit;
}

int CLTop100::Skip(long nCount)
{
    // Reading rank 100 leaves the counter at 101, so with a limit of 100 the step after the
    // hundredth entry ends the loop.
    if (m_nRank > m_nLimit)
        return 0;
    return CTempView::Skip(nCount);
}

void CLTop100::Replace(const char* pszName, const char* pszValue)
{
    if (Is(pszName, "COUNT"))
    {
        const long nCount = std::atol(pszValue ? pszValue : "0");
        // This call enters the same override again, where the name no longer matches COUNT, so it
        // goes straight to the base. A null value counts as 0 and gives 99999.
        Replace("REVCOUNT", CText().FromLong(kRevCountBase - nCount).c_str());
    }
    CTempView::Replace(pszName, pszValue);
}

CDBViewOuter* CLTop100::LinkedView(const CText& strPrefix)
{
    if (RecNo() < 0)
        return nullptr;
    if (strPrefix == kTitlePrefix)
    {
        if (!OpenResourceView())
            return nullptr;
        const CText strBrlk = CTempView::GetString("BRLK", 1);
        // The seek moves the one owned view, so the pointer answered stands on this entry only
        // until the next successful look-up with the same prefix.
        return m_pResource->Seek(m_pResource->Key(strBrlk)) ? m_pResource.get() : nullptr;
    }
    if (strPrefix == kBorrowerPrefix)
    {
        if (!OpenBorrowerView())
            return nullptr;
        const CText strBorrower = CTempView::GetString("BORRCODE", 1);
        return m_pBorrower->Seek(m_pBorrower->Key(strBorrower)) ? m_pBorrower.get() : nullptr;
    }
    return nullptr;
}

CText CLTop100::GetString(const char* pszName, int nTrim)
{
    CText strPrefix;
    CText strField;
    if (!SplitLink(pszName, strPrefix, strField))
        return CTempView::GetString(pszName, nTrim);
    CDBViewOuter* pView = LinkedView(strPrefix);
    return pView ? pView->GetString(strField, nTrim) : CText();
}

long CLTop100::GetLong(const char* pszName)
{
    // Each read uses up a rank: a layout that reads it twice for its first entry gets 1 and 2, and
    // the next entry starts at 3.
    if (Is(pszName, "TOP100_RANK"))
        return m_nRank++;
    if (Is(pszName, "LOAN_COUNT"))
        return CTempView::GetLong("COUNT");
    return CTempView::GetLong(pszName);
}

CDate CLTop100::GetDate(const char* pszName)
{
    CText strPrefix;
    CText strField;
    if (!SplitLink(pszName, strPrefix, strField))
        return CTempView::GetDate(pszName);
    if (strPrefix != kTitlePrefix)
        return CDate();
    CDBViewOuter* pView = LinkedView(strPrefix);
    return pView ? pView->GetDate(strField) : CDate();
}

CDBViewOuter* CLTop100::NewView()
{
    return CopyViewSettings(*this, new CLTop100);
}

CLTop100Ordered::CLTop100Ordered(int nOrder)
{
    // These run after the base constructor and replace the index settings it made for record
    // order.
    SetNumberOfIndices(2);
    SetViewIndex(nOrder);
}

CText CLTop100Ordered::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // Only a lone part with no key prefix set goes through MakeKey; other calls are composed by
    // the inherited Key.
    if (pszPart1 && !pszPart2 && GetNumKeyPrefix() == 0)
        return MakeKey(pszPart1);
    return CLTop100::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}

CDBViewOuter* CLTop100Count::NewView()
{
    return CopyViewSettings(*this, new CLTop100Count);
}

CDBViewOuter* CLTop100Brlk::NewView()
{
    return CopyViewSettings(*this, new CLTop100Brlk);
}

CDBViewOuter* CLTop100Borrcode::NewView()
{
    return CopyViewSettings(*this, new CLTop100Borrcode);
}
