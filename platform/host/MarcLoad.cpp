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
#include "VUMAX32/NumberedAdd.h"

namespace {

// The resource loan category of a new copy.
constexpr const char* kNewCopyLoanCategory = "A";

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

const std::string* CMarcLoad::CCodes::Find(const std::string& strKey) const
{
    auto it = m_mapBatch.find(strKey);
    if (it != m_mapBatch.end())
        return &it->second;
    it = m_mapStored.find(strKey);
    return it == m_mapStored.end() ? nullptr : &it->second;
}

void CMarcLoad::OnBatchBegin() { m_pTitleNumbering.reset(); }

void CMarcLoad::OnBatchCommitted()
{
    m_pTitleNumbering.reset();
    for (CCodes* p : {&m_byIsbn, &m_byTitle, &m_authors, &m_publishers, &m_subjects, &m_copyCounts})
        p->Keep();
}

void CMarcLoad::OnBatchRolledBack()
{
    m_pTitleNumbering.reset();
    for (CCodes* p : {&m_byIsbn, &m_byTitle, &m_authors, &m_publishers, &m_subjects, &m_copyCounts})
        p->Forget();
}

CText CMarcLoad::NextTitleKey()
{
    CResBRLK& codes = *m_pTitleCodes;
    if (!m_pTitleNumbering)
    {
        auto pLock = std::make_unique<CHeldLogicalLock>(*m_pTitles);
        if (!pLock->IsHeld())
            throw CQorException(4, "the titles are being numbered at another workstation");
        // Digits sort before letters: the last key below ':' is the highest
        // numbered title.
        m_nNextTitle = codes.SeekLess(codes.Key(":")) ? codes.GetString("BRLK").AllTrim().AsLong() + 1 : 1;
        m_pTitleNumbering = std::move(pLock);
    }
    const int nWidth = codes.GetFieldLength("BRLK");
    for (;; ++m_nNextTitle)
    {
        std::string strDigits = std::to_string(m_nNextTitle);
        if (static_cast<int>(strDigits.size()) > nWidth)
            throw CQorException(4, "no title key is free");
        strDigits.insert(0, static_cast<size_t>(nWidth) - strDigits.size(), '0');
        if (!codes.Seek(codes.Key(strDigits.c_str())))
        {
            ++m_nNextTitle;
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
    std::string strTag;
    bool bInRecord = false;
    auto Finish = [&] {
        if (!bInRecord)
            return;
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
    for (const CText& strText : aLines)
    {
        ++nLine;
        const std::string& s = strText.str();
        char cCode = 0;
        std::string strData;
        if (s.size() >= 7 && IsTag(s) && s.compare(3, 3, "   ") == 0)
        {
            strTag = s.substr(0, 3);
            cCode = s[6];
            strData = s.substr(7);
            if (strTag == "001")
            {
                Finish();
                bInRecord = true;
                record.nLine = nLine;
            }
        }
        else if (s.size() >= 7 && s.compare(0, 6, "      ") == 0 && bInRecord)
        {
            cCode = s[6];
            strData = s.substr(7);
        }
        else
        {
            strFault = bInRecord ? "the line is no field of a MARC record" : "a record must start with its 001 line";
            return false;
        }
        if (!bInRecord)
        {
            strFault = "a record must start with its 001 line";
            return false;
        }
        const CText strValue = CText(strData).AllTrim();
        const std::string strField = strTag + cCode;
        if (strField == "200a")
            record.strTitle = strValue;
        else if ((strField == "200f") || (strField == "700b" && record.strAuthor.IsEmpty()))
            record.strAuthor = strValue;
        else if (strField == "010a")
            record.strIsbn = strValue;
        else if (strField == "010d")
        {
            if (!strValue.IsEmpty() && !strValue.IsNumeric())
            {
                strFault = "the price \"" + strValue + "\" is not a number";
                return false;
            }
            record.strPrice = strValue;
        }
        else if (strField == "210a")
            record.strPlace = strValue;
        else if (strField == "210c")
            record.strPublisher = strValue;
        else if (strField == "210d")
            record.strYear = strValue;
        else if (strTag == "215" && std::string("acde").find(cCode) != std::string::npos && !strValue.IsEmpty())
            record.strExtent += (record.strExtent.IsEmpty() ? "" : " ; ") + strValue;
        else if (strField == "606a")
            record.strSubject = strValue;
        else if (strField == "690a")
            record.strClass = strValue;
        else if (strField == "905d")
            record.strCallClass = strValue;
        else if (strField == "905e")
            record.strCallNumber = strValue;
        else if (strField == "906a")
        {
            aCopies.emplace_back();
            aCopies.back().strBarcode = strValue.Upper();
        }
        else if ((strField == "906s" || strField == "906b") && !aCopies.empty())
            (cCode == 's' ? aCopies.back().strStatus : aCopies.back().strLocation) = strValue;
        else if (strField == "995a")
        {
            CDate date;
            if (!strValue.IsEmpty() &&
                (strValue.GetLength() != 8 || !strValue.IsDigit() || !date.Import(strValue, -1) || !date.IsValid()))
            {
                strFault = "the accession date \"" + strValue + "\" is not a date";
                return false;
            }
            record.strReceived = strValue;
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

    // What the catalogue holds already, read once: every title's ISBN and
    // first author, every author, publisher and subject by name.
    std::map<std::string, std::string> mapAuthorNames;  // code -> name
    for (int b = m_pAuthors->GoTop(); b; b = m_pAuthors->Skip())
    {
        const std::string strCode = m_pAuthors->GetString("AUTCODE").str();
        const std::string strName = m_pAuthors->GetString("AUTNAME").str();
        mapAuthorNames[strCode] = strName;
        m_authors.Stored().emplace(strName, strCode);
    }
    std::map<std::string, std::string> mapFirstAuthor;  // title key -> author name
    for (int b = m_pAuthorLinks->GoTop(); b; b = m_pAuthorLinks->Skip())
        mapFirstAuthor.emplace(m_pAuthorLinks->GetString("BRLK").str(),
                               mapAuthorNames[m_pAuthorLinks->GetString("AUTCODE").str()]);
    for (int b = m_pTitles->GoTop(); b; b = m_pTitles->Skip())
    {
        const std::string strBrlk = m_pTitles->GetString("BRLK").str();
        const std::string strIsbn = m_pTitles->GetString("ISBN").str();
        if (!strIsbn.empty())
            m_byIsbn.Stored().emplace(strIsbn, strBrlk);
        m_byTitle.Stored().emplace(m_pTitles->GetString("TITLE").str() + "\t" + mapFirstAuthor[strBrlk], strBrlk);
    }
    for (int b = m_pPublishers->GoTop(); b; b = m_pPublishers->Skip())
        m_publishers.Stored().emplace(m_pPublishers->GetString("PUBNAME_PLACE").str(),
                                      m_pPublishers->GetString("PUBCODE").str());
    for (int b = m_pSubjects->GoTop(); b; b = m_pSubjects->Skip())
        if (m_pSubjects->GetString("SUBTYPE") == "S")
            m_subjects.Stored().emplace(m_pSubjects->GetString("SUBNAME").str(),
                                        m_pSubjects->GetString("SUBCODE").str());
    m_bOpen = true;
}

CText CMarcLoad::FindOrAddTitle(const SRecord& record, bool& bAdded)
{
    bAdded = false;
    if (!record.strIsbn.IsEmpty())
        if (const std::string* p = m_byIsbn.Find(record.strIsbn.str()))
            return *p;
    const std::string strTitleKey = Fitted(*m_pTitles, "TITLE", record.strTitle).str() + "\t" +
                                    Fitted(*m_pAuthors, "AUTNAME", record.strAuthor).str();
    if (const std::string* p = m_byTitle.Find(strTitleKey))
        return *p;
    // A new title is written whole in one append, with the next free key.
    const CText strPublisher = PublisherCode(record);
    const CText strBrlk = NextTitleKey();
    // A title of its own, not a part of another: it owns its copies.
    AppendInBatch(*m_pTitles, {{"BRLK", strBrlk},
                               {"OWNER_BRLK", strBrlk},
                               {"TITLE", record.strTitle},
                               {"DATEADDED", CDate::GetSysDate().DtoS()},
                               {"ISBN", record.strIsbn},
                               {"PUBYEAR", record.strYear},
                               {"COLLATION", record.strExtent},
                               {"CLASSN", record.strClass},
                               {"PUBCODE", strPublisher}});
    m_byTitle.Add(strTitleKey, strBrlk.str());
    if (!record.strIsbn.IsEmpty())
        m_byIsbn.Add(record.strIsbn.str(), strBrlk.str());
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
        vumax::AppendNumbered(*m_pPublishers, *m_pPublisherCodes, "PUBCODE", "PUBNAME_PLACE", strName);
    if (strCode.IsEmpty())
        throw CQorException(4, ("the publisher \"" + strName + "\" cannot be added").c_str());
    m_publishers.Add(strName.str(), strCode.str());
    return strCode;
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
        strCode = vumax::AppendNumbered(*m_pAuthors, *m_pAuthorCodes, "AUTCODE", "AUTNAME", strName);
        if (strCode.IsEmpty())
            throw CQorException(4, ("the author \"" + strName + "\" cannot be added").c_str());
        m_authors.Add(strName.str(), strCode.str());
    }
    CAutCatBRLK& links = *m_pAuthorLinks;
    if (!bNewTitle && links.Seek(links.Key(strBrlk, strCode)))
        return;
    AppendInBatch(links, {{"BRLK", strBrlk}, {"AUTCODE", strCode}});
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
        strCode = vumax::AppendNumbered(*m_pSubjects, *m_pSubjectCodes, "SUBCODE", "SUBNAME", strName,
                                        [](CDBViewOuter& subject) {
                                            subject.Replace("SUBTYPE", "S");
                                            subject.Replace("SOURCE", "L");
                                            subject.Replace("DATE", CDate::GetSysDate());
                                        });
        if (strCode.IsEmpty())
            throw CQorException(4, ("the subject \"" + strName + "\" cannot be added").c_str());
        m_subjects.Add(strName.str(), strCode.str());
    }
    CSubCatBRLK& links = *m_pSubjectLinks;
    if (!bNewTitle && links.Seek(links.Key(strBrlk, strCode)))
        return;
    AppendInBatch(links, {{"SUBSER", "S"}, {"BRLK", strBrlk}, {"SUBCODE", strCode}});
}

long CMarcLoad::CountCopies(const CText& strBrlk, bool bCopyAdded)
{
    // Counted on file once per title and run, then kept up as copies come:
    // a title of many copies is not walked again for each.
    if (const std::string* p = m_copyCounts.Find(strBrlk.str()))
    {
        const long nCopies = std::stol(*p) + (bCopyAdded ? 1 : 0);
        m_copyCounts.Add(strBrlk.str(), std::to_string(nCopies));
        return nCopies;
    }
    CCopyBRLK& copies = *m_pCopiesByTitle;
    copies.SetKeyPrefix(0, strBrlk);
    long nCopies = 0;
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
        ++nCopies;
    copies.SetKeyPrefix(0, nullptr);
    m_copyCounts.Add(strBrlk.str(), std::to_string(nCopies));
    return nCopies;
}

void CMarcLoad::UpdateTitle(const CText& strBrlk, const SRecord& record, bool bNewTitle, bool bCopyAdded)
{
    CResBRLK& titles = *m_pTitles;
    const CText strPublisher = bNewTitle ? CText() : PublisherCode(record);
    if (!titles.Seek(titles.Key(strBrlk)))
        throw CQorException(4, ("title " + strBrlk + " is not on file").c_str());
    // The catalogues find a title's copies under its owner and pass over a
    // title without copies: a title loaded before either was kept owns
    // itself, and the count is of the copies on file.
    const CText strOwner = titles.GetString("OWNER_BRLK").IsEmpty() ? strBrlk : CText();
    const CText strCopies = CText().FromInt(static_cast<int>(CountCopies(strBrlk, bCopyAdded)));
    if (bNewTitle)
    {
        UpdateInBatch(titles, ("title " + strBrlk).c_str(), Changes(titles, {{"COPY_COUNT", strCopies}}));
        return;
    }
    UpdateInBatch(titles, ("title " + strBrlk).c_str(),
                  Changes(titles, {{"TITLE", record.strTitle},
                                   {"ISBN", record.strIsbn},
                                   {"PUBYEAR", record.strYear},
                                   {"COLLATION", record.strExtent},
                                   {"CLASSN", record.strClass},
                                   {"PUBCODE", strPublisher},
                                   {"OWNER_BRLK", strOwner},
                                   {"COPY_COUNT", strCopies}}));
}

void CMarcLoad::WriteCopy(const CText& strBrlk, const SRecord& record, bool bOnFile)
{
    CCopyBarcode& copies = *m_pCopies;
    const CText strStatus = record.strStatus == "C" ? CText() : record.strStatus;
    if (!bOnFile)
    {
        // A copy the library's own catalogue describes is a copy held here.
        AppendInBatch(copies, {{"BARCODE", record.strBarcode},
                               {"BRLK", strBrlk},
                               {"ISLOCAL", "T"},
                               {"LOANSTATUS", kNewCopyLoanCategory},
                               {"STATUS", strStatus},
                               {"LOCATION", record.strLocation},
                               {"DEWCLASS", record.strCallClass},
                               {"DEWSUFFIX", record.strCallNumber},
                               {"COST", record.strPrice},
                               {"RECEIVED", record.strReceived}});
        return;
    }
    if (!copies.Seek(copies.Key(record.strBarcode)))
        throw CQorException(4, ("copy " + record.strBarcode + " is not on file").c_str());
    auto aChanged = Changes(copies, {{"LOCATION", record.strLocation},
                                     {"DEWCLASS", record.strCallClass},
                                     {"DEWSUFFIX", record.strCallNumber},
                                     {"COST", record.strPrice},
                                     {"RECEIVED", record.strReceived}});
    // The status is the record's, also when it puts the copy back on the
    // shelf (a blank status).
    if (copies.GetString("STATUS") != strStatus)
        aChanged.emplace_back("STATUS", strStatus);
    UpdateInBatch(copies, ("copy " + record.strBarcode).c_str(), aChanged);
}

bool CMarcLoad::WriteRecord(long n)
{
    const SRecord& record = m_aRecords[static_cast<size_t>(n)];
    if (record.strTitle.IsEmpty())
    {
        Note(record.nLine, "the record has no title");
        return false;
    }
    Open();
    CCopyBarcode& copies = *m_pCopies;
    const bool bOnFile = !record.strBarcode.IsEmpty() && copies.Seek(copies.Key(record.strBarcode)) &&
                         copies.GetString("BARCODE") == record.strBarcode;
    bool bNewTitle = false;
    const CText strBrlk = bOnFile ? copies.GetString("BRLK") : FindOrAddTitle(record, bNewTitle);
    LinkAuthor(strBrlk, record.strAuthor, bNewTitle);
    LinkSubject(strBrlk, record.strSubject, bNewTitle);
    if (!record.strBarcode.IsEmpty())
        WriteCopy(strBrlk, record, bOnFile);
    // After the copy, so that the title counts it.
    UpdateTitle(strBrlk, record, bNewTitle, !bOnFile && !record.strBarcode.IsEmpty());
    return true;
}
