/*
 * Builds a MARC record for one catalogue title from the library's tables and writes it out as a
 * single ISO 2709 text. FromResource has to succeed first: it checks that the title, and the copy
 * if one is wanted, exists. RetrieveTamselData then reads the tables into a list of fields,
 * RemoveBlanks drops the empty ones, and GetDisplay turns what is left into leader, directory and
 * data. Tags given through Add are kept in a separate list, which FindTag searches and GetDisplay
 * does not read.
 */
#include "KelDlg/MARCRecord.h"

#include "QORDB32/Date.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"

#include <cstdio>

namespace
{
// The ISO 2709 separators: the first opens each subfield, the second closes each field and the
// directory, the third closes the record.
constexpr char kSubfield = '\x1F';
constexpr char kFieldEnd = '\x1E';
constexpr char kRecordEnd = '\x1D';
constexpr std::size_t kLeaderLength = 24;

// Catalogue text never carries the record's separators (or other control
// bytes): they would break the record's structure.
std::string Clean(const CText& strText)
{
    std::string s;
    // The unsigned cast matters: as signed char, the bytes of accented letters would be negative
    // and be dropped with the control bytes.
    for (const char c : strText.str())
        if (static_cast<unsigned char>(c) >= 0x20)
            s += c;
    return s;
}

std::string Trim(const std::string& s)
{
    const std::size_t nFirst = s.find_first_not_of(' ');
    // Text of blanks only must leave here, since substr would throw on npos.
    if (nFirst == std::string::npos)
        return {};
    return s.substr(nFirst, s.find_last_not_of(' ') - nFirst + 1);
}

std::string Digits(std::size_t nValue, int nWidth)
{
    char sz[16];
    // Pads with leading zeros: 42 in width 5 gives "00042". The width is a minimum, not a limit.
    std::snprintf(sz, sizeof sz, "%0*zu", nWidth, nValue);
    return sz;
}

// Fixed-width text: cut or padded with blanks.
std::string Fixed(const std::string& s, std::size_t nWidth)
{
    std::string r = s.substr(0, nWidth);
    r.resize(nWidth, ' ');
    return r;
}
} // namespace

// A format outside the range becomes FORMAT_UKMARC; the test needs FORMAT_OWN to be the lowest
// value and FORMAT_USMARC_001 the highest. A null key is kept as empty, which FromResource
// refuses.
CMARCRecord::CMARCRecord(const char* pszBrlk, int nFormat, bool bFlag, int nFlag)
    : m_strBrlk(pszBrlk ? Trim(pszBrlk) : std::string()),
      m_nFormat(nFormat >= FORMAT_OWN && nFormat <= FORMAT_USMARC_001 ? nFormat : FORMAT_UKMARC)
{
    (void)bFlag;
    (void)nFlag;
}

int CMARCRecord::Add(int nFiller, const char* pszData, const char* pszTag, const char* pszSecond, char cCode)
{
    (void)pszSecond;
    // Each call makes a new tag holding one subfield, even if the same tag is already there.
    auto pTag = std::make_unique<CMARCTag>(pszTag);
    pTag->Add(cCode, pszData, static_cast<char>(nFiller), 0);
    m_aTags.push_back(std::move(pTag));
    return 1;
}

// Returns the first tag of that name, so later repeats are not reached. The record keeps
// ownership. Null is treated as an empty name.
CMARCTag* CMARCRecord::FindTag(const char* pszTag)
{
    for (auto& pTag : m_aTags)
        if (pTag->GetTag() == (pszTag ? pszTag : ""))
            return pTag.get();
    return nullptr;
}

bool CMARCRecord::FromResource(bool bWithCopy, const char* pszBarcode)
{
    m_bWithCopy = bWithCopy;
    m_strBarcode = pszBarcode ? Trim(pszBarcode) : std::string();
    // Cleared before the checks, so a failed call also withdraws an earlier success and
    // RetrieveTamselData then yields no fields.
    m_bFound = false;
    if (m_strBrlk.empty())
        return false;
    CResBRLK titles;
    if (!titles.Use(0, 1) || !titles.Seek(titles.Key(m_strBrlk.c_str())))
        return false;
    if (bWithCopy)
    {
        CCopyBarcode copies;
        if (m_strBarcode.empty() || !copies.Use(0, 1) || !copies.Seek(copies.Key(m_strBarcode.c_str())))
            return false;
    }
    m_bFound = true;
    return true;
}

void CMARCRecord::RetrieveTamselData()
{
    // Emptied before the test, so a second call does not double the fields and a title not found
    // leaves none.
    m_aFields.clear();
    if (!m_bFound)
        return;
    CResBRLK title;
    if (!title.Use(0, 1) || !title.Seek(title.Key(m_strBrlk.c_str())))
        return;

    AddControl("001", m_strBrlk);
    const CDate dAdded = title.GetDate("DATEADDED");
    // Takes YYMMDD out of YYYYMMDD: "20240315" gives "240315". A missing date becomes six blanks
    // to hold the positions that follow.
    const std::string strAdded = dAdded.IsEmpty() ? std::string(6, ' ') : Clean(dAdded.DtoS()).substr(2, 6);
    const std::string strYear = Clean(title.GetString("PUBYEAR"));
    // Field 008 is read by position, so each part has a fixed width: 6 + 1 + 4 + 4 + 3 + 17 + 3 +
    // 2 = 40 characters. The year starts at position 7, the country at 15 and the language at 35.
    std::string str008 = strAdded + (strYear.empty() ? "n" : "s") + Fixed(strYear, 4) + std::string(4, ' ') +
                         Fixed(Clean(title.GetString("COUNTRY")), 3) + std::string(17, ' ') +
                         Fixed(Clean(title.GetString("LANGUAGE")), 3) + std::string(2, ' ');
    AddControl("008", str008);

    AddData(m_nFormat == FORMAT_UKMARC ? "021" : "020", ' ', ' ', {{'a', Clean(title.GetString("ISBN"))}});
    AddData("082", '0', '4', {{'a', Clean(title.GetString("CLASSN"))}});

    std::vector<std::string> aAuthors;
    CAutCatBRLK authors;
    if (authors.Use(0, 1))
    {
        const CText strKey = authors.Key(m_strBrlk.c_str());
        // Seeks the title's first author row and steps on until the key changes or the rows end.
        // Both keys are compared trimmed, as m_strBrlk was trimmed in the constructor.
        for (int bFound = authors.Seek(strKey.c_str()); bFound && Trim(authors.GetString("BRLK").str()) == m_strBrlk;
             bFound = authors.Skip())
            aAuthors.push_back(Clean(authors.GetString("AuthorCode->AUTNAME")));
    }
    if (!aAuthors.empty())
        AddData("100", '1', ' ', {{'a', aAuthors.front()}});

    const std::string strSubtitle = Clean(title.GetString("ADDTITLE"));
    // The first indicator is 1 when field 100 holds an author and 0 when the title itself is the
    // main entry.
    AddData("245", aAuthors.empty() ? '0' : '1', '0',
            {{'a', Clean(title.GetString("TITLE"))}, {'b', strSubtitle}});
    AddData("250", ' ', ' ', {{'a', Clean(title.GetString("EDITION"))}});
    const std::string strPublisher = title.GetString("PUBCODE").IsEmpty() ? std::string()
                                                                            : Clean(title.GetString("LPublish->PUBNAME_PLACE"));
    AddData("260", ' ', ' ', {{'b', strPublisher}, {'c', strYear}});
    AddData("300", ' ', ' ', {{'a', Clean(title.GetString("COLLATION"))}});
    AddData("500", ' ', ' ', {{'a', Clean(title.GetString("NOTE"))}});
    // Starts at 1 because the first author already went into field 100.
    for (std::size_t i = 1; i < aAuthors.size(); ++i)
        AddData("700", '1', ' ', {{'a', aAuthors[i]}});

    // Copy details go only into the library's own format, and only when FromResource was asked for
    // a copy.
    if (m_nFormat == FORMAT_OWN && m_bWithCopy)
    {
        CCopyBarcode copy;
        if (copy.Use(0, 1) && copy.Seek(copy.Key(m_strBarcode.c_str())))
            AddData("949", ' ', ' ',
                    {{'a', Clean(copy.GetString("BARCODE"))},
                     {'b', Clean(copy.GetString("CALLNO"))},
                     {'c', Clean(copy.GetString("LOCATION"))},
                     {'d', Clean(copy.GetString("LOANSTATUS"))}});
    }
}

void CMARCRecord::RemoveBlanks()
{
    std::vector<SField> aKept;
    for (SField& field : m_aFields)
    {
        // No subfields is the mark of a control field, here and in GetDisplay.
        if (field.aSubfields.empty())
        {
            // Control fields keep their fixed positions; only an empty one goes.
            if (!Trim(field.strData).empty())
                aKept.push_back(field);
            continue;
        }
        std::vector<SSubfield> aSubfields;
        for (SSubfield& sub : field.aSubfields)
        {
            sub.strData = Trim(sub.strData);
            if (!sub.strData.empty())
                aSubfields.push_back(sub);
        }
        // A data field with nothing left has to go: kept with an empty list, it would pass for a
        // control field.
        if (aSubfields.empty())
            continue;
        field.aSubfields = std::move(aSubfields);
        aKept.push_back(field);
    }
    m_aFields = std::move(aKept);
}

CText CMARCRecord::GetDisplay() const
{
    if (m_aFields.empty())
        return CText();
    std::string strDirectory;
    std::string strData;
    for (const SField& field : m_aFields)
    {
        std::string strField;
        if (field.aSubfields.empty())
            strField = field.strData;
        else
        {
            strField += field.cInd1;
            strField += field.cInd2;
            for (const SSubfield& sub : field.aSubfields)
            {
                strField += kSubfield;
                strField += sub.cCode;
                strField += sub.strData;
            }
        }
        strField += kFieldEnd;
        // A directory entry is 12 characters: tag, length in 4 digits, start in 5. The length
        // includes the field end, and the start is taken before the data is appended. If the first
        // field is 001 with "B1", its entry is "001000300000" and the next field starts at 00003.
        strDirectory += field.strTag + Digits(strField.size(), 4) + Digits(strData.size(), 5);
        strData += strField;
    }
    strDirectory += kFieldEnd;
    // The data starts after the leader and the closed directory: with two fields, 24 + 24 + 1 =
    // 49. The extra 1 in the total length is the record end.
    const std::size_t nBase = kLeaderLength + strDirectory.size();
    const std::size_t nLength = nBase + strData.size() + 1;
    // Status new, language material, monograph; position 09 "a" marks the
    // MARC 21 text as UTF-8 (UKMARC has no such mark).
    std::string strLeader = Digits(nLength, 5) + "nam " + (m_nFormat == FORMAT_UKMARC ? " " : "a") + "22" +
                            Digits(nBase, 5) + " a 4500";
    // The leader parts add up to kLeaderLength, 5 + 4 + 1 + 2 + 5 + 7 = 24; changing one would
    // make nBase and nLength wrong.
    return CText(strLeader + strDirectory + strData + kRecordEnd);
}

// Leaves the subfield list empty, which is what makes this a control field.
void CMARCRecord::AddControl(const char* pszTag, const std::string& strData)
{
    SField field;
    field.strTag = pszTag;
    field.strData = strData;
    m_aFields.push_back(std::move(field));
}

void CMARCRecord::AddData(const char* pszTag, char cInd1, char cInd2, std::vector<SSubfield> aSubfields)
{
    SField field;
    field.strTag = pszTag;
    field.cInd1 = cInd1;
    field.cInd2 = cInd2;
    field.aSubfields = std::move(aSubfields);
    m_aFields.push_back(std::move(field));
}
