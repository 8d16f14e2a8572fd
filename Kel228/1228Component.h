// C1228Component: the resource reader. Turns the foreign system's catalogue
// into MARC records (CNMARC tags with local 9xx fields) and writes them as
// one MARC load file of the MARC load directory, with a header naming this
// component and the format "CNM", and the marker SIFLAG.DO once the file is
// whole; the host's MARC load applies it at the next shutdown. Run by the
// orchestrator (1229) on its thread; the shared reader behaviour is in
// SQLReader.h, the load file's life in LoadFile.h.
//
// The MARC load file (UTF-8 text, as every load file here): a record is its
// fields one after the other, and the 001 line starts a record (there is no
// other separator). A field is
//   the tag, three blanks, the code and data of its first non-empty
//   subfield, CR LF; then for every further non-empty subfield six blanks,
//   its code and data, CR LF
// and writes nothing when no subfield has data. Field 001's code is always
// a blank, and empty data there is one blank:
//     001    12345
//     010   a7-5600-0000-1
//           z7-5600-0000-X
//     200   aA title
//           fAn author
// Data never holds a line end: AddMarc makes CR LF, LF and a lone CR blanks.
//
// The records: one per copy of the five book tables, whose rows meet on
// bk_code (36 subfields), and one per row of t_book9 (17 subfields); the
// tables of subfields are in AddBook and AddBook9. The country of 102 a is
// looked up in dbo.t_country for every record ("China" when the code is not
// there).
//
// One record a barcode (CFirstRecords): the five tables are read one by
// one, not joined, for a barcode in two rows of each joined into 32
// records. t_book2 to t_book5 are read first, the first row of each
// barcode kept (a later row with other data is set aside and named with
// its table); then t_book1 in its order makes the records, of the copies
// with a row in all five; a later t_book1 row or a t_book9 row with a
// barcode already written is set aside, or dropped when its record is the
// same. t_book9 rows without a barcode are all written.
#pragma once

#include "KelDlg/MARCRecord.h"
#include "SQLReader.h"

#include <memory>
#include <vector>

class CBookRow;
class CBook9Row;
class CFirstRecords;

class C1228Component : public CSQLReader
{
public:
    // nArgument: the component table's argument, not used.
    explicit C1228Component(int nArgument = 1);
    ~C1228Component() override;

    void Run() override;

    // Adds one subfield to the record under construction: to the first
    // field with the tag when there is one, else as a new field. pszData is
    // cleaned (CR LF, LF and CR made blanks, blanks cut at both ends); empty
    // data is kept and dropped when the record is written. Returns 1.
    virtual int AddMarc(int nFiller, const char* pszData, const char* pszTag, const char* pszSecond, char cCode);
    // Writes the record under construction (see the file header).
    virtual void SaveToFile(CTextFile* pFile);

    // The call-number split of 905 d and e: the class part is T before its
    // first "/" (empty without one), the number part the digits at the start
    // of what follows the "/" (of all of T without one).
    static void SplitCallNumber(const CText& strCallNumber, CText& strClass, CText& strNumber);
    // 906 s of a status text: "D" for 4 and 5, else "C".
    static const char* StatusCode(const CText& strStatus);

    // The queries: a book table's (nTable 1 to 5) selects the columns of
    // CBookRow, its own and bk_code, with NULL for the other tables'.
    [[nodiscard]] static CText BookQuery(int nTable);
    static const char* const kBook9Query;
    static const char* const kCountryQuery;

    // A copy's fields, by CBookRow's ordinals, as AddBook writes them.
    using CBookFields = std::vector<CText>;

private:
    void AddBook(const CBookFields& fields);
    void AddBook9(const CBook9Row& row);
    // The country name of a code, asked of dbo.t_country anew.
    CText CountryName(const CText& strCode);
    // The text SaveToFile writes of the record under construction.
    [[nodiscard]] CText TextOfRecord() const;
    // The text of the record fnAdd adds (as SaveToFile writes it).
    CText RecordText(const std::function<void()>& fnAdd);
    // Reads the copies' records of the five book tables into pFile.
    void ReadBooks(CCommand& book1Query, CBookRow& book1, CTextFile* pFile, CFirstRecords& first);
    void Add(const char* pszTag, char cCode, const CText& strData);

    std::unique_ptr<CMARCRecord> m_pRecord;  // the record under construction
};
