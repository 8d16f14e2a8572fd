// Stand-in of the outside component "389": applies a borrower load file at
// the host's shutdown (LoadFileApply.h has the run). The file is
// tab-separated text, one borrower a line, its fields in the order its
// header's classification names them; this form knows these names:
//   BARCODE     the borrower's barcode (required; stored as the library
//               stores barcodes, blanks cut and letters upper case)
//   SEX         "M" or "F" ("男" and "女" read as them); anything else is
//               left out
//   SURNAME, GIVENNAME
//   MEMBERSTRT  membership start (MEMBSTART), YYYYMMDD or blank
//   MEMBERCURR  current membership date (MEMSINCE), as above
//   EXPIRY      membership expiry, as above
// A line refuses the file when it has another number of fields, no
// barcode, or a date that is not one; the header refuses it when its
// borrower type is not D, F, E or I, or its classification names a field
// not listed here. A borrower whose barcode is on file is updated with
// the fields the line carries (a field the line leaves empty keeps its
// value); any other is added, with his address record, as a borrower of
// the header's type and loan category, without loan limits (9999 in each
// limit category: the file carries none). Applying a file twice changes
// nothing the second time.
//
// A header whose format is "RECORDS" (what the borrower file load
// prepares) names the records form instead: lines "FIELD=value" with a
// borrower table field name, a blank line after each borrower, BARCODE
// required, dates YYYYMMDD; the classification is not used. A line that
// is not "FIELD=value", names a field the borrower table does not have,
// or gives a date that is not one refuses the file.
#pragma once

#include "outside/LoadFileApply.h"

#include <memory>
#include <string>
#include <vector>

class CBorrBarcode;
class CBorrFull;

class CBorrowerLoad389 : public CLoadFileApply
{
public:
    CBorrowerLoad389();
    ~CBorrowerLoad389() override;

    // Registers "389" (done once at load).
    static void Register();

    // One borrower as a line gave it: the table's field names with the
    // line's values (empty values left out), and the line.
    struct SBorrower
    {
        long nLine = 0;
        CText strBarcode;
        std::vector<std::pair<std::string, CText>> aFields;
    };

protected:
    bool Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault) override;
    long GetRecordCount() const override { return static_cast<long>(m_aBorrowers.size()); }
    bool WriteRecord(long n) override;
    long GetRecordLine(long n) const override { return m_aBorrowers[static_cast<size_t>(n)].nLine; }

    // Checks the header: the borrower type and the classification's names
    // (kept as table fields in m_aColumns). False refuses the file.
    bool CheckHeader(CText& strFault);
    // One line's fields, in classification order, into a borrower. False
    // refuses the file.
    bool ReadBorrower(const std::vector<CText>& aValues, long nLine, SBorrower& borrower, CText& strFault) const;
    // The records form: every borrower of the file. False refuses it.
    bool ParseRecords(const std::vector<CText>& aLines, long& nLine, CText& strFault);

    std::vector<std::string> m_aColumns;  // table field of each column, in order
    std::vector<SBorrower> m_aBorrowers;

private:
    std::unique_ptr<CBorrBarcode> m_pBorrowers;
    std::unique_ptr<CBorrFull> m_pNew;
};
