// CLoanStatBorrDlg: the report dialog of the loan statistics by borrower
// (template 8301, layouts "LSTBOR"). For each borrower the loans made in a
// period, the loans overdue now and the items returned in the period,
// limited by the ranges of the dialog (ReportRanges.h). PreReport collects
// the events that pass into the event table (LTmp642.h): every current loan
// by its LENT date ("L", or "LO" when due before today), and every
// loan-history record as a loan by its SENT date and, on its own, a return
// by its DUEDATE. The layouts read the table as "LOANS", "OVERDUELOANS" and
// "RETURNS" (GetDBFile), and "CRITERIA".
//
// The table is made when the dialog opens; when it cannot be, the dialog
// says so and ends with 3. It is erased with the dialog.
//
// The collection reads whole tables on the dialog's thread
// (RangeReportDlg.h), the history in ranges whose records' work is done on
// threads of their own and joined here in record order; the event records are made on a thread of their own
// while the dialog's thread writes them (CTempView::CAppendPipe). The index
// of the second order is left unbuilt by the fill: the report walks that
// order only for the overdue loans, which the table orders itself, and any
// other read of the order builds it first. UI thread, but for the
// report's questions during a run: PreReport fixes the answers that read
// the controls ("CRITERIA", "PREFIX", "LAYOUT"), and the printer's threads
// ask for them and for the event table directly, without waiting on this
// thread for every record.
#pragma once

#include "RangeReportDlg.h"

#include "QORDB32/Date.h"
#include "QORDB32/LargeArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CLTmp642;

class CLoanStatBorrDlg : public CRangeScanRptDlg
{
public:
    CLoanStatBorrDlg(CWnd* pParent, CPermission* pPermission);
    ~CLoanStatBorrDlg() override;

    // The registered views; "LOANS", "OVERDUELOANS", "RETURNS" the event
    // table set to that kind and order; null for another name.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    bool PreReport() override;
    void PostReport() override;
    // During a run the answers PreReport fixed; otherwise the bases'.
    CText Retrieve(const char* pszName) override;

    // Whether an event with these values passes the ranges now in the dialog.
    virtual bool IsIncluded(CDate date, const char* pszRollClass, const char* pszBorrowerCode,
                            const char* pszBorrowerName);

    CLTmp642* GetTable() { return m_pTable.get(); }

protected:
    int InitDialog() override;
    // The collection of PreReport, with the ranges as the fields hold them
    // when it begins; false when the run was cancelled.
    bool Gather() override;

private:
    // A borrower as the events of a run name him: the code, roll class
    // description and name as read, and the place of the last two in the
    // first order of the table (borrowers who tie there share a place).
    struct SBorrower
    {
        CText strCode;
        CText strRoll;
        CText strName;
        std::string strOrderText;  // roll class and name as the table's key holds them
        uint32_t nPlace = 0;
        bool bPasses = true;  // the ranges' borrower part
    };
    // A loan whose events pass: a current loan, or a history record with
    // its loan, its return or both. Forty bytes: a million of them are
    // made once and read once more in the table's order, here and there.
    struct SLoanEvents
    {
        // A date's parts as the date holds them (0 0 0 the empty date).
        struct SDay
        {
            uint16_t nYear = 0;
            uint8_t nMonth = 0;
            uint8_t nDay = 0;
            SDay() = default;
            explicit SDay(const CDate& date);
            CDate Date() const { return CDate(nDay, nMonth, nYear); }
        };
        // The barcode, trimmed: within the record, or one longer than the
        // field's width in the run's list aLong, its place there kept here.
        void SetBarcode(std::string_view str, std::vector<std::string>& aLong);
        std::string_view Barcode(const std::vector<std::string>& aLong) const;

        static constexpr size_t kShortBarcode = 14;  // the field's width
        char szBarcode[kShortBarcode] = {};
        uint8_t nBarcode = 0;
        static constexpr uint8_t kLongBarcode = 0xFF;
        bool bHistory = false;
        uint32_t nBorrower = 0;  // in the run's borrowers
        SDay lent, due, returned;
        long nRecNo = 0;
    };
    // A run's loans and events, tens of megabytes filled once: in memory
    // taken a huge page at a time (LargeArray.h).
    using CLoans = std::vector<SLoanEvents, CLargeAllocator<SLoanEvents>>;
    using CEvents = std::vector<uint64_t, CLargeAllocator<uint64_t>>;
    // The run's loans in a few lists one after the other (the current
    // loans', then each range of the history's), numbered across them: the
    // lists are made on threads of their own and kept as made, not copied
    // into one.
    struct SLoanLists
    {
        std::vector<CLoans> aLists;
        std::vector<size_t> aFirst;  // each list's first number
        const SLoanEvents& operator[](uint32_t n) const
        {
            size_t i = aLists.size() - 1;
            while (n < aFirst[i])
                --i;
            return aLists[i][n - aFirst[i]];
        }
    };
    // Gives each borrower its place in the table's first order and each
    // event its borrower's place, and sorts the events into that order;
    // false when they are left in the order they were found.
    bool PlaceInOrder(std::vector<SBorrower>& aBorrowers, const SLoanLists& aLoans, CEvents& aEvents);
    // Writes the events in one transaction, the indexes left to build;
    // false when the run was cancelled (nothing written). bInOrder: the
    // events are in the first order's sequence, and the table is told
    // where each kind lies.
    bool Fill(const std::vector<SBorrower>& aBorrowers, const SLoanLists& aLoans,
              const std::vector<std::string>& aLongBarcodes, const CEvents& aEvents, bool bInOrder,
              long& nRecords);

    std::unique_ptr<CLTmp642> m_pTable;
    bool m_bTableMade = false;
};
