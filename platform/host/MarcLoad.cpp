// The host's MARC load; see MarcLoad.h.
#include "host/MarcLoad.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The resource loan category of a new copy.
constexpr const char* kNewCopyLoanCategory = "A";

// A blank as AllTrim takes it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsTag(const std::string& s)
{
    return s.size() >= 3 && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1])) && std::isdigit(static_cast<unsigned char>(s[2]));
}

// The stored value a field would hold after pszValue is written to it.
CText Fitted(CDBView& view, const char* pszField, const CText& strValue)
{
    const int nWidth = view.GetFieldLength(pszField);
    return (view.GetFieldType(pszField) == 'C' && nWidth > 0 ? strValue.Left(nWidth) : strValue).AllTrim();
}

// The fields of a record that differ from the values given (empty values
// keep what is stored).
std::vector<std::pair<const char*, CText>> Changes(CDBView& view,
                                                   const std::vector<std::pair<const char*, CText>>& aValues)
{
    std::vector<std::pair<const char*, CText>> aChanged;
    for (const auto& [pszField, strValue] : aValues)
    {
        if (strValue.IsEmpty())
            continue;
        const char cType = view.GetFieldType(pszField);
        const CText strStored = cType == 'D'   ? view.GetDate(pszField).DtoS()
                                : cType == 'N' ? CText().FromDouble(view.GetDouble(pszField))
                                               : view.GetString(pszField);
        const CText strNew = cType == 'N' ? CText().FromDouble(strValue.AsDouble()) : Fitted(view, pszField, strValue);
        if (strStored != strNew)
            aChanged.emplace_back(pszField, strValue);
    }
    return aChanged;
}

}  // namespace

CMarcLoad::CMarcLoad() : CLoadFileApply("1228") {}
CMarcLoad::~CMarcLoad() = default;

bool CMarcLoad::CBatchLocks::Take(CDBView& view)
{
    const long nRecNo = view.RecNo();
    if (nRecNo < 1 || !view.Lock(1, -1))
        return false;
    m_aHeld.emplace_back(&view, nRecNo);
    return true;
}

void CMarcLoad::CBatchLocks::Release()
{
    std::vector<std::pair<CDBView*, long>> aHeld;
    aHeld.swap(m_aHeld);
    for (const auto& [pView, nRecNo] : aHeld)
    {
        try
        {
            pView->Unlock(nRecNo);
        }
        catch (const CException&)
        {
            // Nothing is pending once a batch has ended: there is no write
            // whose failure this could be.
        }
    }
}

CText CMarcLoad::CallNumber(const CText& strClass, const CText& strNumber)
{
    const CText strLeft = strClass.AllTrim();
    const CText strRight = strNumber.AllTrim();
    if (strLeft.IsEmpty() || strRight.IsEmpty())
        return strLeft + strRight;
    return strLeft + " " + strRight;
}

CText CMarcLoad::SeriesCodePrefix(const CText& strName)
{
    const std::string strWhole = strName.AllTrim().str();
    std::string str = strWhole.substr(0, 3);
    // Never part of a character: where the cut falls inside one (the byte
    // after it continues a character, 10xxxxxx), that character goes.
    if (str.size() < strWhole.size() && (static_cast<unsigned char>(strWhole[str.size()]) & 0xC0) == 0x80)
    {
        while (!str.empty() && (static_cast<unsigned char>(str.back()) & 0xC0) == 0x80)
            str.pop_back();
        if (!str.empty() && (static_cast<unsigned char>(str.back()) & 0x80) != 0)
            str.pop_back();
    }
    str = CText(str).Upper().AllTrim().str();
    str.resize(3, '0');
    return CText(str);
}

void CMarcLoad::EndBatch()
{
    m_titleLocks.Release();
    m_batchTitles.clear();
    m_laterTitles.clear();
    m_laterBarcodes.clear();
    m_strLinkedTitle.clear();
    m_aTitleLinks.clear();
    m_mapSeriesNext.clear();
    for (SNumbering* p : {&m_titleNumbering, &m_authorNumbering, &m_publisherNumbering, &m_headingNumbering})
    {
        p->pLock.reset();
        p->bPositioned = false;
    }
}

void CMarcLoad::OnBatchBegin()
{
    EndBatch();
    m_nBatchTitleWithCopies = -1;
}

void CMarcLoad::OnBatchCommitted()
{
    EndBatch();
    if (m_nBatchTitleWithCopies >= 0)
        m_nTitleWithCopies = m_nBatchTitleWithCopies;
    m_nBatchTitleWithCopies = -1;
    for (CCodes* p : {&m_byIsbn, &m_byTitle, &m_authors, &m_publishers, &m_subjects, &m_series})
        p->Keep();
    m_copyCounts.Keep();
}

void CMarcLoad::OnBatchRolledBack()
{
    EndBatch();
    m_nBatchTitleWithCopies = -1;
    for (CCodes* p : {&m_byIsbn, &m_byTitle, &m_authors, &m_publishers, &m_subjects, &m_series})
        p->Forget();
    m_copyCounts.Forget();
}

void CMarcLoad::HoldNumbering(SNumbering& numbering, CDBView& lockView, const char* pszWhat)
{
    if (numbering.pLock)
        return;
    auto pLock = std::make_unique<CHeldLogicalLock>(lockView);
    if (!pLock->IsHeld())
        throw CQorException(4, (CText("the ") + pszWhat + " are being numbered at another workstation").c_str());
    numbering.pLock = std::move(pLock);
}

CText CMarcLoad::NextCode(SNumbering& numbering, CDBView& lockView, CDBView& codes, const char* pszField,
                          const char* pszWhat)
{
    const int nWidth = codes.GetFieldLength(pszField);
    HoldNumbering(numbering, lockView, pszWhat);
    if (!numbering.bPositioned)
    {
        // Digits sort before letters: the last key below ':' is the highest
        // numbered code. Found whole (digits to the field's width), no code
        // of digits above it can be on file; otherwise each is looked for.
        numbering.nNext = 1;
        numbering.bAboveAllFree = true;
        if (codes.SeekLess(codes.Key(":")))
        {
            const CText strTop = codes.GetString(pszField).AllTrim();
            numbering.nNext = std::max(strTop.AsLong(), 0L) + 1;
            numbering.bAboveAllFree = strTop.GetLength() == nWidth && strTop.IsDigit();
        }
        numbering.bPositioned = true;
    }
    for (;; ++numbering.nNext)
    {
        std::string strDigits = std::to_string(numbering.nNext);
        if (static_cast<int>(strDigits.size()) > nWidth)
            throw CQorException(4, (CText("no code is free for the ") + pszWhat).c_str());
        strDigits.insert(0, static_cast<size_t>(nWidth) - strDigits.size(), '0');
        if (numbering.bAboveAllFree || !codes.Seek(codes.Key(strDigits.c_str())))
        {
            ++numbering.nNext;
            return strDigits;
        }
    }
}

bool CMarcLoad::Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault)
{
    m_aRecords.clear();
    m_aRecords.reserve(aLines.size() / 8);
    nLine = 0;
    // The record under way, and each copy of it: a 906 a starts a copy.
    std::vector<SRecord> aCopies;
    SRecord record;
    bool bInRecord = false;
    auto Finish = [&] {
        if (!bInRecord)
            return;
        const long nFirst = static_cast<long>(m_aRecords.size());
        const long nEnd = nFirst + static_cast<long>(std::max<size_t>(aCopies.size(), 1));
        record.nFirst = nFirst;
        record.nEnd = nEnd;
        for (size_t i = 0; i < aCopies.size(); ++i)
        {
            SRecord whole;
            if (i + 1 < aCopies.size())
                whole = record;
            else
                whole = std::move(record);
            whole.strBarcode = std::move(aCopies[i].strBarcode);
            whole.strStatus = std::move(aCopies[i].strStatus);
            whole.strLocation = std::move(aCopies[i].strLocation);
            m_aRecords.push_back(std::move(whole));
        }
        if (aCopies.empty())
            m_aRecords.push_back(std::move(record));
        aCopies.clear();
        record = SRecord();
    };
    // The field under way: its tag as a number (0 for none yet).
    int nTag = 0;
    for (const CText& strText : aLines)
    {
        ++nLine;
        const std::string& s = strText.str();
        if (s.size() >= 7 && IsTag(s) && s.compare(3, 3, "   ") == 0)
        {
            nTag = (s[0] - '0') * 100 + (s[1] - '0') * 10 + (s[2] - '0');
            if (nTag == 1)
            {
                Finish();
                bInRecord = true;
                record.nLine = nLine;
            }
        }
        else if (s.size() < 7 || s.compare(0, 6, "      ") != 0 || !bInRecord)
        {
            strFault = bInRecord ? "the line is no field of a MARC record" : "a record must start with its 001 line";
            return false;
        }
        if (!bInRecord)
        {
            strFault = "a record must start with its 001 line";
            return false;
        }
        // The data without the blanks about it (as AllTrim cuts them).
        size_t nFrom = 7;
        size_t nTo = s.size();
        while (nFrom < nTo && IsBlank(s[nFrom]))
            ++nFrom;
        while (nTo > nFrom && IsBlank(s[nTo - 1]))
            --nTo;
        const std::string_view value(s.data() + nFrom, nTo - nFrom);
        auto Set = [&value](CText& str) { str = CText(std::string(value)); };
        switch (nTag * 256 + static_cast<unsigned char>(s[6]))
        {
        case 200 * 256 + 'a': Set(record.strTitle); break;
        case 200 * 256 + 'f': Set(record.strAuthor); break;
        case 700 * 256 + 'b':
            if (record.strAuthor.IsEmpty())
                Set(record.strAuthor);
            break;
        case 10 * 256 + 'a': Set(record.strIsbn); break;
        case 10 * 256 + 'd':
            Set(record.strPrice);
            if (!record.strPrice.IsEmpty() && !record.strPrice.IsNumeric())
            {
                strFault = "the price \"" + record.strPrice + "\" is not a number";
                return false;
            }
            break;
        case 210 * 256 + 'a': Set(record.strPlace); break;
        case 210 * 256 + 'c': Set(record.strPublisher); break;
        case 210 * 256 + 'd': Set(record.strYear); break;
        case 215 * 256 + 'a':
        case 215 * 256 + 'c':
        case 215 * 256 + 'd':
        case 215 * 256 + 'e':
            if (!value.empty())
            {
                if (!record.strExtent.IsEmpty())
                    record.strExtent += " ; ";
                record.strExtent += std::string(value);
            }
            break;
        case 410 * 256 + 'a': Set(record.strSeries); break;
        case 606 * 256 + 'a': Set(record.strSubject); break;
        case 690 * 256 + 'a': Set(record.strClass); break;
        case 905 * 256 + 'd': Set(record.strCallClass); break;
        case 905 * 256 + 'e': Set(record.strCallNumber); break;
        case 906 * 256 + 'a':
            aCopies.emplace_back();
            aCopies.back().strBarcode = CText(std::string(value)).Upper();
            break;
        case 906 * 256 + 's':
            if (!aCopies.empty())
                Set(aCopies.back().strStatus);
            break;
        case 906 * 256 + 'b':
            if (!aCopies.empty())
                Set(aCopies.back().strLocation);
            break;
        case 995 * 256 + 'a':
        {
            Set(record.strReceived);
            const CText& strValue = record.strReceived;
            CDate date;
            if (!strValue.IsEmpty() &&
                (strValue.GetLength() != 8 || !strValue.IsDigit() || !date.Import(strValue, -1) || !date.IsValid()))
            {
                strFault = "the accession date \"" + strValue + "\" is not a date";
                return false;
            }
            break;
        }
        default: break;
        }
    }
    Finish();
    nLine = 0;
    return true;
}

void CMarcLoad::Open()
{
    if (m_bOpen)
        return;
    m_strToday = CDate::GetSysDate().DtoS();
    m_pCopies = std::make_unique<CCopyBarcode>();
    m_pCopies->MustUse(1, 1);
    m_pCopiesByTitle = std::make_unique<CCopyBRLK>();
    m_pCopiesByTitle->MustUse(0, 1);
    m_pTitles = std::make_unique<CResBRLK>();
    m_pTitles->MustUse(1, 1);
    m_pTitleCodes = std::make_unique<CResBRLK>();
    m_pTitleCodes->MustUse(0, 1);
    m_pAuthorCodes = std::make_unique<CAuthorCode>();
    m_pAuthorCodes->MustUse(0, 1);
    m_pSubjectCodes = std::make_unique<CSubjectCode>();
    m_pSubjectCodes->MustUse(0, 1);
    m_pAuthors = std::make_unique<CAuthorName>();
    m_pAuthors->MustUse(1, 1);
    m_pAuthorLinks = std::make_unique<CAutCatBRLK>();
    m_pAuthorLinks->MustUse(1, 1);
    m_pPublishers = std::make_unique<CPublishName>();
    m_pPublishers->MustUse(1, 1);
    m_pPublisherCodes = std::make_unique<CPublishCode>();
    m_pPublisherCodes->MustUse(0, 1);
    m_pSubjects = std::make_unique<CSubject>();
    m_pSubjects->MustUse(1, 1);
    m_pSubjectLinks = std::make_unique<CSubCatBRLK>();
    m_pSubjectLinks->MustUse(1, 1);
    m_pSeries = std::make_unique<CSeries>();
    m_pSeries->MustUse(1, 1);
    m_pSeriesCodes = std::make_unique<CSeriesCode>();
    m_pSeriesCodes->MustUse(0, 1);
    m_pSeriesLinks = std::make_unique<CSerCatBRLK>();
    m_pSeriesLinks->MustUse(1, 1);

    // A title, and a copy count, for each record at most, beside those on
    // file: room made once rather than as they come.
    const size_t nRoom = m_aRecords.size() + static_cast<size_t>(std::max(m_pTitles->RecCount(), 0L));
    for (CCodes* p : {&m_byIsbn, &m_byTitle})
        p->Reserve(nRoom);
    m_copyCounts.Reserve(nRoom);

    // What the catalogue holds already, read once: every title's ISBN and
    // first author, every author, publisher, subject and series by name.
    std::unordered_map<std::string, std::string> mapAuthorNames;  // code -> name
    for (int b = m_pAuthors->GoTop(); b; b = m_pAuthors->Skip())
    {
        const std::string strCode = m_pAuthors->GetString("AUTCODE").str();
        const std::string strName = m_pAuthors->GetString("AUTNAME").str();
        mapAuthorNames[strCode] = strName;
        m_authors.Stored(strName, strCode);
    }
    std::unordered_map<std::string, std::string> mapFirstAuthor;  // title key -> author name
    for (int b = m_pAuthorLinks->GoTop(); b; b = m_pAuthorLinks->Skip())
        mapFirstAuthor.emplace(m_pAuthorLinks->GetString("BRLK").str(),
                               mapAuthorNames[m_pAuthorLinks->GetString("AUTCODE").str()]);
    for (int b = m_pTitles->GoTop(); b; b = m_pTitles->Skip())
    {
        const std::string strBrlk = m_pTitles->GetString("BRLK").str();
        const std::string strIsbn = m_pTitles->GetString("ISBN").str();
        if (!strIsbn.empty())
            m_byIsbn.Stored(strIsbn, strBrlk);
        m_byTitle.Stored(m_pTitles->GetString("TITLE").str() + "\t" + mapFirstAuthor[strBrlk], strBrlk);
    }
    for (int b = m_pPublishers->GoTop(); b; b = m_pPublishers->Skip())
        m_publishers.Stored(m_pPublishers->GetString("PUBNAME_PLACE").str(),
                            m_pPublishers->GetString("PUBCODE").str());
    for (int b = m_pSubjects->GoTop(); b; b = m_pSubjects->Skip())
        if (m_pSubjects->GetString("SUBTYPE") == "S")
            m_subjects.Stored(m_pSubjects->GetString("SUBNAME").str(), m_pSubjects->GetString("SUBCODE").str());
    // In code order: of two series of one name, the first code is the one
    // the load links to.
    for (int b = m_pSeriesCodes->GoTop(); b; b = m_pSeriesCodes->Skip())
        if (m_pSeriesCodes->GetString("SUBTYPE") == "R")
            m_series.Stored(m_pSeriesCodes->GetString("SUBNAME").str(), m_pSeriesCodes->GetString("SUBCODE").str());
    m_bOpen = true;
}

CText CMarcLoad::FindOrAddTitle(const SRecord& record, long nCopies, bool& bAdded)
{
    bAdded = false;
    if (!record.strIsbn.IsEmpty())
        if (const std::string* p = m_byIsbn.Find(record.strIsbn.str()))
            return *p;
    const std::string strTitleKey = Fitted(*m_pTitles, "TITLE", record.strTitle).str() + "\t" +
                                    Fitted(*m_pAuthors, "AUTNAME", record.strAuthor).str();
    if (const std::string* p = m_byTitle.Find(strTitleKey))
        return *p;
    // A new title is written whole in one append, with the next free key,
    // counting the copies the record brings: nothing else can have one yet.
    const CText strPublisher = PublisherCode(record);
    // The numbering reads the title keys on file, the batch's too.
    if (!m_titleNumbering.bPositioned || !m_titleNumbering.bAboveAllFree)
        FlushTitles();
    const CText strBrlk = NextCode(m_titleNumbering, *m_pTitles, *m_pTitleCodes, "BRLK", "titles");
    // A title of its own, not a part of another: it owns its copies.
    AppendLater(*m_pTitles, {{"BRLK", strBrlk},
                             {"OWNER_BRLK", strBrlk},
                             {"TITLE", record.strTitle},
                             {"DATEADDED", m_strToday},
                             {"ISBN", record.strIsbn},
                             {"PUBYEAR", record.strYear},
                             {"COLLATION", record.strExtent},
                             {"CLASSN", record.strClass},
                             {"PUBCODE", strPublisher},
                             {"COPY_COUNT", CText().FromInt(static_cast<int>(nCopies))}});
    m_byTitle.Add(strTitleKey, strBrlk.str());
    if (!record.strIsbn.IsEmpty())
        m_byIsbn.Add(record.strIsbn.str(), strBrlk.str());
    m_copyCounts.Add(strBrlk.str(), nCopies);
    // Seen by no one before the batch commits.
    m_batchTitles.insert(strBrlk.str());
    m_laterTitles.insert(strBrlk.str());
    bAdded = true;
    return strBrlk;
}

CText CMarcLoad::PublisherCode(const SRecord& record)
{
    if (record.strPublisher.IsEmpty())
        return CText();
    const CText strName =
        Fitted(*m_pPublishers, "PUBNAME_PLACE",
               record.strPlace.IsEmpty() ? record.strPublisher : record.strPublisher + ", " + record.strPlace);
    if (const std::string* p = m_publishers.Find(strName.str()))
        return *p;
    const CText strCode =
        NextCode(m_publisherNumbering, *m_pPublishers, *m_pPublisherCodes, "PUBCODE", "publishers");
    AppendInBatch(*m_pPublishers, {{"PUBCODE", strCode}, {"PUBNAME_PLACE", strName}});
    m_publishers.Add(strName.str(), strCode.str());
    return strCode;
}

void CMarcLoad::Link(CDBView& links, const char* pszKind, const char* pszCodeField, const CText& strBrlk,
                     const CText& strCode, bool bNewTitle)
{
    if (m_strLinkedTitle != strBrlk.str())
    {
        m_strLinkedTitle = strBrlk.str();
        m_aTitleLinks.clear();
    }
    const std::string strLink = pszKind + strCode.str();
    if (std::find(m_aTitleLinks.begin(), m_aTitleLinks.end(), strLink) != m_aTitleLinks.end())
        return;
    m_aTitleLinks.push_back(strLink);
    if (!bNewTitle)
    {
        FlushAppends(links);
        if (links.Seek(links.Key(strBrlk, strCode)))
            return;
    }
    std::vector<std::pair<const char*, CText>> aFields{{"BRLK", strBrlk}, {pszCodeField, strCode}};
    if (*pszKind != 'A')
        aFields.emplace_back("SUBSER", pszKind);
    AppendLater(links, aFields);
}

void CMarcLoad::LinkAuthor(const CText& strBrlk, const CText& strAuthor, bool bNewTitle)
{
    if (strAuthor.IsEmpty())
        return;
    const CText strName = Fitted(*m_pAuthors, "AUTNAME", strAuthor);
    CText strCode;
    if (const std::string* p = m_authors.Find(strName.str()))
        strCode = *p;
    else
    {
        strCode = NextCode(m_authorNumbering, *m_pAuthors, *m_pAuthorCodes, "AUTCODE", "authors");
        AppendInBatch(*m_pAuthors, {{"AUTCODE", strCode}, {"AUTNAME", strName}});
        m_authors.Add(strName.str(), strCode.str());
    }
    Link(*m_pAuthorLinks, "A", "AUTCODE", strBrlk, strCode, bNewTitle);
}

void CMarcLoad::LinkSubject(const CText& strBrlk, const CText& strSubject, bool bNewTitle)
{
    if (strSubject.IsEmpty())
        return;
    const CText strName = Fitted(*m_pSubjects, "SUBNAME", strSubject);
    CText strCode;
    if (const std::string* p = m_subjects.Find(strName.str()))
        strCode = *p;
    else
    {
        strCode = NextCode(m_headingNumbering, *m_pSubjects, *m_pSubjectCodes, "SUBCODE", "subject headings");
        AppendInBatch(*m_pSubjects, {{"SUBCODE", strCode},
                                     {"SUBNAME", strName},
                                     {"SUBTYPE", "S"},
                                     {"SOURCE", "L"},
                                     {"DATE", m_strToday}});
        m_subjects.Add(strName.str(), strCode.str());
    }
    Link(*m_pSubjectLinks, "S", "SUBCODE", strBrlk, strCode, bNewTitle);
}

void CMarcLoad::LinkSeries(const CText& strBrlk, const CText& strSeries, bool bNewTitle)
{
    if (strSeries.IsEmpty())
        return;
    const CText strName = Fitted(*m_pSeries, "SUBNAME", strSeries);
    CText strCode;
    if (const std::string* p = m_series.Find(strName.str()))
        strCode = *p;
    else
    {
        // Series are coded by the start of their name and a number, as the
        // catalogue screens code them; subject headings share the table and
        // its numbering lock. The highest number of a start is looked for
        // once a batch: no one else numbers while the batch holds the lock.
        HoldNumbering(m_headingNumbering, *m_pSubjects, "subject headings");
        const std::string strPrefix = SeriesCodePrefix(strName).str();
        const size_t nDigits = static_cast<size_t>(m_pSeriesCodes->GetFieldLength("SUBCODE")) - strPrefix.size();
        auto it = m_mapSeriesNext.find(strPrefix);
        if (it == m_mapSeriesNext.end())
        {
            const std::string strFirst = m_pSeriesCodes->GenerateCode(strPrefix.c_str()).str();
            it = m_mapSeriesNext.emplace(strPrefix, CText(strFirst.substr(strPrefix.size())).AsLong()).first;
        }
        std::string strNumber = std::to_string(it->second++);
        if (strNumber.size() > nDigits)
            throw CQorException(4, ("no code is free for the series \"" + strName + "\"").c_str());
        strNumber.insert(0, nDigits - strNumber.size(), '0');
        strCode = strPrefix + strNumber;
        AppendInBatch(*m_pSeries, {{"SUBCODE", strCode},
                                   {"SUBNAME", strName},
                                   {"SUBTYPE", "R"},
                                   {"SOURCE", "L"},
                                   {"DATE", m_strToday}});
        m_series.Add(strName.str(), strCode.str());
    }
    Link(*m_pSeriesLinks, "R", "SUBCODE", strBrlk, strCode, bNewTitle);
}

long CMarcLoad::CountCopies(const CText& strBrlk, bool bCopyAdded)
{
    // Counted on file once per title and run, then kept up as copies come:
    // a title of many copies is not walked again for each.
    if (const long* p = m_copyCounts.Find(strBrlk.str()))
    {
        const long nCopies = *p + (bCopyAdded ? 1 : 0);
        if (bCopyAdded)
            m_copyCounts.Add(strBrlk.str(), nCopies);
        return nCopies;
    }
    FlushCopies();
    CCopyBRLK& copies = *m_pCopiesByTitle;
    copies.SetKeyPrefix(0, strBrlk);
    long nCopies = 0;
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
        ++nCopies;
    copies.SetKeyPrefix(0, nullptr);
    m_copyCounts.Add(strBrlk.str(), nCopies);
    return nCopies;
}

void CMarcLoad::UpdateTitle(const CText& strBrlk, const SRecord& record, bool bCopyAdded)
{
    CResBRLK& titles = *m_pTitles;
    const CText strPublisher = PublisherCode(record);
    if (m_laterTitles.count(strBrlk.str()) != 0)
        FlushTitles();
    // The view mostly stands on the title already: the record before was
    // of the same one.
    if ((titles.RecNo() < 1 || titles.GetString("BRLK") != strBrlk) && !titles.Seek(titles.Key(strBrlk)))
        throw CQorException(4, ("title " + strBrlk + " is not on file").c_str());
    // A title of the batch is the batch's to write: added by it, or locked
    // by it (which reads it again) at its first change.
    if (m_batchTitles.count(strBrlk.str()) == 0)
    {
        if (!m_titleLocks.Take(titles) || titles.IsDeleted())
            throw CQorException(4, ("title " + strBrlk + " is in use at a desk").c_str());
        m_batchTitles.insert(strBrlk.str());
    }
    // The catalogues find a title's copies under its owner and pass over a
    // title without copies: a title loaded before either was kept owns
    // itself, and the count is of the copies on file.
    const CText strOwner = titles.GetString("OWNER_BRLK").IsEmpty() ? strBrlk : CText();
    const CText strCopies = CText().FromInt(static_cast<int>(CountCopies(strBrlk, bCopyAdded)));
    const auto aChanged = Changes(titles, {{"TITLE", record.strTitle},
                                           {"ISBN", record.strIsbn},
                                           {"PUBYEAR", record.strYear},
                                           {"COLLATION", record.strExtent},
                                           {"CLASSN", record.strClass},
                                           {"PUBCODE", strPublisher},
                                           {"OWNER_BRLK", strOwner},
                                           {"COPY_COUNT", strCopies}});
    if (aChanged.empty())
        return;
    LogInBatch(titles);
    for (const auto& [pszField, strValue] : aChanged)
        titles.Replace(pszField, strValue);
    titles.ReplaceRecord();
}

void CMarcLoad::WriteCopy(const CText& strBrlk, const SRecord& record, bool bOnFile)
{
    CCopyBarcode& copies = *m_pCopies;
    const CText strStatus = record.strStatus == "C" ? CText() : record.strStatus;
    if (!bOnFile)
    {
        // A copy the library's own catalogue describes is a copy held here.
        m_laterBarcodes.insert(record.strBarcode.str());
        AppendLater(copies, {{"BARCODE", record.strBarcode},
                             {"BRLK", strBrlk},
                             {"ISLOCAL", "T"},
                             {"LOANSTATUS", kNewCopyLoanCategory},
                             {"STATUS", strStatus},
                             {"LOCATION", record.strLocation},
                             {"DEWCLASS", record.strCallClass},
                             {"DEWSUFFIX", record.strCallNumber},
                             {"CALLNO", CallNumber(Fitted(copies, "DEWCLASS", record.strCallClass),
                                                   Fitted(copies, "DEWSUFFIX", record.strCallNumber))},
                             {"COST", record.strPrice},
                             {"RECEIVED", record.strReceived}});
        return;
    }
    if (!SeekCopy(record.strBarcode))
        throw CQorException(4, ("copy " + record.strBarcode + " is not on file").c_str());
    // The call number as the parts will stand: a part the record leaves
    // empty keeps what is stored, and so does a call number of a record
    // without either.
    CText strCallNo;
    if (!record.strCallClass.IsEmpty() || !record.strCallNumber.IsEmpty())
        strCallNo = CallNumber(record.strCallClass.IsEmpty() ? copies.GetString("DEWCLASS")
                                                             : Fitted(copies, "DEWCLASS", record.strCallClass),
                               record.strCallNumber.IsEmpty() ? copies.GetString("DEWSUFFIX")
                                                              : Fitted(copies, "DEWSUFFIX", record.strCallNumber));
    auto aChanged = Changes(copies, {{"LOCATION", record.strLocation},
                                     {"DEWCLASS", record.strCallClass},
                                     {"DEWSUFFIX", record.strCallNumber},
                                     {"CALLNO", strCallNo},
                                     {"COST", record.strPrice},
                                     {"RECEIVED", record.strReceived}});
    // The status is the record's, also when it puts the copy back on the
    // shelf (a blank status).
    if (copies.GetString("STATUS") != strStatus)
        aChanged.emplace_back("STATUS", strStatus);
    UpdateInBatch(copies, ("copy " + record.strBarcode).c_str(), aChanged);
}

void CMarcLoad::FlushCopies()
{
    FlushAppends(*m_pCopies);
    m_laterBarcodes.clear();
}

void CMarcLoad::FlushTitles()
{
    FlushAppends(*m_pTitles);
    m_laterTitles.clear();
}

bool CMarcLoad::SeekCopy(const CText& strBarcode)
{
    if (m_laterBarcodes.count(strBarcode.str()) != 0)
        FlushCopies();
    return m_pCopies->Seek(m_pCopies->Key(strBarcode));
}

long CMarcLoad::NewCopiesAfter(long n)
{
    const SRecord& record = m_aRecords[static_cast<size_t>(n)];
    if (record.nFirst != n || record.nEnd - n < 2)
        return 0;
    CCopyBarcode& copies = *m_pCopies;
    std::unordered_set<std::string> setBarcodes{record.strBarcode.str()};
    for (long i = n + 1; i < record.nEnd; ++i)
    {
        const CText& strBarcode = m_aRecords[static_cast<size_t>(i)].strBarcode;
        if (!setBarcodes.insert(strBarcode.str()).second || SeekCopy(strBarcode))
            return 0;
    }
    return record.nEnd - n - 1;
}

bool CMarcLoad::WriteRecord(long n)
{
    const SRecord& record = m_aRecords[static_cast<size_t>(n)];
    // A further copy written with its record's new title.
    if (record.nFirst != n && (record.nFirst == m_nBatchTitleWithCopies || record.nFirst == m_nTitleWithCopies))
        return true;
    if (record.strTitle.IsEmpty())
    {
        Note(record.nLine, "the record has no title");
        return false;
    }
    Open();
    CCopyBarcode& copies = *m_pCopies;
    const bool bOnFile =
        !record.strBarcode.IsEmpty() && SeekCopy(record.strBarcode) && copies.GetString("BARCODE") == record.strBarcode;
    bool bNewTitle = false;
    CText strBrlk;
    long nMore = 0;  // further copies written here
    if (bOnFile)
        strBrlk = copies.GetString("BRLK");
    else
    {
        // A new title takes the record's new copies at once, so that it is
        // written once with their count rather than again for each.
        const long nAfter = record.strBarcode.IsEmpty() ? 0 : NewCopiesAfter(n);
        strBrlk = FindOrAddTitle(record, record.strBarcode.IsEmpty() ? 0 : 1 + nAfter, bNewTitle);
        if (bNewTitle)
            nMore = nAfter;
    }
    LinkAuthor(strBrlk, record.strAuthor, bNewTitle);
    LinkSubject(strBrlk, record.strSubject, bNewTitle);
    LinkSeries(strBrlk, record.strSeries, bNewTitle);
    if (!record.strBarcode.IsEmpty())
        WriteCopy(strBrlk, record, bOnFile);
    for (long i = n + 1; i <= n + nMore; ++i)
        WriteCopy(strBrlk, m_aRecords[static_cast<size_t>(i)], false);
    if (nMore > 0)
        m_nBatchTitleWithCopies = n;
    // After the copy, so that the title counts it; a title the record
    // added is written whole already.
    if (!bNewTitle)
        UpdateTitle(strBrlk, record, !bOnFile && !record.strBarcode.IsEmpty());
    return true;
}
