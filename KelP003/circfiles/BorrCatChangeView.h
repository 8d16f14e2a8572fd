// CBorrCatChangeView: the borrower view of the loan category global change
// (BorrCatChangeDlg.h), whose filter chooses the borrowers to change: those
// of the chosen types (students only of the chosen year, when one is given)
// and, when a date is given, only those with no loan activity after it. The
// activity is read from the borrower's current loans (lent, or due when
// the loan has an ACTUAL date) and from his loan history (due dates of
// records with an ACTUAL date), through views opened on first use.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBorrow.h"

#include <memory>

class CBorrCatChangeView : public CLBorrow
{
public:
    CBorrCatChangeView();
    ~CBorrCatChangeView() override;

    // ---- Own virtual operations, in this order ------------------------------
    virtual void SetStudents(bool bOn) { m_bStudents = bOn; }
    virtual void SetStaff(bool bOn) { m_bStaff = bOn; }
    virtual void SetInstitution(bool bOn) { m_bInstitution = bOn; }
    virtual void SetExternal(bool bOn) { m_bExternal = bOn; }
    // Blank: every student.
    virtual void SetYear(const char* pszYear) { m_strYear = CText(pszYear ? pszYear : "").AllTrim(); }
    // Empty: no loan-activity test.
    virtual void SetDate(const CDate& date) { m_date = date; }

    int PassFilter() override;
    // A view of this class with the same choices.
    CDBViewOuter* NewView() override;

protected:
    // Open the current-loans and loan-history views on first use, in the
    // borrower table's folder and open mode; true while open (a view that
    // cannot be opened is dropped and tried again next time).
    virtual bool HookLoanHisBorr();
    virtual bool HookLoanBorrower();

private:
    bool m_bStudents = false;
    bool m_bStaff = false;
    bool m_bInstitution = false;
    bool m_bExternal = false;
    CText m_strYear;
    CDate m_date;
    std::unique_ptr<CDBViewOuter> m_pLoans;
    std::unique_ptr<CDBViewOuter> m_pHistory;
};
