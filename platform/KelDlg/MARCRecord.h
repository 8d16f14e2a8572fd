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
#pragma once

#include "QORDB32/Text.h"

#include <string>
#include <vector>

class CMARCRecord
{
public:
    static constexpr int FORMAT_OWN = 0;
    static constexpr int FORMAT_UKMARC = 1;
    static constexpr int FORMAT_USMARC = 2;
    static constexpr int FORMAT_USMARC_001 = 3;

    // pszBrlk: the title key (null: none); nFormat: 0 to 3 (others read as 1).
    CMARCRecord(const char* pszBrlk, int nFormat);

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

private:
    void AddControl(const char* pszTag, const std::string& strData);
    void AddData(const char* pszTag, char cInd1, char cInd2, std::vector<SSubfield> aSubfields);

    std::string m_strBrlk;
    int m_nFormat;
    bool m_bFound = false;      // FromResource found what it was asked for
    bool m_bWithCopy = false;
    std::string m_strBarcode;
    std::vector<SField> m_aFields;
};
