// CCopyCallActivity: the copies in call-number order (CCopyCall) as the loan
// activity report walks them ("COPYACTIVITY"): one record per call number
// and title (a group: the copies with the same LOCATION + DEWCLASS +
// DEWSUFFIX + BRLK, the index's first 55 characters), carrying the group's
// counts:
//   NUM_COPIES      copies of the group that meet the loan category and
//                   title criteria, lent or not
//   TIMES_BORROWED  loans of those copies: returned loans in the history
//                   (ACTUAL set) and current loans, inside the date range
//   TIMES_RENEWED   renewal records (ACTUAL empty) in the history, inside
//                   the date range
//   AVERAGE_LOANS   (borrowed + renewed) / copies, 0 without copies; as an
//                   integer it is cut toward zero
//   MULTI_CALL_*    "*" when the title stands under several call numbers
// The dialog hands over the title, loan-history and loan views
// (ResBRLKActivity.h, LoanHisResActivity.h, LoanBarcodeActivity.h), whose
// own filters hold the GMD, year and date criteria.
//
// How a group is selected and counted. The view is unique on the key's
// first 55 characters, so a step moves to the next group. The engine asks
// PassFilter about a copy of the group; the copy must meet the loan
// category, have its title in the title view and a loan or history record
// in the loan views. The group passes when its average lies in the
// loans-per-copy range (both ends included). The counts of the last group
// asked about are kept, so a group asked about again is not looked up
// again.
//
// Nothing is looked up copy by copy or group by group: the first group
// that needs it after the criteria changed makes, for the whole run,
//   - the tallies of the loans of every copy, in one pass over each loan
//     view through its own filter (the history's date test made by the
//     tally itself, with the ACTUAL it reads, the view's filter off);
//   - the titles the title view lets through, in one pass over it (its
//     index is the bare BRLK, so a title it lets through is one its seek
//     finds), with their TITLE, which the lines print;
//   - the counts of every group, in one pass over a second copy view of
//     its own in record order (the engine does not consult a view's
//     filter for the view's own steps made from inside it; an index walk
//     would read each copy by a seek of its own), which makes each copy's
//     group key as the index does, applies the category and title tests
//     itself and adds each copy's loans from the tallies; the same pass
//     notes the titles that stand under more than one call number.
// All of it is kept until a criterion changes (the dialog sets them before
// every run), so what is recorded during a run counts in the next one.
// Used on one thread at a time (the dialog's, then the report's).
#pragma once

#include "FixedKeyTable.h"
#include "LoanTally.h"

#include "QORDB32/Text.h"
#include "VUMAX32/LBaritem.h"

#include <memory>
#include <string>
#include <unordered_map>

class CCopyCallActivity : public CCopyCall
{
public:
    CCopyCallActivity();
    ~CCopyCallActivity() override;

    // Stores bOn; kept on only when a loan category or one of the three
    // views is set.
    virtual void SetFilter(int bOn);
    // The code the copy's LOANSTATUS must equal (case counts); empty: any.
    virtual void SetLoanCategory(const char* pszCode);
    // The dialog's views; not owned, null for none.
    virtual void SetResourceView(CDBViewOuter* pView);
    virtual void SetLoanHistoryView(CDBViewOuter* pView);
    virtual void SetLoanView(CDBViewOuter* pView);
    virtual void SetAverageRange(double dLower, double dUpper);
    // Counts the group of the current copy into the four counts; leaves
    // this view where it stands.
    virtual void CountTitleLoans();

    int PassFilter() override;
    // A new copy view of the same table settings, its own filter off and
    // without criteria.
    CDBViewOuter* NewView() override;

    // "MULTI_CALL_*"; "ResBRLK->TITLE" (trimmed) of a copy whose title the
    // title view lets through from the walk of it that judged the titles;
    // every other name the copy's.
    CText GetString(const char* pszName, int nTrim = 1) override;
    // NUM_COPIES, TIMES_BORROWED, TIMES_RENEWED, AVERAGE_LOANS (cut).
    long GetLong(const char* pszName) override;
    // The same as numbers; AVERAGE_LOANS as counted.
    double GetDouble(const char* pszName) override;

    int GetFilter() const { return m_bFilter; }

private:
    // The loan category and title tests on a copy of pCopy; with bLoans,
    // the copy must also have a record in the loan views. pBrlk: the
    // copy's BRLK at full width when the caller has read it.
    bool MeetsCriteria(CDBViewOuter& copy, bool bLoans, const CText* pBrlk = nullptr);
    // The counts of a group of the run.
    struct SGroupCounts
    {
        long nCopies = 0;
        long nBorrowed = 0;
        long nRenewed = 0;
    };
    // Adds the copy's history and current loans to the group's counts.
    void AddCopyLoans(const CText& strBrlk, const CText& strBarcode, SGroupCounts& group);
    // The tallies of the loan views, made once after the criteria changed.
    void TallyLoans();
    // True when the title view finds the title (its own filter holds the
    // GMD and years); the first call after the criteria changed walks the
    // title view once.
    bool TitlePasses(const CText& strBrlk);
    // The counts of every group and the titles under several call numbers,
    // made once after the criteria changed.
    void TallyCopies();
    // True when the title's copies stand under more than one call number
    // (LOCATION + DEWCLASS + DEWSUFFIX as stored), as the title view's
    // IS_MULTI_CALLNO answers.
    bool IsMultiCall(const CText& strBrlk);
    // The second copy view the groups are counted over; null when it
    // cannot be opened.
    CDBViewOuter* CountingView();
    void Forget()
    {
        m_strCounted.Empty();
        m_bTallied = false;
        m_bTitlesKnown = false;
        m_titles.Clear();
        m_bCopiesTallied = false;
        m_groups.Clear();
        m_titleCalls.Clear();
        m_strCalls.clear();
    }

    int m_bFilter = 0;
    CText m_strLoanCategory;
    double m_dLowerAverage = 0.0;
    double m_dUpperAverage = 9999.0;
    long m_nNumCopies = 0;
    long m_nTimesBorrowed = 0;
    long m_nTimesRenewed = 0;
    double m_dAverageLoans = 0.0;
    int m_bCountingAllowed = 1;
    CDBViewOuter* m_pResource = nullptr;     // not owned
    CDBViewOuter* m_pLoanHistory = nullptr;  // not owned
    CDBViewOuter* m_pLoan = nullptr;         // not owned
    std::unique_ptr<CDBViewOuter> m_pCounting;
    CText m_strCounted;  // the 55-character key of the group the counts are of

    // The loans that pass the loan views' filters, per copy.
    bool m_bTallied = false;
    CLoanTally m_history;  // returned loans and renewal records by BRLK + BARCODE at full width
    std::string m_strCopyKey;  // a copy's key into m_history, its room kept from copy to copy
    std::unordered_map<std::string, long> m_mapLoans;          // current loans by BARCODE at full width

    bool m_bTitlesKnown = false;
    // The titles the title view lets through: their TITLE (trimmed) by BRLK
    // at full width.
    CFixedKeyTable<CText> m_titles;
    bool m_bCopiesTallied = false;
    CFixedKeyTable<SGroupCounts> m_groups;  // by the 55-character group key; none without copies
    // A title's first call number met (LOCATION + DEWCLASS + DEWSUFFIX as
    // stored), kept in m_strCalls rather than in a string a title, and
    // whether another of its copies stands under a different one.
    struct STitleCall
    {
        size_t nCall = 0;    // where the call number starts in m_strCalls
        size_t nLength = 0;  // its length
        bool bMulti = false;
    };
    CFixedKeyTable<STitleCall> m_titleCalls;  // by BRLK at full width, every title with a copy
    std::string m_strCalls;
    std::string m_strCall;  // a copy's call number, its room kept from copy to copy
};
