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
//
// A header whose first option is on asks for a refresh: once the file's
// borrowers are written, the borrowers of the header's borrower type that
// the file does not hold are removed (the borrower table's own delete,
// with what is his alone), in the same batches. A borrower something still
// depends on is kept and named in a note: current loans (his own or lent
// to his master for him), fines he owes, reservations, part-day or advance
// bookings, or a borrower kept on file whose master he is. A borrower
// locked at a desk is left out and named as any record is. The last note
// counts those removed and kept. Borrowers of other types stay: a file of
// students says nothing of staff. A run stopped half-way leaves whole
// batches, and the next run finds the same borrowers still to remove.
#pragma once

#include "outside/LoadFileApply.h"

#include <memory>
#include <string>
#include <unordered_map>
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
    // The file's borrowers, then the borrowers a refresh may remove.
    long GetRecordCount() const override
    {
        return static_cast<long>(m_aBorrowers.size() + m_aRemovals.size());
    }
    bool WriteRecord(long n) override;
    long GetRecordLine(long n) const override
    {
        return static_cast<size_t>(n) < m_aBorrowers.size() ? m_aBorrowers[static_cast<size_t>(n)].nLine : 0;
    }
    void OnBatchBegin() override;
    void OnBatchCommitted() override;
    void OnApplied() override;

    // Checks the header: the borrower type and the classification's names
    // (kept as table fields in m_aColumns). False refuses the file.
    bool CheckHeader(CText& strFault);
    // One line's fields, in classification order, into a borrower. False
    // refuses the file.
    bool ReadBorrower(const std::vector<CText>& aValues, long nLine, SBorrower& borrower, CText& strFault) const;
    // The records form: every borrower of the file. False refuses it.
    bool ParseRecords(const std::vector<CText>& aLines, long& nLine, CText& strFault);
    // With a refresh: the borrowers of the header's type on file that the
    // file does not hold, masters of other borrowers last (so that whether
    // a master stays is known from his members first).
    void FindRemovals();
    // Removes the borrower of barcode strBarcode when nothing depends on
    // him; false, with a note, when he is kept.
    bool RemoveBorrower(const CText& strBarcode);
    // Why the borrower the removal view stands on must stay; empty when
    // nothing depends on him.
    CText KeptBecause(const CText& strBarcode);

    std::vector<std::string> m_aColumns;  // table field of each column, in order
    std::vector<SBorrower> m_aBorrowers;
    std::vector<CText> m_aRemovals;  // barcodes, with a refresh

private:
    std::unique_ptr<CBorrBarcode> m_pBorrowers;
    std::unique_ptr<CBorrFull> m_pNew;
    std::unique_ptr<CBorrBarcode> m_pRemove;  // the removal's own view and log
    long m_nRemoved = 0;
    long m_nKept = 0;
    long m_nRemovedInBatch = 0;
    long m_nKeptInBatch = 0;
    // Borrowers of each family code, and those the batch under way removed.
    std::unordered_map<std::string, long> m_mapFamilies;
    std::unordered_map<std::string, long> m_mapFamiliesGoneInBatch;
};
