// The temporary tables and failed picks of the delivery lists; see
// DispatchTables.h.
#include "DispatchTables.h"

#include "QORDB32/DBField.h"
#include "QORDB32/QorException.h"
#include "QORDB32/LType.h"

#include <strings.h>

namespace
{
// Builds the two temporary tables behind the delivery lists and filters the failed picks. Both
// tables are made by Create, which must succeed before records are added or sought, because it
// also builds the index and makes it the current order. The barcode table answers more names than
// it stores: it splits its remarks into a loan category and a comment, and follows a link to the
// title record. The failed picks are kept to one mode, route and borrower, and the route is looked
// up through the borrower.
constexpr const char* kModeRouteFile = "LFV_701.D";
constexpr const char* kBarcodeOrderFile = "LAB_701.D";
// Nine characters long; the getters below compare and cut off exactly 9, so the number must change
// with this text.
constexpr const char* kTitleLink = "ResBRLK->";
} // namespace

// ---- the mode-route-borrower table ------------------------------------------------------

CModeRouteView::CModeRouteView()
{
    SetNumberOfIndices(0);
    SetName(kModeRouteFile);
    SetViewIndex(0);
    SetLogFile(0);
}

bool CModeRouteView::Create()
{
    const std::vector<CDBField> aFields = {CDBField("MODE", 'C', 1), CDBField("ROUTE", 'C', 1),
                                           CDBField("BORRCODE", 'C', 14)};
    if (!CreateTable(aFields) || !Use(1, 1))
        return false;
    // The key length 16 is the sum of the field widths, 1 + 1 + 14, and has to follow them if a
    // field is widened.
    if (!CreateIndex((GetPath() + "LFV_701.X1").c_str(), 'C', "MODE+ROUTE+BORRCODE", 16))
        return false;
    ReIndex(-1, nullptr);
    // Seek in AddIfMissing relies on this order being set.
    SetOrderTo(1);
    return true;
}

CText CModeRouteView::MakeKey(const char* pszMode, const char* pszRoute, const char* pszBorrCode)
{
    // Builds a key as long as the parts given. Mode V alone gives "V", and V, 2 and B100 give
    // "V2B100". With a borrower but no route, a blank holds the route's place, "V B100", so that
    // the code still starts in the third position.
    CText strKey = CText(pszMode).Left(1).Pad(1);
    if (pszRoute || pszBorrCode)
        strKey += CText(pszRoute).Left(1).Pad(1);
    if (pszBorrCode)
        strKey += pszBorrCode;
    return strKey;
}

CText CModeRouteView::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char*)
{
    return MakeKey(pszPart1, pszPart2, pszPart3);
}

void CModeRouteView::AddIfMissing(const CText& strMode, const CText& strRoute, const CText& strBorrCode)
{
    // Keeps one record for each combination. MakeKey cuts mode and route to one character, just as
    // the fields do, so the search compares what is really stored. If no record can be appended,
    // the combination is left out without notice.
    if (Seek(MakeKey(strMode.c_str(), strRoute.c_str(), strBorrCode.c_str()).c_str()))
        return;
    if (!AppendBlank())
        return;
    Replace("MODE", strMode.c_str());
    Replace("ROUTE", strRoute.c_str());
    Replace("BORRCODE", strBorrCode.c_str());
    ReplaceRecord();
}

// ---- the barcode-order table ---------------------------------------------------------------

CBarcodeOrderView::CBarcodeOrderView()
{
    SetNumberOfIndices(0);
    SetName(kBarcodeOrderFile);
    SetViewIndex(0);
    SetLogFile(0);
}

CBarcodeOrderView::~CBarcodeOrderView() = default;

bool CBarcodeOrderView::Create()
{
    const std::vector<CDBField> aFields = {CDBField("BARCODE", 'C', 14), CDBField("BRLK", 'C', 7),
                                           CDBField("FROM", 'D', 8), CDBField("TO", 'D', 8),
                                           CDBField("REMARKS", 'C', 46)};
    if (!CreateTable(aFields) || !Use(1, 1))
        return false;
    // The key is the barcode alone, at its full field width of 14.
    if (!CreateIndex((GetPath() + "LAB_701.X1").c_str(), 'C', "BARCODE", 14))
        return false;
    ReIndex(-1, nullptr);
    SetOrderTo(1);
    return true;
}

CText LoanCategoryOfRemarks(const CText& strRemarks)
{
    // Remarks come in two forms. "*A Fragile" carries the loan type code A right after the star
    // and a comment from the fourth character on; without a star the whole text is the category
    // and there is no comment.
    if (strRemarks.Left(1) != "*")
        return strRemarks;
    CText strDesc;
    try
    {
        CLType loanTypes;
        loanTypes.MustUse(1, 1);
        if (loanTypes.Seek(loanTypes.Key(strRemarks.Mid(1, 1).c_str()).c_str()))
            strDesc = loanTypes.GetString("DESC");
    }
    catch (const CException&)
    {
        // A loan type table that cannot be read leaves the category empty instead of ending the
        // report. An unknown code also gives an empty text.
        strDesc = CText();
    }
    return strDesc;
}

CText CommentOfRemarks(const CText& strRemarks)
{
    return strRemarks.Left(1) == "*" ? strRemarks.Mid(3) : CText();
}

CResBRLK* CBarcodeOrderView::Title()
{
    // The title view is opened at the first link read. If it does not open, null is returned and
    // the next read tries again.
    if (!m_pTitles)
    {
        m_pTitles = std::make_unique<CResBRLK>();
        if (!m_pTitles->UseIfOpen(0, 1))
        {
            m_pTitles.reset();
            return nullptr;
        }
    }
    // Read through the base class, as the stored BRLK of the current record is the key to the
    // title. Null tells the getters to answer with an empty text, zero, false or an empty date.
    const CText strBrlk = CTempView::GetString("BRLK");
    return HookView(m_pTitles.get(), m_pTitles->Key(strBrlk.c_str()).c_str(), m_aTitleHook) ? m_pTitles.get()
                                                                                           : nullptr;
}

CText CBarcodeOrderView::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "RLC_DESC") == 0)
        return LoanCategoryOfRemarks(CTempView::GetString("REMARKS"));
    if (pszName && strcasecmp(pszName, "COMMENT") == 0)
        return CommentOfRemarks(CTempView::GetString("REMARKS"));
    if (pszName && strncasecmp(pszName, kTitleLink, 9) == 0)
    {
        // The rest of the name goes to the title view: ResBRLK->TITLE_GMD is read there as
        // TITLE_GMD.
        CResBRLK* pTitle = Title();
        return pTitle ? pTitle->GetString(pszName + 9, nTrim) : CText();
    }
    return CTempView::GetString(pszName, nTrim);
}

long CBarcodeOrderView::GetLong(const char* pszName)
{
    // Each typed getter needs its own link test, or a linked name would go to the temporary table,
    // which has no such field.
    if (pszName && strncasecmp(pszName, kTitleLink, 9) == 0)
    {
        CResBRLK* pTitle = Title();
        return pTitle ? pTitle->GetLong(pszName + 9) : 0;
    }
    return CTempView::GetLong(pszName);
}

double CBarcodeOrderView::GetDouble(const char* pszName)
{
    if (pszName && strncasecmp(pszName, kTitleLink, 9) == 0)
    {
        CResBRLK* pTitle = Title();
        return pTitle ? pTitle->GetDouble(pszName + 9) : 0.0;
    }
    return CTempView::GetDouble(pszName);
}

bool CBarcodeOrderView::GetBool(const char* pszName)
{
    if (pszName && strncasecmp(pszName, kTitleLink, 9) == 0)
    {
        CResBRLK* pTitle = Title();
        return pTitle ? pTitle->GetBool(pszName + 9) : false;
    }
    return CTempView::GetBool(pszName);
}

CDate CBarcodeOrderView::GetDate(const char* pszName)
{
    if (pszName && strncasecmp(pszName, kTitleLink, 9) == 0)
    {
        CResBRLK* pTitle = Title();
        return pTitle ? pTitle->GetDate(pszName + 9) : CDate();
    }
    return CTempView::GetDate(pszName);
}

// ---- failed picks ---------------------------------------------------------------------------

CDispatchBkFails::CDispatchBkFails() = default;
CDispatchBkFails::~CDispatchBkFails() = default;

void CDispatchBkFails::SetRestriction(const char* pszMode, const char* pszRoute, const char* pszBorrCode)
{
    // Trimmed because PassFilter compares for plain equality, and a padded value from a table
    // would never match.
    m_strMode = CText(pszMode).AllTrim();
    m_strRoute = CText(pszRoute).AllTrim();
    m_strBorrCode = CText(pszBorrCode).AllTrim();
}

bool CDispatchBkFails::SetFilterOn(bool bOn)
{
    const bool bOld = m_bFilterOn;
    m_bFilterOn = bOn;
    return bOld;
}

int CDispatchBkFails::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilterOn)
        return 1;
    // The fields of the record itself are tested first, so the borrower is sought only for failed
    // picks that match in type, mode and code.
    if (GetString("TYPE") != "P" || GetString("DESPATCHM") != m_strMode || GetString("MASTER") != m_strBorrCode)
        return 0;
    if (!m_pBorrowers)
    {
        m_pBorrowers = std::make_unique<CBorrBarcode>();
        m_pBorrowers->MustUse(0, 1);
    }
    const CText strMaster = GetString("MASTER");
    // The route is not taken from the failed pick but from its borrower; without a borrower record
    // the route is unknown and the pick is left out.
    if (!m_pBorrowers->Seek(m_pBorrowers->Key(strMaster.c_str()).c_str()))
        return 0;
    return m_pBorrowers->GetString("ROUTE") == m_strRoute ? 1 : 0;
}
