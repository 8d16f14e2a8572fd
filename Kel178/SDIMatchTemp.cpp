/*
 * Keeps a temporary indexed table of borrower and title matches, and answers names of the form
 * Link->FIELD by seeking the record's codes in other tables. CreateMatchTable starts a run: it
 * drops remembered lookups, then builds the table and its index. GetString splits a name at the
 * arrow and goes through LinkAnswer, which remembers texts, while GetDate goes through Follow,
 * which hands back the positioned view. Both rest on LinkKey, which opens a link's view on first
 * use and builds the key. Computed names such as CODE_DESCRIPTION are put together from the same
 * link answers.
 */
#include "SDIMatchTemp.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/DBField.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSubhead.h"

#include <cstring>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr const char* kFile = "LSDINTCE.D";
constexpr const char* kIndexFile = "LSDINTCE.X1";
// ComposeKey must join its parts in this same order, or seeks will miss.
constexpr const char* kIndexExpression = "BORRCODE+BRLK+ARTSOURCE+ARTKEY";

struct SFieldWidth
{
    const char* pszName;
    int nWidth;
};
constexpr SFieldWidth s_aFields[] = {{"BRLK", 7},      {"BORRCODE", 14}, {"FILE", 1},
                                     {"CODE", 6},      {"SUBCODE", 6},   {"ARTSOURCE", 1},
                                     {"ARTKEY", 7},    {"LEVELFROM", 2}, {"LEVELTO", 2}};
// These repeat the widths in s_aFields and must change with them: the index is built from the
// fields, but ComposeKey pads with these.
constexpr int kBorrCodeWidth = 14;
constexpr int kBrlkWidth = 7;
constexpr int kSourceWidth = 1;
constexpr int kArtKeyWidth = 7;

// The link views, by slot; two links share a view where the table says so.
enum ELinkView : int
{
    // The order must match apOpen in LinkKey, which is indexed by these values.
    LV_RESBRLK,
    LV_BORRBARCODE,
    LV_AUTHORCODE,
    LV_PERIODCODE,
    LV_SUBJECTCODE,
    LV_SERIESCODE,
    LV_TOPICCODE,
    LV_ARTICLEKEY,
    LV_LDEPT,
    LV_LEVELCODE,
    LV_COUNT
};

struct SLinkName
{
    const char* pszName;
    ELinkView eView;
    const char* pszKeyField;  // the record's field the link seeks
};
// A row's place here is also its place in aanLinkPositions. The null key field marks ArticleKey,
// whose key is made from ARTSOURCE and ARTKEY.
constexpr SLinkName s_aLinkNames[] = {
    {"ResBRLK", LV_RESBRLK, "BRLK"},          {"BorrBarcode", LV_BORRBARCODE, "BORRCODE"},
    {"AuthorCode", LV_AUTHORCODE, "CODE"},    {"LDept", LV_LDEPT, "CODE"},
    {"PeriodCode", LV_PERIODCODE, "CODE"},    {"SeriesCode", LV_SERIESCODE, "CODE"},
    {"SubjectCode", LV_SUBJECTCODE, "CODE"},  {"SubjectCode_Dept", LV_SUBJECTCODE, "SUBCODE"},
    {"TopicCode", LV_TOPICCODE, "CODE"},      {"ArticleKey", LV_ARTICLEKEY, nullptr},
    {"LevelFromCode", LV_LEVELCODE, "LEVELFROM"}, {"LevelToCode", LV_LEVELCODE, "LEVELTO"},
};

// Fills with blanks on the right, so "B7" at width 4 becomes "B7  ". Longer text is returned
// whole, not cut, and null counts as empty.
CText Padded(const char* psz, int nWidth)
{
    CText str = psz ? psz : "";
    while (str.GetLength() < nWidth)
        str += " ";
    return str;
}

} // namespace

// A link view. Two links may share one view; each link remembers its own
// position in it (by its place in s_aLinkNames): with one shared memory the
// second link read for a record would be answered with the first's record.
struct CSDIMatchTemp::SLink
{
    // Null until OpenLink has opened the view successfully.
    std::unique_ptr<CDBViewOuter> pView;
    long aanLinkPositions[std::size(s_aLinkNames)][2] = {};
};

CSDIMatchTemp::CSDIMatchTemp() : m_aLinks(new SLink[LV_COUNT])
{
    SetNumberOfIndices(0);
    SetName(kFile);
    SetViewIndex(0);
    SetLogFile(0);
}

// Defaulted here because SLink is complete only in this file.
CSDIMatchTemp::~CSDIMatchTemp() = default;

CDBViewOuter* CSDIMatchTemp::NewView()
{
    return CopyViewSettings(*this, new CSDIMatchTemp);
}

// ---- keys -------------------------------------------------------------------------------

CText CSDIMatchTemp::ComposeKey(const char* pszPart1, const char* pszPart2, const char* pszPart3,
                                const char* pszPart4)
{
    // A part is padded only when another follows, so fewer parts give a key prefix without added
    // blanks. The first null or empty part after part 1 ends the key, even if later ones are
    // filled. With "B1", "0000012", "A", "5", the title fills positions 15 to 21, the source is at
    // 22 and the article key starts at 23.
    CText strKey = pszPart1 ? pszPart1 : "";
    if (!pszPart2 || !*pszPart2)
        return strKey;
    strKey = Padded(strKey.c_str(), kBorrCodeWidth) + pszPart2;
    if (!pszPart3 || !*pszPart3)
        return strKey;
    strKey = Padded(strKey.c_str(), kBorrCodeWidth + kBrlkWidth) + pszPart3;
    if (!pszPart4 || !*pszPart4)
        return strKey;
    return Padded(strKey.c_str(), kBorrCodeWidth + kBrlkWidth + kSourceWidth) + pszPart4;
}

CText CSDIMatchTemp::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // The set prefix parts come first and the caller's parts follow: with "B1" as prefix part 0,
    // Key("0000012") is composed as borrower and title.
    std::vector<CText> aParts;
    for (int i = 0; i < 4 && m_abPrefix[i]; ++i)
        aParts.push_back(m_aPrefix[i]);
    for (const char* psz : {pszPart1, pszPart2, pszPart3, pszPart4})
    {
        // Null ends the caller's parts, whereas an empty string still takes up a place.
        if (!psz)
            break;
        aParts.emplace_back(psz);
    }
    // Tested before the resize, which would otherwise silently cut off a fifth part.
    if (aParts.empty() || aParts.size() > 4)
        return {};
    aParts.resize(4);
    return ComposeKey(aParts[0].c_str(), aParts[1].c_str(), aParts[2].c_str(), aParts[3].c_str());
}

void CSDIMatchTemp::SetKeyPrefix(int nPart, const char* pszPrefix)
{
    if (nPart >= 0 && nPart < 4)
    {
        // Null unsets a part, while an empty string sets it to empty. Key stops at the first unset
        // part, so a later part has no effect until those before it are set.
        m_abPrefix[nPart] = pszPrefix != nullptr;
        m_aPrefix[nPart] = pszPrefix ? pszPrefix : "";
        // A part cleared clears those after it: the prefix is one run.
        if (!pszPrefix)
            for (int i = nPart + 1; i < 4; ++i)
                m_abPrefix[i] = false;
    }
    // The base is told as well, even of a part number out of range, which this class ignores.
    CTempView::SetKeyPrefix(nPart, pszPrefix);
}

void CSDIMatchTemp::ClearKeyPrefixes()
{
    for (bool& b : m_abPrefix)
        b = false;
    CTempView::ClearKeyPrefixes();
}

// ---- the table ------------------------------------------------------------------------------

void CSDIMatchTemp::ForgetLinks()
{
    // Remembered texts last for one run only, so that a new run sees changed titles and names.
    // Open views stay open; only the positions kept for them are dropped.
    m_mapLinkAnswers.clear();
    m_mapTitleAuthors.clear();
    m_bTitleAuthorsRead = false;
    m_mapAuthorNames.clear();
    for (std::size_t i = 0; i < LV_COUNT; ++i)
        for (auto& an : m_aLinks[i].aanLinkPositions)
            an[0] = an[1] = -1;
}

int CSDIMatchTemp::CreateMatchTable()
{
    ForgetLinks();
    try
    {
        std::vector<CDBField> aFields;
        for (const SFieldWidth& field : s_aFields)
            aFields.emplace_back(field.pszName, 'C', field.nWidth, 0);
        if (!CreateTable(aFields))
            return 0;
        Close();
        if (!Use(3, 1))
            return 0;
        // Summed from the opened table, here 14 + 7 + 1 + 7 = 29. The list must name the same
        // fields as kIndexExpression.
        int nKeyLength = 0;
        for (const char* pszField : {"BORRCODE", "BRLK", "ARTSOURCE", "ARTKEY"})
            nKeyLength += GetFieldLength(pszField);
        // The result is held while the table is closed and reopened, and becomes the return value.
        const int nResult = CreateIndex((GetPath() + kIndexFile).c_str(), 'C', kIndexExpression, nKeyLength);
        ReIndex(-1, nullptr);
        // Shared again, so that the record sets may open the file beside it.
        Close();
        // Set before the table is reopened, so that SetOrderTo below has an index to select.
        SetNumberOfIndices(1);
        if (!Use(1, 1))
            return 0;
        SetOrderTo(1);
        return nResult;
    }
    catch (const CQorException&)
    {
        // An engine exception ends as 0, like the other failures, so the caller has one case to
        // handle.
        return 0;
    }
}

// ---- links -------------------------------------------------------------------------------

namespace
{
// Opens a link's view on first use; later calls find it there and return at once.
template <class TView, class TLink>
bool OpenLink(TLink& link)
{
    std::unique_ptr<CDBViewOuter>& pView = link.pView;
    if (pView)
        return true;
    for (auto& an : link.aanLinkPositions)
        an[0] = an[1] = -1;
    auto pNew = std::make_unique<TView>();
    // The slot takes the view only once it is open. A failure leaves the slot empty, and the next
    // read tries again.
    if (!pNew->UseIfOpen(0, 1))
        return false;
    pView = std::move(pNew);
    return true;
}
} // namespace

bool CSDIMatchTemp::OpenResBRLK() { return OpenLink<CResBRLK>(m_aLinks[LV_RESBRLK]); }
bool CSDIMatchTemp::OpenBorrBarcode()
{
    return OpenLink<CBorrBarcode>(m_aLinks[LV_BORRBARCODE]);
}
bool CSDIMatchTemp::OpenAuthorCode()
{
    return OpenLink<CAuthorCode>(m_aLinks[LV_AUTHORCODE]);
}
bool CSDIMatchTemp::OpenPeriodCode()
{
    return OpenLink<CPeriodCode>(m_aLinks[LV_PERIODCODE]);
}
bool CSDIMatchTemp::OpenSubjectCode()
{
    return OpenLink<CSubjectCode>(m_aLinks[LV_SUBJECTCODE]);
}
bool CSDIMatchTemp::OpenSeriesCode()
{
    return OpenLink<CSeriesCode>(m_aLinks[LV_SERIESCODE]);
}
bool CSDIMatchTemp::OpenTopicCode()
{
    return OpenLink<CTopicCode>(m_aLinks[LV_TOPICCODE]);
}
bool CSDIMatchTemp::OpenArticleKey()
{
    return OpenLink<CArticleKey>(m_aLinks[LV_ARTICLEKEY]);
}
bool CSDIMatchTemp::OpenLDept() { return OpenLink<CLDept>(m_aLinks[LV_LDEPT]); }
bool CSDIMatchTemp::OpenLevelCode()
{
    return OpenLink<CLevelCode>(m_aLinks[LV_LEVELCODE]);
}

bool CSDIMatchTemp::LinkKey(const CText& strLink, std::size_t& nLink, CText& strKey, bool& bLink)
{
    // Tells the caller whether the name is a link at all, apart from whether its view could be
    // opened. When opening fails it is already true, so the name is not mistaken for a plain
    // field.
    bLink = false;
    for (nLink = 0; nLink < std::size(s_aLinkNames); ++nLink)
    {
        const SLinkName& link = s_aLinkNames[nLink];
        if (strLink != link.pszName)
            continue;
        bLink = true;
        using OpenFn = bool (CSDIMatchTemp::*)();
        // One opener per slot, in the order of ELinkView. An entry out of place would open one
        // link's table in another's slot.
        static constexpr OpenFn apOpen[LV_COUNT] = {
            &CSDIMatchTemp::OpenResBRLK,   &CSDIMatchTemp::OpenBorrBarcode, &CSDIMatchTemp::OpenAuthorCode,
            &CSDIMatchTemp::OpenPeriodCode, &CSDIMatchTemp::OpenSubjectCode, &CSDIMatchTemp::OpenSeriesCode,
            &CSDIMatchTemp::OpenTopicCode, &CSDIMatchTemp::OpenArticleKey,  &CSDIMatchTemp::OpenLDept,
            &CSDIMatchTemp::OpenLevelCode};
        if (!(this->*apOpen[link.eView])())
            return false;
        SLink& slot = m_aLinks[link.eView];
        // The article's key is two parts of its own index.
        strKey = link.pszKeyField ? slot.pView->Key(CTempView::GetString(link.pszKeyField, 0).c_str())
                                  : slot.pView->Key(CTempView::GetString("ARTSOURCE", 0).c_str(),
                                                    CTempView::GetString("ARTKEY", 0).c_str());
        return true;
    }
    return false;
}

CDBViewOuter* CSDIMatchTemp::Follow(const CText& strLink, bool& bLink)
{
    std::size_t nLink = 0;
    CText strKey;
    // Null is returned for an unknown link, a view that will not open and a target not found; only
    // bLink tells the first from the others.
    if (!LinkKey(strLink, nLink, strKey, bLink))
        return nullptr;
    SLink& slot = m_aLinks[s_aLinkNames[nLink].eView];
    if (!HookView(slot.pView.get(), strKey.c_str(), slot.aanLinkPositions[nLink]))
        return nullptr;
    return slot.pView.get();
}

CText CSDIMatchTemp::LinkAnswer(const char* pszName, const CText& strLink, const char* pszField, int nTrim,
                                bool& bLink)
{
    // The notices name the same titles and codes over and over: an answer
    // is looked up once a run for each target, not once a line. The target
    // is named by the record's fields the link seeks by (its key is made
    // from them alone), so that an answer found costs no key.
    bLink = false;
    // The name is looked up here, ahead of LinkKey, so that a remembered answer neither opens a
    // view nor builds a key.
    std::size_t nName = 0;
    while (nName < std::size(s_aLinkNames) && strLink != s_aLinkNames[nName].pszName)
        ++nName;
    if (nName == std::size(s_aLinkNames))
        return {};
    // For AuthorCode->AUTNAME with trim 1 and code A12, the memo key is the name, 1 and A12,
    // separated by line breaks. The full name keeps links with equal codes apart, and the trim
    // keeps differently trimmed texts apart.
    std::string strMemo = std::string(pszName) + '\n' + std::to_string(nTrim) + '\n';
    if (const char* pszKeyField = s_aLinkNames[nName].pszKeyField)
        strMemo += CTempView::GetString(pszKeyField, 0).str();
    else
        strMemo += CTempView::GetString("ARTSOURCE", 0).str() + '\n' + CTempView::GetString("ARTKEY", 0).str();
    if (auto it = m_mapLinkAnswers.find(strMemo); it != m_mapLinkAnswers.end())
    {
        bLink = true;
        return it->second;
    }
    std::size_t nLink = 0;
    CText strKey;
    // A view that will not open returns here without being remembered, so a later read tries
    // again.
    if (!LinkKey(strLink, nLink, strKey, bLink))
        return {};
    const SLinkName& link = s_aLinkNames[nLink];
    SLink& slot = m_aLinks[link.eView];
    // Stays empty when the target is not found, and that empty answer is remembered too.
    CText strAnswer;
    if (HookView(slot.pView.get(), strKey.c_str(), slot.aanLinkPositions[nLink]))
        strAnswer = link.eView == LV_RESBRLK && std::strcmp(pszField, "TITLE_GMD_SOR") == 0
                        ? TitleGmdSor(*slot.pView)
                        : slot.pView->GetString(pszField, nTrim);
    // At the limit the whole memory is emptied; this costs only repeated lookups.
    if (m_mapLinkAnswers.size() >= kMaxLinkAnswers)
        m_mapLinkAnswers.clear();
    m_mapLinkAnswers.emplace(std::move(strMemo), strAnswer);
    return strAnswer;
}

CText CSDIMatchTemp::TitleGmdSor(CDBViewOuter& title)
{
    // The title's own answer, but for its authors: the title opens a view
    // of them for every call, and a view kept open would read far ahead of
    // every title, the titles asked for being far apart.
    const CText strTitle = title.GetString("TITLE_GMD");
    const CText strBrlk = title.GetString("BRLK", 0);
    // Without a record, a title key or the author list, the title text alone is the answer.
    if (title.RecNo() < 0 || CText(strBrlk).AllTrim().IsEmpty() || !ReadTitleAuthors())
        return strTitle;
    // Both sides use BRLK as read with trim 0; trimming only one of them would make the lookup
    // miss.
    const auto it = m_mapTitleAuthors.find(strBrlk.str());
    if (it == m_mapTitleAuthors.end())
        return strTitle;
    CText strAuthors;
    for (const std::string& strCode : it->second)
    {
        const CText strName = AuthorName(strCode);
        // Codes without a name are passed over before the separator is added, so no stray "; "
        // appears. Two names give "Title / First; Second".
        if (strName.IsEmpty())
            continue;
        if (!strAuthors.IsEmpty())
            strAuthors += "; ";
        strAuthors += strName;
    }
    return strAuthors.IsEmpty() ? strTitle : strTitle + " / " + strAuthors;
}

bool CSDIMatchTemp::ReadTitleAuthors()
{
    if (m_bTitleAuthorsRead)
        return true;
    CAutCatBRLK authors;
    // The flag stays false on failure, so the next title tries again.
    if (!authors.Use(0, 1))
        return false;
    authors.SetFieldList({"BRLK", "AUTCODE"});
    // One pass over the whole view gathers the author codes by title, in the order in which the
    // view gives them.
    for (int bOn = authors.GoTop(); bOn; bOn = authors.Skip(1))
        m_mapTitleAuthors[authors.GetString("BRLK", 0).str()].push_back(authors.GetString("AUTCODE", 0).str());
    m_bTitleAuthorsRead = true;
    return true;
}

CText CSDIMatchTemp::AuthorName(const std::string& strCode)
{
    if (auto it = m_mapAuthorNames.find(strCode); it != m_mapAuthorNames.end())
        return it->second;
    // Remains empty if the view cannot be opened or the code is not found. The empty name is
    // remembered until ForgetLinks.
    CText strName;
    if (OpenAuthorCode())
    {
        CDBViewOuter& names = *m_aLinks[LV_AUTHORCODE].pView;
        if (names.Seek(names.Key(strCode.c_str())))
            strName = names.GetString("AUTNAME");
    }
    m_mapAuthorNames.emplace(strCode, strName);
    return strName;
}

CText CSDIMatchTemp::GetString(const char* pszName, int nTrim)
{
    const char* pszArrow = pszName ? std::strstr(pszName, "->") : nullptr;
    if (pszArrow)
    {
        const CText strLink(std::string(pszName, static_cast<std::size_t>(pszArrow - pszName)));
        bool bLink = false;
        CText strAnswer = LinkAnswer(pszName, strLink, pszArrow + 2, strLink == "ArticleKey" ? 1 : nTrim, bLink);
        // When the part before the arrow is not a known link, the base gets the whole name, arrow
        // included.
        if (!bLink)
            return CTempView::GetString(pszName, nTrim);
        return strAnswer;
    }
    const CText strName = pszName ? pszName : "";
    if (strName == "CODE_DESCRIPTION")
    {
        const CText strFile = CTempView::GetString("FILE", 0);
        // FILE's first letter decides in which table CODE is looked up. An empty FILE becomes a
        // blank, which avoids indexing an empty string and gives an empty text.
        switch (strFile.IsEmpty() ? ' ' : strFile.str()[0])
        {
        case 'A': return GetString("AuthorCode->AUTNAME", 1);
        case 'D':
            // Two codes of the record are used here: CODE for the department and SUBCODE for the
            // subject, as in "Science (Physics)".
            return GetString("LDept->DESC", 1) + " (" + GetString("SubjectCode_Dept->SUBNAME", 1) + ")";
        case 'P': return GetString("PeriodCode->TITLE", 1);
        case 'R': return GetString("SeriesCode->SUBNAME", 1);
        case 'S': return GetString("SubjectCode->SUBNAME", 1);
        case 'T': return GetString("TopicCode->SUBNAME", 1);
        default: return {};
        }
    }
    if (strName == "CODE_DESCRIPTION_LEVELS")
    {
        CText strText = GetString("CODE_DESCRIPTION", nTrim);
        // LEVELFROM alone decides whether the range is added, as in "Physics (Year 7 - Year 9)".
        if (!CTempView::GetString("LEVELFROM", 1).IsEmpty())
            strText += " (" + GetString("LevelFromCode->DESC", 1) + " - " + GetString("LevelToCode->DESC", 1) + ")";
        return strText;
    }
    if (strName == "FILE_DESC")
    {
        const CText strFile = CTempView::GetString("FILE", 0);
        return CSDIAuthorityFile::GetName(strFile.IsEmpty() ? ' ' : strFile.str()[0]);
    }
    if (strName == "TITLE_GMD_SOR")
    {
        // Only when both article fields are blank is the match a plain title. Otherwise the text
        // reads "Article (Title, issue; page)".
        if (CTempView::GetString("ARTSOURCE", 1).IsEmpty() && CTempView::GetString("ARTKEY", 1).IsEmpty())
            return GetString("ResBRLK->TITLE_GMD_SOR", 1);
        return GetString("ArticleKey->ARTNAME_DISPLAY", 1) + " (" + GetString("ResBRLK->TITLE_DISPLAY", 1) + ", " +
               GetString("ArticleKey->ISSUEDESC", 1) + "; " + GetString("ArticleKey->PAGE", 1) + ")";
    }
    return CTempView::GetString(pszName, nTrim);
}

CDate CSDIMatchTemp::GetDate(const char* pszName)
{
    const char* pszArrow = pszName ? std::strstr(pszName, "->") : nullptr;
    if (pszArrow)
    {
        const CText strLink(std::string(pszName, static_cast<std::size_t>(pszArrow - pszName)));
        // The level links are not followed for dates; such names go to the base whole, as unknown
        // links do.
        if (strLink != "LevelFromCode" && strLink != "LevelToCode")
        {
            bool bLink = false;
            CDBViewOuter* pView = Follow(strLink, bLink);
            // A known link without a record gives an empty date and does not fall through to the
            // base.
            if (bLink)
                return pView ? pView->GetDate(pszArrow + 2) : CDate();
        }
    }
    return CTempView::GetDate(pszName);
}
