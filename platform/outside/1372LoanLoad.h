// Stand-in of the outside component "1372": applies a loans file at the
// host's shutdown (LoadFileApply.h has the run). The file is tab-separated
// text: a column line naming BORRCODE, BARCODE, LENT and DUEDATE (each
// once, in any order), then one loan a line: the borrower's barcode, the
// item's barcode, the loan date and the due date (YYYYMMDD, or blank).
// A line refuses the file when it has another number of fields, no
// barcode of either kind, or a date that is not one; so does a column line
// that lacks a column or names another. An empty file applies as nothing.
//
// Each loan is recorded as the loan recorder (2091) records one, without
// the desk's rules (the foreign system lent it): the loan with the copy's
// resource loan category, the borrower's loan category, school year and
// sex and the category's limit category; the borrower's count of loans in
// his restrictive category; the copy's stocktake mark cleared. A blank loan
// date is the day of the shutdown. A loan already on file for that copy
// and borrower is passed over, so applying a file twice changes nothing; a
// loan whose borrower or copy is not on file, or whose copy is on loan to
// someone else, is passed over with a note.
#pragma once

#include "outside/LoadFileApply.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CBorrBarcode;
class CCopyBarcode;
class CLoanBarcode;
class CLType;

class CLoanLoad1372 : public CLoadFileApply
{
public:
    CLoanLoad1372();
    ~CLoanLoad1372() override;

    // Registers "1372" (done once at load).
    static void Register();

    static constexpr const char* kColumnLine = "BORRCODE\tBARCODE\tLENT\tDUEDATE";

protected:
    bool Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault) override;
    long GetRecordCount() const override { return static_cast<long>(m_aLoans.size()); }
    bool WriteRecord(long n) override;
    long GetRecordLine(long n) const override { return m_aLoans[static_cast<size_t>(n)].nLine; }

private:
    struct SLoan
    {
        long nLine = 0;
        CText strBorrower;
        CText strItem;
        CText strLent;  // YYYYMMDD or empty
        CText strDue;
    };
    void Open();

    std::vector<SLoan> m_aLoans;
    std::unique_ptr<CBorrBarcode> m_pBorrowers;
    std::unique_ptr<CCopyBarcode> m_pCopies;
    std::unique_ptr<CLoanBarcode> m_pLoans;
    std::unique_ptr<CLType> m_pTypes;
    std::map<std::string, CText> m_mapLimitCats;  // resource loan category -> its limit category
};
