// CDueDateDlg: the small modal "Date Due" dialog in which the operator types
// a due date. Loan worker 2085 opens it on its own thread (parented to the
// desk) to let an unauthorised loan go on; the desk opens it on the UI
// thread to change the due date of loans in its list, and then also asks
// whether the date applies to all loans or the selected one. The dialog
// only validates the date and hands it back: it writes nothing. OK is
// accepted only for a readable date that is today or later; anything else
// is refused with a message and the dialog stays open.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

// Template and control ids.
constexpr UINT IDD_DUEDATE = 5705;
constexpr int IDC_DUEDATE_DATE = 1051;
constexpr int IDC_DUEDATE_APPLIES_TO = 1137;
constexpr int IDC_DUEDATE_ALL_LOANS = 1135;
constexpr int IDC_DUEDATE_SELECTED_LOAN = 1136;
constexpr int IDC_DUEDATE_HELP = 57670;

class CDueDateDlg : public CQorDlg
{
public:
    explicit CDueDateDlg(CWnd* pParent = nullptr);
    ~CDueDateDlg() override;

    // The date proposed when the dialog opens (shown in the display form).
    virtual void SetDueDate(const CDate& date);
    // 1 once OK passed validation; 0 otherwise (Cancel included).
    virtual int IsAccepted() const { return m_bAccepted; }
    // The accepted date; empty when none was read.
    virtual CDate GetDueDate() const;
    // Nonzero shows the "Applies to" choice.
    virtual void SetShowApplyTo(int bShow) { m_bShowApplyTo = bShow; }
    // True when "All loans" is chosen ("Selected loan" is the default).
    virtual bool IsApplyToAll() const { return m_nAppliesTo == 0; }

    CButton m_btnOK;
    CDateEdit m_editDueDate;
    CText m_sDueDate;          // the date field's text, display form
    CStatic m_stAppliesTo;
    CButton m_btnAllLoans;
    CButton m_btnSelectedLoan;
    int m_nAppliesTo = 1;      // 0 all loans, 1 selected loan, -1 neither
    int m_bShowApplyTo = 0;
    int m_bAccepted = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;

private:
    void OnUpdateDueDate();
};
