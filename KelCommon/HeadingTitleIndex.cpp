// The passing titles of a catalogue run's headings; see the header.
#include "HeadingTitleIndex.h"

#include "QORDB32/DBView.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Answers which titles stand under a heading, and what their fields hold, from values kept in
// memory. The first call of Lines runs Prepare, which collects the links of the run's headings,
// judges the linked titles by a walk or by seeks, and then builds the headings' lines. Those lines
// and Answer hand out pointers into the kept values, so the storage of a judged title must not
// move. Titles first met later go to a map of their own. Work cut short by the abort flag is left
// unjudged rather than stored as a failure.
constexpr const char* kTitleLinkHeadingTitleIndex = "ResBRLK->";
constexpr const char* kAuthors = "AUTHORS";
} // namespace

CHeadingTitleIndex::CHeadingTitleIndex(std::unique_ptr<CDBViewOuter> pLinks, int nCodePart, CDBViewOuter* pTitles,
                                       std::vector<CText> vecFields, std::function<std::vector<CText>()> fnCodes,
                                       const bool* pAbort)
    : m_pLinks(std::move(pLinks)),
      m_nCodePart(nCodePart),
      m_pTitles(pTitles),
      m_vecFields(std::move(vecFields)),
      m_fnCodes(std::move(fnCodes)),
      m_pAbort(pAbort)
{
}

CHeadingTitleIndex::~CHeadingTitleIndex() = default;

// The reference stays good while other headings are added, since an unordered_map does not move
// its elements. A heading left unjudged by an abort is read and judged again on the next call,
// which rebuilds its lines.
const std::vector<CHeadingTitleIndex::SLine>& CHeadingTitleIndex::Lines(const CText& strCode)
{
    if (!m_bPrepared)
        Prepare();
    SHeading& heading = m_mapHeadings[strCode.str()];
    if (!heading.bJudged)
    {
        ReadLinks(strCode.str(), heading);
        Judge(heading);
    }
    return heading.vecLines;
}

void CHeadingTitleIndex::Prepare()
{
    // Set before the work, so that a Prepare cut short is not started again; what it did not reach
    // is then read by Lines and Title on demand.
    m_bPrepared = true;
    std::vector<std::string> vecCodes;
    if (m_fnCodes)
        for (const CText& strCode : m_fnCodes())
            vecCodes.push_back(strCode.str());
    std::sort(vecCodes.begin(), vecCodes.end());
    vecCodes.erase(std::unique(vecCodes.begin(), vecCodes.end()), vecCodes.end());
    std::vector<std::string> vecBrlks;
    for (const std::string& strCode : vecCodes)
    {
        if (Aborting())
            return;
        SHeading& heading = m_mapHeadings[strCode];
        ReadLinks(strCode, heading);
        for (const auto& link : heading.vecBrlks)
            vecBrlks.push_back(link.first);
    }
    // FindPrepared searches by halves and needs this order. A title linked from several headings
    // is kept once.
    std::sort(vecBrlks.begin(), vecBrlks.end());
    vecBrlks.erase(std::unique(vecBrlks.begin(), vecBrlks.end()), vecBrlks.end());
    m_vecPrepared.reserve(vecBrlks.size());
    for (std::string& strBrlk : vecBrlks)
        m_vecPrepared.push_back({std::move(strBrlk)});
    // Lines hold pointers into this vector, so it must not reallocate. Three titles with four
    // fields need room for 12 values, and bJudged sees to it that a title's values are added once.
    m_vecValues.reserve(m_vecPrepared.size() * m_vecFields.size());
    // Where the run's headings link to most of the titles, one walk of the
    // title view judges them for less than a seek each.
    if (m_pTitles && !m_vecPrepared.empty() &&
        m_vecPrepared.size() * 2 >= static_cast<size_t>(m_pTitles->RecCount()))
        WalkTitles();
    // After a complete walk the titles are all judged and this loop seeks nothing; otherwise it
    // seeks them in ascending BRLK order.
    for (const STitle& title : m_vecPrepared)
    {
        if (Aborting())
            return;
        (void)Title(title.strBrlk);
    }
    for (auto& [strCode, heading] : m_mapHeadings)
        Judge(heading);
}

void CHeadingTitleIndex::ReadLinks(const std::string& strCode, SHeading& heading)
{
    // A heading read again after an abort must not list its links twice.
    heading.vecBrlks.clear();
    if (!m_bLinksOpen)
    {
        // When the view cannot be opened the heading gets no links, and the next call tries to
        // open it again.
        if (!m_pLinks->IsOpen() && !m_pLinks->UseIfOpen(0, 1))
            return;
        m_bLinksOpen = true;
    }
    m_pLinks->SetKeyPrefix(m_nCodePart, strCode.c_str());
    for (int bOn = m_pLinks->GoTop(); bOn && !Aborting(); bOn = m_pLinks->Skip(1))
        heading.vecBrlks.emplace_back(m_pLinks->GetString("BRLK", 0).str(), m_pLinks->GetString("BRLK", 1));
}

void CHeadingTitleIndex::Judge(SHeading& heading)
{
    heading.vecLines.clear();
    for (const auto& [strBrlk, strRead] : heading.vecBrlks)
    {
        if (Aborting())
            break;
        if (const CText* pValues = Title(strBrlk))
            heading.vecLines.push_back({strRead, pValues});
    }
    // Lines cut short by the abort flag do not count as the heading's answer.
    heading.bJudged = !Aborting();
}

CHeadingTitleIndex::STitle* CHeadingTitleIndex::FindPrepared(const std::string& strBrlk)
{
    const auto it = std::lower_bound(m_vecPrepared.begin(), m_vecPrepared.end(), strBrlk,
                                     [](const STitle& title, const std::string& str) { return title.strBrlk < str; });
    // lower_bound gives the first title not below strBrlk, which may be another one, hence the
    // comparison.
    return it != m_vecPrepared.end() && it->strBrlk == strBrlk ? &*it : nullptr;
}

// Chosen by Prepare when at least half the view's titles are wanted: with 1000 records, 500
// prepared titles are enough. One pass over the view is matched against a sorted list of the
// wanted keys.
void CHeadingTitleIndex::WalkTitles()
{
    // A title the view lets through on its walk is one its seek finds: the
    // same filter judges it, and leaves the copy view on the same copy.
    // The titles are met by their keys, as a seek compares them.
    std::vector<std::pair<std::string, size_t>> vecByKey;
    vecByKey.reserve(m_vecPrepared.size());
    // The number i leads from a key back to its title, because the keys are sorted apart from
    // m_vecPrepared, which must keep its BRLK order.
    for (size_t i = 0; i < m_vecPrepared.size(); ++i)
        vecByKey.emplace_back(m_pTitles->Key(m_vecPrepared[i].strBrlk.c_str()).str(), i);
    std::sort(vecByKey.begin(), vecByKey.end());
    for (int bOn = m_pTitles->GoTop(); bOn && !Aborting(); bOn = m_pTitles->Skip(1))
    {
        const std::string strKey = m_pTitles->GetKey().str();
        const auto it = std::lower_bound(vecByKey.begin(), vecByKey.end(), strKey,
                                         [](const auto& entry, const std::string& str) { return entry.first < str; });
        if (it == vecByKey.end() || it->first != strKey)
            continue;
        STitle& title = m_vecPrepared[it->second];
        // Of several records with one key the first counts; taking a second would also use more
        // room than Prepare reserved.
        if (title.bJudged)
            continue;
        title.bJudged = true;
        title.bPasses = true;
        // Taken before the fields are appended: with two fields kept, the third passing title
        // begins at 4.
        title.nFirst = m_vecValues.size();
        ReadFields(m_vecValues);
    }
    // A walk cut short leaves the titles it did not reach to be sought.
    if (Aborting())
        return;
    // Titles the complete walk did not meet were not let through by the view: they become judged
    // with bPasses still false.
    for (STitle& title : m_vecPrepared)
        title.bJudged = true;
}

void CHeadingTitleIndex::ReadFields(std::vector<CText>& vecValues)
{
    // AUTHORS gets an empty place, filled by ReadAuthors or SeekAuthors, so that value i still
    // belongs to field i.
    for (const CText& strField : m_vecFields)
        vecValues.push_back(strcasecmp(strField, kAuthors) == 0 ? CText() : m_pTitles->GetString(strField.c_str(), 1));
}

const CText* CHeadingTitleIndex::Title(const std::string& strBrlk)
{
    if (STitle* pTitle = FindPrepared(strBrlk))
    {
        if (!pTitle->bJudged)
        {
            if (!m_pTitles || Aborting())
                return nullptr;
            const bool bPasses = m_pTitles->Seek(m_pTitles->Key(strBrlk.c_str())) != 0;
            // A title not judged because of the abort flag is not remembered.
            if (Aborting())
                return nullptr;
            pTitle->bJudged = true;
            pTitle->bPasses = bPasses;
            if (bPasses)
            {
                pTitle->nFirst = m_vecValues.size();
                ReadFields(m_vecValues);
                // ReadAuthors has already made its one walk, so a title judged after it must fetch
                // its authors itself.
                if (m_bAuthorsRead)
                    SeekAuthors(strBrlk, m_vecValues.data() + pTitle->nFirst);
            }
        }
        return Values(*pTitle);
    }
    if (m_mapLate.find(strBrlk) == m_mapLate.end())
    {
        // A title that fails is stored too, with false, so that it is not sought again.
        std::pair<bool, std::vector<CText>> title{false, {}};
        if (m_pTitles && !Aborting() && m_pTitles->Seek(m_pTitles->Key(strBrlk.c_str())))
        {
            title.first = true;
            ReadFields(title.second);
        }
        // A title not judged because of the abort flag is not remembered.
        if (Aborting())
            return nullptr;
        // The values stay where they are: map elements do not move, and this vector is not resized
        // after it is stored.
        auto& late = m_mapLate.emplace(strBrlk, std::move(title)).first->second;
        // A title judged after the authors were read has its own read.
        if (late.first && m_bAuthorsRead)
            SeekAuthors(strBrlk, late.second.data());
    }
    return Judged(strBrlk);
}

CText* CHeadingTitleIndex::Values(const STitle& title)
{
    if (!title.bJudged || !title.bPasses)
        return nullptr;
    // With no field kept, a passing title still needs a pointer that is not null, as null means
    // that it does not pass.
    return m_vecFields.empty() ? &m_strNoValues : m_vecValues.data() + title.nFirst;
}

// Seeks nothing, so Answer and ReadAuthors can call it without moving the title view.
CText* CHeadingTitleIndex::Judged(const std::string& strBrlk)
{
    if (STitle* pTitle = FindPrepared(strBrlk))
        return Values(*pTitle);
    const auto it = m_mapLate.find(strBrlk);
    if (it == m_mapLate.end() || !it->second.first)
        return nullptr;
    return m_vecFields.empty() ? &m_strNoValues : it->second.second.data();
}

bool CHeadingTitleIndex::Answer(const char* pszName, CDBViewOuter& table, CText& strValue)
{
    const size_t nLink = std::strlen(kTitleLinkHeadingTitleIndex);
    if (!pszName || strncasecmp(pszName, kTitleLinkHeadingTitleIndex, nLink) != 0)
        return false;
    // "ResBRLK->TITLE" leaves "TITLE" here; neither the prefix nor the field name depends on case.
    const char* pszField = pszName + nLink;
    for (size_t i = 0; i < m_vecFields.size(); ++i)
    {
        if (strcasecmp(pszField, m_vecFields[i]) != 0)
            continue;
        const std::string strBrlk = table.GetString("BRLK", 0).str();
        // A null answer is looked up again, even for the same BRLK, because the title may have
        // been judged since.
        if (!m_pAnswered || strBrlk != m_strAnswered)
        {
            m_strAnswered = strBrlk;
            m_pAnswered = Judged(strBrlk);
        }
        if (!m_pAnswered)
            return false;
        // ReadAuthors writes into the values m_pAnswered points to, so the pointer need not be
        // fetched again.
        if (!m_bAuthorsRead && strcasecmp(pszField, kAuthors) == 0)
            ReadAuthors();
        strValue = m_pAnswered[i];
        return true;
    }
    return false;
}

void CHeadingTitleIndex::ReadAuthors()
{
    // Set first: the authors are read once for the run, even if a view does not open.
    m_bAuthorsRead = true;
    m_nAuthorsField = m_vecFields.size();
    for (size_t i = 0; i < m_vecFields.size(); ++i)
        if (strcasecmp(m_vecFields[i], kAuthors) == 0)
            m_nAuthorsField = i;
    if (m_nAuthorsField == m_vecFields.size())
        return;
    // The first author record of a code names it.
    CAuthorCode authors;
    if (authors.UseIfOpen(0, 1))
        for (int bOn = authors.GoTop(); bOn && !Aborting(); bOn = authors.Skip(1))
            m_mapAuthorNames.emplace(authors.GetString("AUTCODE", 0).str(), authors.GetString("AUTNAME", 1));
    // The links in their index order: a title's authors in the order its
    // links stand, added to the passing titles read so far.
    auto pLinks = std::make_unique<CAutCatBRLK>();
    if (!pLinks->UseIfOpen(0, 1))
        return;
    for (int bOn = pLinks->GoTop(); bOn && !Aborting(); bOn = pLinks->Skip(1))
    {
        const std::string strBrlk = pLinks->GetString("BRLK", 0).str();
        if (CText* pValues = Judged(strBrlk))
            AddAuthor(strBrlk, pLinks->GetString("AUTCODE", 0).str(), pValues[m_nAuthorsField]);
    }
    // Handed over after the walk. If the links did not open it stays null, and SeekAuthors then
    // adds nothing.
    m_pAuthorLinks = std::move(pLinks);
}

void CHeadingTitleIndex::AddAuthor(const std::string& strBrlk, const std::string& strCode, CText& strAuthors) const
{
    if (CText(strBrlk).AllTrim().IsEmpty())
        return;
    const auto name = m_mapAuthorNames.find(strCode);
    if (name == m_mapAuthorNames.end() || name->second.IsEmpty())
        return;
    // The separator comes before the second and later names: "Smith" and then "Jones" give "Smith;
    // Jones". An author without a name has returned above and leaves no empty place.
    if (!strAuthors.IsEmpty())
        strAuthors += "; ";
    strAuthors += name->second;
}

void CHeadingTitleIndex::SeekAuthors(const std::string& strBrlk, CText* pValues)
{
    if (!m_pAuthorLinks || m_nAuthorsField >= m_vecFields.size() || !pValues)
        return;
    CText& strAuthors = pValues[m_nAuthorsField];
    // The seek lands on the title's first link and the walk ends where BRLK changes. Names are
    // appended, so this may run just once per title, on an empty AUTHORS field; Title calls it
    // right after judging.
    for (int bOn = m_pAuthorLinks->Seek(m_pAuthorLinks->Key(strBrlk.c_str()));
         bOn && m_pAuthorLinks->GetString("BRLK", 0).str() == strBrlk; bOn = m_pAuthorLinks->Skip(1))
        AddAuthor(strBrlk, m_pAuthorLinks->GetString("AUTCODE", 0).str(), strAuthors);
}
