// The catalogues' selection chain; see the header.
#include "CatalogueChain.h"

#include "QORDB32/QorException.h"
#include "QORDB32/SortOrder.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LSubCat.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{

// A part of a call-number bound: blank-padded or cut to nWidth.
CText Fixed(const char* psz, int nWidth)
{
    return CText(psz ? psz : "").Pad(nWidth).Left(nWidth);
}

// Reads through pCodes without a test, so callers ask HasEntries first. A null or empty list means
// no restriction, not that nothing matches.
bool Listed(const CCodeList* pCodes, const CText& strCode)
{
    return std::find(pCodes->begin(), pCodes->end(), strCode) != pCodes->end();
}

bool HasEntries(const CCodeList* pCodes)
{
    return pCodes && !pCodes->empty();
}

// "Link->FIELD" split at the first arrow; false without one.
bool SplitArrow(const char* pszName, CText& strLink, CText& strField)
{
    // "ResBRLK->TITLE" gives the link "ResBRLK" and the field "TITLE". Without an arrow both
    // outputs stay as they were.
    const char* p = pszName ? std::strstr(pszName, "->") : nullptr;
    if (!p)
        return false;
    strLink = CText(pszName, static_cast<int>(p - pszName));
    strField = p + 2;
    return true;
}

constexpr const char* kCopyLink = "CopyBRLK";
constexpr const char* kTitleLink = "ResBRLK";

} // namespace

// ---- CCopyFilterView --------------------------------------------------------------

CCopyFilterView::CCopyFilterView() = default;

// Must be called after the range, the code lists and the site choice are set: the filter is
// switched on only if one of them restricts something at this moment, and later changes do not
// switch it on.
void CCopyFilterView::SetActive(int bOn)
{
    m_bActive = bOn && (m_bRangeSet || HasEntries(m_pLoanCategories) || HasEntries(m_pLocations) || m_bLocalOnly)
                    ? 1
                    : 0;
}

void CCopyFilterView::SetCallNumberRange(const char* pszLocFrom, const char* pszClasFrom, const char* pszSuffixFrom,
                                         const char* pszLocTo, const char* pszClasTo, const char* pszSuffixTo)
{
    const CText strFrom = CText(pszLocFrom) + CText(pszClasFrom) + CText(pszSuffixFrom);
    const CText strTo = CText(pszLocTo) + CText(pszClasTo) + CText(pszSuffixTo);
    m_bRangeSet = !strFrom.IsEmpty() || !strTo.IsEmpty();
    m_strFromKey.Empty();
    m_strToKey.Empty();
    if (!m_bRangeSet)
        return;
    // Each part takes its full width (3, 40 and 5), so the 48 characters line up with the
    // untrimmed fields that PassFilter joins. A short location would otherwise pull the class into
    // its place.
    m_strFromKey = Fixed(pszLocFrom, 3) + Fixed(pszClasFrom, 40) + Fixed(pszSuffixFrom, 5);
    // Without its trailing blanks the upper bound works as a prefix, so an end of "500" also takes
    // in "500.5". If all upper parts are blank nothing remains, and the range has no upper end.
    m_strToKey = (Fixed(pszLocTo, 3) + Fixed(pszClasTo, 40) + Fixed(pszSuffixTo, 5)).Trim();
}

// Only the pointer is kept, here and in SetLocations, so the list must live as long as the filter
// uses it.
void CCopyFilterView::SetLoanCategories(const CCodeList* pCodes)
{
    m_pLoanCategories = pCodes;
}

void CCopyFilterView::SetLocations(const CCodeList* pCodes)
{
    m_pLocations = pCodes;
}

void CCopyFilterView::SetLocalOnly(int bLocalOnly)
{
    m_bLocalOnly = bLocalOnly;
}

int CCopyFilterView::PassFilter()
{
    // Once the abort flag is up no record passes, so a walk finds nothing more to stop at.
    if (IsAborting())
        return 0;
    if (!m_bActive)
        return 1;
    // Only copies held here count, whichever site choice made the filter
    // active.
    if (!GetBool("ISLOCAL"))
        return 0;
    if (m_bRangeSet)
    {
        CText strKey = GetString("LOCATION", 0) + GetString("DEWCLASS", 0) + GetString("DEWSUFFIX", 0);
        strKey.MakeUpper();
        // The key is cut to the length of the upper bound before the comparison: with an end of
        // "ABC500", the key "ABC500.5" is compared as "ABC500" and passes, while "ABC501" does
        // not.
        if (strKey < m_strFromKey || strKey.Left(m_strToKey.GetLength()) > m_strToKey)
            return 0;
    }
    if (HasEntries(m_pLoanCategories) && !Listed(m_pLoanCategories, GetString("LOANSTATUS", 0)))
        return 0;
    if (HasEntries(m_pLocations) && !Listed(m_pLocations, GetString("LOCATION", 0)))
        return 0;
    return 1;
}

CDBViewOuter* CCopyFilterView::NewView()
{
    auto* pView = new CCopyFilterView;
    CopyViewSettings(*this, pView);
    return pView;
}

// ---- CTitleFilterView -------------------------------------------------------------

CTitleFilterView::CTitleFilterView() = default;

CTitleFilterView::~CTitleFilterView() = default;

void CTitleFilterView::SetActive(int bOn)
{
    m_bActive = bOn;
}

// An empty from or to leaves that side open. While the range is set, a title without a date added
// fails, even if both ends are empty.
void CTitleFilterView::SetDateRange(int bSet, const CDate& from, const CDate& to)
{
    m_bDatesSet = bSet;
    m_dateFrom = from;
    m_dateTo = to;
}

void CTitleFilterView::SetYearRange(int bSet, const char* pszFrom, const char* pszTo)
{
    m_bYearsSet = bSet;
    m_strYearFrom = pszFrom ? pszFrom : "";
    m_strYearTo = pszTo ? pszTo : "";
}

void CTitleFilterView::SetGMDCodes(const CCodeList* pCodes)
{
    m_pGMDCodes = pCodes;
}

// The copy view is borrowed, not owned. An active filter without one passes no title, since a
// title counts only through a copy.
void CTitleFilterView::SetCopyView(CCopyFilterView* pCopyView)
{
    m_pCopyView = pCopyView;
}

void CTitleFilterView::SetDepartment(const char* pszDepCode)
{
    m_strDepartment = pszDepCode ? pszDepCode : "";
}

// A title belongs to the department if at least one of its subject codes is paired with it: the
// links are walked for this title and each code is sought together with the department, stopping
// at the first hit.
bool CTitleFilterView::InDepartment()
{
    for (auto* pp : {&m_pSubjectLinks, &m_pDeptsub})
        if (!*pp)
        {
            // Both tables are opened when first needed and kept for later titles. The member is
            // filled only after the open succeeds, so a failed open leaves it null and is tried
            // again at the next title.
            std::unique_ptr<CDBViewOuter> pNew(pp == &m_pSubjectLinks ? static_cast<CDBViewOuter*>(new CSubCatBRLK)
                                                                      : static_cast<CDBViewOuter*>(new CDeptsubSub));
            if (!pNew->UseIfOpen(0, 1))
                return false;
            *pp = std::move(pNew);
        }
    bool bFound = false;
    m_pSubjectLinks->SetKeyPrefix(1, GetString("BRLK", 0));
    for (int bOn = m_pSubjectLinks->GoTop(); bOn && !bFound; bOn = m_pSubjectLinks->Skip(1))
        bFound = m_pDeptsub->Seek(m_pDeptsub->Key(m_pSubjectLinks->GetString("SUBCODE", 0), m_strDepartment)) != 0;
    // The prefix is taken off again, so the view kept for the next call is not left tied to this
    // title.
    m_pSubjectLinks->SetKeyPrefix(1, nullptr);
    return bFound;
}

// Answers 1 for found, 0 for not found and -1 when the table could not be opened. The callers
// compare with 0 or 1 so as to decide what -1 means for them.
int CTitleFilterView::FindInRelation(std::unique_ptr<CDBViewOuter>& pView, bool bOwner, const CText& strBrlk)
{
    if (!pView)
    {
        std::unique_ptr<CDBViewOuter> pNew(bOwner ? static_cast<CDBViewOuter*>(new CMulOwner)
                                                  : static_cast<CDBViewOuter*>(new CMulOwned));
        if (!pNew->UseIfOpen(0, 1))
            return -1;
        pView = std::move(pNew);
    }
    return pView->Seek(pView->Key(strBrlk)) ? 1 : 0;
}

int CTitleFilterView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bActive)
        return 1;
    if (m_bDatesSet)
    {
        const CDate added = GetDate("DATEADDED");
        if (added.IsEmpty() || (!m_dateFrom.IsEmpty() && added < m_dateFrom) ||
            (!m_dateTo.IsEmpty() && added > m_dateTo))
            return 0;
    }
    if (m_bYearsSet)
    {
        const CText strYear = GetString("PUBYEAR", 1);
        // Years are compared as text, which is right for years of equal length. An empty lower
        // year excludes nothing, as no text is less than an empty one, while the upper year needs
        // its own test for empty.
        if (strYear.IsEmpty() || strYear < m_strYearFrom || (!m_strYearTo.IsEmpty() && strYear > m_strYearTo))
            return 0;
    }
    if (HasEntries(m_pGMDCodes) && !Listed(m_pGMDCodes, GetString("GMDCODE", 0)))
        return 0;
    // A title counts only through a copy that counts; the seek leaves the
    // copy view on it.
    if (!m_pCopyView || !m_pCopyView->Seek(m_pCopyView->Key(GetString("OWNER_BRLK", 0))))
        return 0;
    if (!m_strDepartment.AllTrim().IsEmpty() && !InDepartment())
        return 0;
    // Main and part items pass on anything but 0, non-part items on anything but 1. So when a
    // relation's table cannot be opened (-1), none of these three choices drops the title.
    switch (m_nInclude)
    {
    case kIncludeMainItems:
        return FindInRelation(m_pMulOwner, true, GetString("BRLK", 0)) != 0 ? 1 : 0;
    case kIncludePartItems:
        return FindInRelation(m_pMulOwned, false, GetString("BRLK", 0)) != 0 ? 1 : 0;
    case kIncludeNonPartItems:
        return FindInRelation(m_pMulOwned, false, GetString("BRLK", 0)) != 1 ? 1 : 0;
    case kIncludeWithCopies:
        return GetLong("COPY_COUNT") > 0 ? 1 : 0;
    default:
        return 1;
    }
}

CDBViewOuter* CTitleFilterView::NewView()
{
    auto* pView = new CTitleFilterView;
    CopyViewSettings(*this, pView);
    return pView;
}

int CTitleFilterView::HookCopyBRLK()
{
    return m_pCopyView ? 1 : 0;
}

// Fields behind "CopyBRLK->" come from the copy view as it stands, without a seek: PassFilter left
// it on the copy that let this title through. Moving the copy view in between changes what is read
// here, and the same holds for GetLong and GetDate.
CText CTitleFilterView::GetString(const char* pszName, int nTrim)
{
    CText strLink, strField;
    if (SplitArrow(pszName, strLink, strField) && strcasecmp(strLink, kCopyLink) == 0 && HookCopyBRLK())
        return m_pCopyView->GetString(strField, nTrim);
    return CResBRLK::GetString(pszName, nTrim);
}

long CTitleFilterView::GetLong(const char* pszName)
{
    CText strLink, strField;
    if (SplitArrow(pszName, strLink, strField) && strcasecmp(strLink, kCopyLink) == 0 && HookCopyBRLK())
        return m_pCopyView->GetLong(strField);
    return CResBRLK::GetLong(pszName);
}

CDate CTitleFilterView::GetDate(const char* pszName)
{
    CText strLink, strField;
    if (SplitArrow(pszName, strLink, strField) && strcasecmp(strLink, kCopyLink) == 0 && HookCopyBRLK())
        return m_pCopyView->GetDate(strField);
    return CResBRLK::GetDate(pszName);
}

// ---- CCatalogueTitlesTable ------------------------------------------------------

CCatalogueTitlesTable::CCatalogueTitlesTable(EKeyForm eKeys) : m_eKeys(eKeys) {}

int CCatalogueTitlesTable::HookResBRLK()
{
    return m_pTitleView ? 1 : 0;
}

CText CCatalogueTitlesTable::Compact(const char* pszText)
{
    return CSortOrder::Compact(pszText, 0);
}

// True for any name with an arrow; bResBRLK tells whether the link is the title's. The getters
// answer empty or 0 for other links instead of passing them on to the table.
bool CCatalogueTitlesTable::SplitLinked(const char* pszName, bool& bResBRLK, CText& strField)
{
    CText strLink;
    if (!SplitArrow(pszName, strLink, strField))
        return false;
    bResBRLK = strcasecmp(strLink, kTitleLink) == 0;
    return true;
}

bool CCatalogueTitlesTable::SeekTitle(const CText& strBrlk)
{
    if (!HookResBRLK())
        return false;
    // A line reads several fields of its title one after another: the title
    // found for this record stands while the title view is still on it.
    // Once anything has moved the view (a heading's filter seeks titles),
    // it is sought afresh, which also puts the title's copy view back on
    // the copy that made the title pass.
    const long nRecNo = RecNo();
    // The record number alone is not enough: in a run of lines every line stands on the same blank
    // record, so the BRLK must match too.
    if (nRecNo > 0 && nRecNo == m_nSoughtFor && m_nSoughtTitle > 0 && m_pTitleView->RecNo() == m_nSoughtTitle &&
        strBrlk == m_strSoughtBrlk)
        return true;
    const bool bFound = HookView(m_pTitleView, m_pTitleView->Key(strBrlk), nullptr) != 0;
    m_nSoughtFor = nRecNo;
    m_strSoughtBrlk = strBrlk;
    // A title that was not found is stored as -1, which never satisfies the test above, so the
    // next read seeks again.
    m_nSoughtTitle = bFound ? m_pTitleView->RecNo() : -1;
    return bFound;
}

CText CCatalogueTitlesTable::GetString(const char* pszName, int nTrim)
{
    bool bResBRLK = false;
    CText strField;
    if (!SplitLinked(pszName, bResBRLK, strField))
        return Field(pszName, nTrim);
    if (!bResBRLK || !SeekTitle(Field("BRLK", 1)))
        return {};
    return m_pTitleView->GetString(strField, 1);
}

long CCatalogueTitlesTable::GetLong(const char* pszName)
{
    bool bResBRLK = false;
    CText strField;
    if (!SplitLinked(pszName, bResBRLK, strField))
        return CTempView::GetLong(pszName);
    if (!bResBRLK || !SeekTitle(Field("BRLK", 0)))
        return 0;
    return m_pTitleView->GetLong(strField);
}

CDate CCatalogueTitlesTable::GetDate(const char* pszName)
{
    bool bResBRLK = false;
    CText strField;
    if (!SplitLinked(pszName, bResBRLK, strField))
        return CTempView::GetDate(pszName);
    if (!bResBRLK || !SeekTitle(Field("BRLK", 1)))
        return {};
    return m_pTitleView->GetDate(strField);
}

namespace
{

// A text as a C field of nWidth bytes holds it: cut at a character
// boundary, padded with blanks.
std::string FitToWidth(std::string str, int nWidth)
{
    const size_t nBytes = nWidth > 0 ? static_cast<size_t>(nWidth) : 0;
    if (str.size() > nBytes)
    {
        size_t n = nBytes;
        // A UTF-8 character has at most three continuation bytes, so three steps back reach its
        // first byte. With width 4, "abcé" is five bytes: the cut falls inside the é, moves back
        // to 3 and gives "abc" and one blank. If no first byte turns up, the text is cut at the
        // plain width.
        for (int nBack = 0; n > 0 && nBack < 3 && (static_cast<unsigned char>(str[n]) & 0xC0) == 0x80; ++nBack)
            --n;
        str.resize((static_cast<unsigned char>(str[n]) & 0xC0) == 0x80 ? nBytes : n);
    }
    str.resize(nBytes, ' ');
    return str;
}

// A field's text as a read with nTrim gives it.
CText Trimmed(const std::string& str, int nTrim)
{
    if (!nTrim)
        return CText(str);
    size_t b = 0, e = str.size();
    while (b < e && (str[b] == ' ' || str[b] == '\t'))
        ++b;
    while (e > b && (str[e - 1] == ' ' || str[e - 1] == '\t' || str[e - 1] == '\0'))
        --e;
    return CText(str.substr(b, e - b));
}

} // namespace

// Serves the lines from memory instead of writing a record for each. The table holds a single
// blank record to stand on, GoTop and Skip move an index through the sorted lines, and Field
// answers from the current one. Returns false, without starting the run, if the blank record
// cannot be added.
bool CCatalogueTitlesTable::SetRunLines(const char* pszCodeField, std::vector<SRunLine> vecLines)
{
    // The blank record the walk stands on, written once.
    if (m_nStandRecNo < 0 || RecCount() != 1 || !GoTo(m_nStandRecNo))
    {
        if (RecCount() > 0)
            Zap();
        if (!AppendBlank())
            return false;
        ReplaceRecord();
        m_nStandRecNo = RecNo();
    }
    const int nBrlkWidth = GetFieldLength("BRLK");
    const int nTitleWidth = GetFieldLength("TITLE");
    const int nCodeWidth = pszCodeField && *pszCodeField ? GetFieldLength(pszCodeField) : 0;
    // Order 1 has to be selected before the key length is read, as the lines are sorted on keys of
    // that width.
    SetOrderTo(1);
    const int nKeyWidth = GetKeyLength();
    m_vecRunLines.clear();
    m_vecRunLines.reserve(vecLines.size());
    for (SRunLine& line : vecLines)
    {
        SHeldLine held;
        held.strBrlk = FitToWidth(std::move(line.strBrlk).str(), nBrlkWidth);
        held.strTitle = FitToWidth(std::move(line.strTitle).str(), nTitleWidth);
        held.strCode = FitToWidth(std::move(line.strCode).str(), nCodeWidth);
        // The key is made from the title already cut to its field, so text beyond the field's
        // width cannot affect the order.
        held.strKey = FitToWidth(Compact(held.strTitle.c_str()).str(), nKeyWidth);
        m_vecRunLines.push_back(std::move(held));
    }
    // A stable sort keeps lines with equal keys in the order in which they were given.
    std::stable_sort(m_vecRunLines.begin(), m_vecRunLines.end(),
                     [](const SHeldLine& a, const SHeldLine& b) { return a.strKey < b.strKey; });
    m_strRunCodeField = pszCodeField ? pszCodeField : "";
    m_bRunLines = true;
    // The run starts before its first line, so GoTop has to come before any field is read.
    m_nRunAt = -1;
    return true;
}

void CCatalogueTitlesTable::EndRunLines()
{
    m_bRunLines = false;
    m_vecRunLines.clear();
    m_nRunAt = -1;
    // The blank record goes with the Zap below, so its number is forgotten and the next run writes
    // a new one.
    m_nStandRecNo = -1;
    if (RecCount() > 0)
        Zap();
}

int CCatalogueTitlesTable::StandOnLine()
{
    const long nLines = static_cast<long>(m_vecRunLines.size());
    // The index stops one place beyond either end. With three lines, a Skip(5) from the last gives
    // 7, is held at 3 and returns 0; a Skip(-1) then stands on the last line again.
    m_nRunAt = std::clamp(m_nRunAt, -1L, nLines);
    if (m_nRunAt >= 0 && m_nRunAt < nLines && (RecNo() == m_nStandRecNo || GoTo(m_nStandRecNo)))
        return 1;
    (void)GoTo(-1);
    return 0;
}

int CCatalogueTitlesTable::GoTop()
{
    if (!m_bRunLines)
        return CTempView::GoTop();
    m_nRunAt = 0;
    return StandOnLine();
}

int CCatalogueTitlesTable::Skip(long nCount)
{
    if (!m_bRunLines)
        return CTempView::Skip(nCount);
    m_nRunAt += nCount;
    return StandOnLine();
}

// Each plain text field is read through here, also the BRLK used to seek a title, so linked fields
// follow the line in memory. Off the run's ends, or with no run, the table itself answers.
CText CCatalogueTitlesTable::Field(const char* pszName, int nTrim)
{
    if (!m_bRunLines || m_nRunAt < 0 || m_nRunAt >= static_cast<long>(m_vecRunLines.size()) || !pszName)
        return CTempView::GetString(pszName, nTrim);
    const SHeldLine& line = m_vecRunLines[static_cast<size_t>(m_nRunAt)];
    if (strcasecmp(pszName, "BRLK") == 0)
        return Trimmed(line.strBrlk, nTrim);
    if (strcasecmp(pszName, "TITLE") == 0)
        return Trimmed(line.strTitle, nTrim);
    if (!m_strRunCodeField.IsEmpty() && strcasecmp(pszName, m_strRunCodeField) == 0)
        return Trimmed(line.strCode, nTrim);
    // Every other field of the line is blank, as on the blank record.
    return CTempView::GetString(pszName, nTrim);
}

CText CCatalogueTitlesTable::GmdKey(const char* pszCode, const char* pszTitle)
{
    CText strCode(pszCode);
    if (!pszTitle)
        return strCode;
    // The code is padded to its two places so that the title starts at a fixed position: code "B"
    // gives "B", a blank and the compacted title.
    return strCode.Pad(2) + Compact(pszTitle);
}

// Builds a seek key from the parts given and the number of key prefixes set. A combination that
// fits no form of key gives an empty key, such as two parts on top of a prefix.
CText CCatalogueTitlesTable::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3,
                                 const char* pszPart4)
{
    (void)pszPart3;
    (void)pszPart4;
    const int nPrefixes = GetNumKeyPrefix();
    CText strKey;
    if (m_eKeys == kTitleKeys)
    {
        // A title key has one part, which comes either from the prefix or from the caller, and is
        // compacted in both cases as the title lines' own sort keys are.
        if (!pszPart1 && nPrefixes == 1)
            strKey = Compact(CTempView::Key());
        else if (pszPart1 && !pszPart2 && nPrefixes == 0)
            strKey = Compact(pszPart1);
    }
    else
    {
        // A prefix is a whole code (the engine pads it to the code's width)
        // or, with a second one, a code and a title.
        if (!pszPart1)
        {
            if (nPrefixes == 1 || nPrefixes == 2)
                strKey = CTempView::Key();
        }
        else if (!pszPart2)
        {
            if (nPrefixes == 0)
                strKey = GmdKey(pszPart1, nullptr);
            else if (nPrefixes == 1)
                strKey = GmdKey(CTempView::Key(), pszPart1);
        }
        else if (nPrefixes == 0)
            strKey = GmdKey(pszPart1, pszPart2);
    }
    const int nLength = GetKeyLength();
    // A key longer than the index's own could not equal a stored one, so it is cut to that length.
    if (nLength > 0 && strKey.GetLength() > nLength)
        strKey = strKey.Left(nLength);
    return strKey;
}

// Builds the table anew: close, drop the old indexes, create, open, add the index files, then fill
// them. Returns 0 at the first step that fails, and also when the engine throws; other exceptions
// pass on to the caller.
int CCatalogueTitlesTable::CreateWithIndexes(const std::vector<CDBField>& aFields,
                                             const std::vector<std::pair<const char*, int>>& aIndexes)
{
    // Record numbers start over in the new table, so a title remembered for an old number must not
    // be taken for a new record's.
    m_nSoughtFor = -1;
    m_nSoughtTitle = -1;
    try
    {
        Close();
        SetNumberOfIndices(0);
        if (!CreateTable(aFields))
            return 0;
        if (!Use(1, 1))
            return 0;
        CText strStem = GetName();
        strStem.MakeUpper();
        if (strStem.GetLength() >= 2 && strStem.Right(2) == ".D")
            strStem = strStem.Left(strStem.GetLength() - 2);
        int nIndex = 0;
        for (const auto& [pszExpression, nKeyLength] : aIndexes)
        {
            // The index files share the table's stem and are numbered from 1 in the order given:
            // "ABC.D" gets "ABC.X1", "ABC.X2" and so on. The first entry is thus the order
            // selected at the end.
            const CText strFile = GetPath() + strStem + ".X" + CText().FromInt(++nIndex);
            if (!CreateIndex(strFile, 'C', pszExpression, nKeyLength))
                return 0;
        }
        ReIndex(-1, nullptr);
        SetOrderTo(1);
        return 1;
    }
    catch (const CQorException&)
    {
        return 0;
    }
}
