// CLoanRuleDlg: the loan rules of one borrower loan category (CLDueDate),
// one per resource loan category: a fixed length in days, weeks, months or
// years, a fixed due date, or part of a day only (the kind is not stored;
// it is read from the record each time). Beside each rule it previews, for
// today, the due date a loan under it would get ("Calculated"), the date
// after the master due date and the calendar ("Effective") and whether the
// rule allows loans today. Opened modally by the borrower loan category
// file while that category's record is locked. UI thread; owns its views.
#pragma once

#include "circfiles/CodeFileDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LFreq.h"

class CLoanRuleDlg : public CCodeFileDlg
{
public:
    enum : UINT
    {
        IDD = 15505,
        IDD_FIND = 15506,
    };
    enum : int
    {
        IDC_RLC = 1131,
        IDC_FIXED_LENGTH = 1147,
        IDC_FIXED_DATE = 1146,
        IDC_PART_DAY = 1124,
        IDC_LENGTH = 1139,
        IDC_UNIT = 1004,
        IDC_DUEDATE = 1138,
        IDC_FINECODE = 1140,
        IDC_CALCULATED = 1149,
        IDC_EFFECTIVE = 1150,
        IDC_MASTER = 1153,
        IDC_LOANS_POSSIBLE = 1152,
    };
    // The kinds of loan period, in the order of the radio buttons.
    enum EKind : int
    {
        KindFixedLength = 0,
        KindFixedDate = 1,
        KindPartDay = 2,
    };

    CLoanRuleDlg(CWnd* pParent, const char* pszBorrCat, CPermission* pPermission);
    ~CLoanRuleDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    int ValidRecord() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    void PostAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool) override {}
    void EnableFields(bool bEditing);
    void EnableByLoanPeriod();
    void CalculateDueDates();

    // The kind of a rule as shown: part-day categories are part day only;
    // else a positive length wins, no length and no date is part day only,
    // and a date alone is a fixed due date.
    static EKind KindOf(bool bPartDay, long nLength, const CDate& due);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    EKind GetKind() const;
    void SetKind(EKind nKind);
    void OnKind(UINT nID);

    CText m_strBorrCat;
    CDate m_masterDue;           // the category's MASTERDUE, read when the views open
    bool m_bPartDay = false;     // the rule shown last belongs to a part-day category
    CText m_strFineCode;         // FINECODE of the rule shown, written back unchanged
    CLType m_types;
    CLBorrCat m_borrCat;         // restricted to the category
    CLDueDate m_dueDates;        // restricted to the category; the index view
    CLCalendr m_calendar;
    CLFreq m_units;
    CDateEdit m_editDueDate;
    CFreqCombo m_comboUnit;
    CFineSchCombo m_comboFineCode;
};

// The add dialog of the loan rules: the resource loan category of the new
// rule, chosen from a list.
class CAddLoanRuleDlg : public CAddListCodeDlg<CRLCatCombo>
{
public:
    enum : UINT { IDD = 15504 };
    explicit CAddLoanRuleDlg(CWnd* pParent);
};
