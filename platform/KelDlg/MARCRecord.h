// CMARCRecord: the catalogue record of one title as a MARC exchange record
// (ISO 2709), built from the library's catalogue tables. The desk's disk
// export (one record per lent item) is its caller; any thread, one record
// object per thread.
//
// Life of a record: constructed with the title key (BRLK) and a format
// code; FromResource finds the title (and, when asked, the lent copy);
// RetrieveTamselData reads the catalogue's fields into the record;
// RemoveBlanks trims the data and drops what is left empty; GetDisplay gives
// the record's bytes. A title that is not on file gives an empty display.
//
// Format codes and the fields they carry:
//   0  the system's own: MARC 21 with the copy in local field 949
//      ($a barcode, $b call number, $c location, $d resource loan category)
//   1  UKMARC: ISBN in 021, leader position 09 blank
//   2, 3  MARC 21 (position 09 "a": the text is UTF-8)
// Common fields: 001 title key, 008 (date added, year, country, language),
// 020 (021 in UKMARC) ISBN, 082 class number, 100 first author and 700 the
// others, 245 title ($a, $b), 250 edition, 260 publisher and year, 300
// collation, 500 note.
//
// The record is built in UTF-8, the text the program holds: the leader's
// record length and base address and the directory's lengths and starts
// count bytes. Layout of the bytes:
//   leader (24) | directory: per field tag (3) length (4) start (5) | 0x1E |
//   fields, each ending 0x1E (data fields: two indicators, then per subfield
//   0x1F code data) | 0x1D
//
// A record is also built field by field from another system's data (the
// foreign-system import): Add puts a new field (CMARCTag) with its first
// subfield (CMARCSubTag) at the end of the record, FindTag finds the first
// field of a tag so that its caller can add further subfields, and GetTags
// gives the fields in the order they were added. These fields are the
// caller's to write out; they are kept apart from the catalogue fields and
// never reach GetDisplay.
#pragma once

#include "QORDB32/Text.h"

#include <memory>
#include <string>
#include <vector>

// One subfield of a field built with Add: its code and data, and the filler
// character its writer was given (kept, not used by the record).
class CMARCSubTag
{
public:
    CMARCSubTag(char cCode, const char* pszData, char cFiller = ' ', int nFlag = 0)
        : m_cCode(cCode), m_strData(pszData ? pszData : ""), m_cFiller(cFiller), m_nFlag(nFlag)
    {
    }
    [[nodiscard]] char GetCode() const { return m_cCode; }
    [[nodiscard]] const CText& GetData() const { return m_strData; }
    [[nodiscard]] char GetFiller() const { return m_cFiller; }
    [[nodiscard]] int GetFlag() const { return m_nFlag; }

private:
    char m_cCode;
    CText m_strData;
    char m_cFiller;
    int m_nFlag;
};

// One field built with Add: a tag of three characters and its subfields in
// the order they were added.
class CMARCTag
{
public:
    explicit CMARCTag(const char* pszTag) : m_strTag(pszTag ? pszTag : "") {}
    [[nodiscard]] const CText& GetTag() const { return m_strTag; }
    // Appends a subfield at the end of the field.
    void Add(char cCode, const char* pszData, char cFiller = ' ', int nFlag = 0)
    {
        m_aSubTags.emplace_back(cCode, pszData, cFiller, nFlag);
    }
    [[nodiscard]] const std::vector<CMARCSubTag>& GetSubTags() const { return m_aSubTags; }

private:
    CText m_strTag;
    std::vector<CMARCSubTag> m_aSubTags;
};

class CMARCRecord
{
public:
    static constexpr int FORMAT_OWN = 0;
    static constexpr int FORMAT_UKMARC = 1;
    static constexpr int FORMAT_USMARC = 2;
    static constexpr int FORMAT_USMARC_001 = 3;

    // pszBrlk: the title key (null: none); nFormat: 0 to 3 (others read as
    // 1). The last two are accepted for callers that pass false and 0.
    CMARCRecord(const char* pszBrlk, int nFormat, bool bFlag = false, int nFlag = 0);

    // Finds the title and, with bWithCopy, the copy pszBarcode. False when
    // either is not on file (the display is then empty).
    bool FromResource(bool bWithCopy, const char* pszBarcode);
    // Reads the title's fields (authors and publisher through their links,
    // the copy's into 949 for format 0) into the record.
    void RetrieveTamselData();
    // Trims blanks from every subfield; drops empty subfields and fields.
    void RemoveBlanks();
    // The record in ISO 2709; empty when it has no field.
    CText GetDisplay() const;

    // One subfield of a data field.
    struct SSubfield
    {
        char cCode;
        std::string strData;
    };
    // A control field (tag below 010) has only strData; a data field has
    // indicators and subfields.
    struct SField
    {
        std::string strTag;
        std::string strData;
        char cInd1 = ' ';
        char cInd2 = ' ';
        std::vector<SSubfield> aSubfields;
    };
    const std::vector<SField>& GetFields() const { return m_aFields; }

    // A new field pszTag at the end of the record with one subfield cCode
    // holding pszData; nFiller is kept as the subfield's filler character,
    // pszSecond is accepted and not used. Returns 1.
    int Add(int nFiller, const char* pszData, const char* pszTag, const char* pszSecond, char cCode);
    // The first field added with tag pszTag; null when there is none.
    [[nodiscard]] CMARCTag* FindTag(const char* pszTag);
    [[nodiscard]] const std::vector<std::unique_ptr<CMARCTag>>& GetTags() const { return m_aTags; }

private:
    void AddControl(const char* pszTag, const std::string& strData);
    void AddData(const char* pszTag, char cInd1, char cInd2, std::vector<SSubfield> aSubfields);

    std::string m_strBrlk;
    int m_nFormat;
    bool m_bFound = false;      // FromResource found what it was asked for
    bool m_bWithCopy = false;
    std::string m_strBarcode;
    std::vector<SField> m_aFields;
    std::vector<std::unique_ptr<CMARCTag>> m_aTags;  // fields built with Add
};
