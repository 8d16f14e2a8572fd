// CLoanStatClassDlg: the report dialog of the loan statistics by
// classification (template 8201, layouts "LSTCLR"). For each of 22
// classification letters it counts the copies held, the loans made and the
// loans due back, for the loans whose date, borrower roll class, barcode
// and name fall in the ranges of the dialog (ReportRanges.h). PreReport
// counts into three arrays; the layouts read the figures by name through
// Retrieve ("LTOTAL", "RTOTAL", "LRATE" and "DESC" followed by a letter,
// "LOANTOTAL", "RETURNTOTAL", "RATETOTAL", "CRITERIA").
//
// A classification belongs to a letter by the first character of its class
// number in capitals; letters outside the list (digits, L, M, W, Y) count
// nowhere. A loan-history record is a loan by its SENT date and, on its
// own, a loan due back by its DUEDATE.
//
// The counts read whole tables on the dialog's thread (RangeReportDlg.h).
// UI thread.
#pragma once

#include "RangeReportDlg.h"

#include <vector>

class CLoanStatClassDlg : public CRangeScanRptDlg
{
public:
    // The classification letters; a letter's place is its index in the counts.
    static constexpr const char* kLetters = "ABCDEFGHIJKNOPQRSTUVXZ";

    CLoanStatClassDlg(CWnd* pParent, CPermission* pPermission);
    ~CLoanStatClassDlg() override;

    CText Retrieve(const char* pszName) override;

    // Whether a loan with these values passes the ranges now in the dialog.
    virtual bool PassCriteria(CDate date, const char* pszRollClass, const char* pszBorrowerCode,
                              const char* pszBorrowerName);

    // The counts of the last run, by letter index (empty before the first).
    const std::vector<int>& GetLoans() const { return m_aLoans; }
    const std::vector<int>& GetCopies() const { return m_aCopies; }
    const std::vector<int>& GetReturns() const { return m_aReturns; }

protected:
    // The counts of PreReport; false when the run was cancelled.
    bool Gather() override;

private:
    // The index of the letter a class number belongs to; -1 for none.
    static int LetterOf(const CText& strClass);
    // LRATE of the letter at nIndex.
    double Rate(int nIndex) const;

    std::vector<int> m_aLoans;
    std::vector<int> m_aCopies;
    std::vector<int> m_aReturns;
};
