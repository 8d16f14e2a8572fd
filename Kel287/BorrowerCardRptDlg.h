// CBorrowerCardRptDlg: the borrower cards dialog (template 28701, or 28702
// with build bit 0x20; layouts "BCARDR"). The operator picks the borrower
// types, all borrowers or a range by name, barcode, roll class or
// scholastic year, and the expiry date to print. The card layouts loop over
// "BORRNAME" (CBorrowerCardView) and insert per borrower the front and back
// blocks of the four card types, of which only his own type's get him
// ("STUDENTFRONT" ...); the class-list layouts loop over the roll classes
// of one gender and their borrowers, through the list table LROLBOR.D
// (CRollBorrowerTemp), which the dialog makes when it opens, refills on
// demand and erases when it closes. The label-skip table gives the blank
// positions of the label offset. UI thread, except during a run: PreReport
// fixes what the report's questions read of the controls (the expiry date,
// the label offset, the layout), and the printer's threads ask without
// waiting on this thread.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/SpinButtonCtrl.h"

#include <memory>

class CBorrowerCardView;
class CLSkipLabelTemp;
class CRollBorrowerTemp;

class CBorrowerCardRptDlg : public CReportDlg
{
public:
    CBorrowerCardRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CBorrowerCardRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // Command handlers (see the template's controls).
    void OnAllBorrowers();
    void OnRange();
    void OnName();
    void OnRollClass();
    void OnScholasticYear();
    void OnLabelOffset();

    CBorrowerCardView* GetCardView();
    CRollBorrowerTemp& GetListView() { return *m_pList; }
    CRollBorrowerTemp& GetClassView() { return *m_pClasses; }
    // The radio groups as DoDataExchange exchanges them (-1 none).
    int GetBorrowerChoice() const { return m_nBorrowers; }
    int GetRangeType() const { return m_nRangeType; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnUpdateExpiry() { m_cExpiry.OnUpdate(); }
    // The card blocks: the borrower view when the current borrower's type
    // is cType, else the empty view.
    CDBViewOuter* CardFor(char cType);
    // Empties the list table and fills it with the borrowers of the run.
    CDBViewOuter* RefillList();
    CDBViewOuter* ClassList(bool bMale);
    CText YearsAhead(const char* pszName, bool bCalendar);

    // The answers of the running report, fixed by PreReport.
    CText m_strRunExpiry;
    int m_nRunSkip = 0;
    CText EditText(const CEdit& edit) const;
    bool IsChecked(const CButton& box) const { return box.GetCheck() == BST_CHECKED; }

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CButton m_cStudent;
    CButton m_cStaff;
    CButton m_cExternal;
    CButton m_cInstitution;
    CButton m_cAll;
    CButton m_cRange;
    CButton m_cName;
    CButton m_cBarcode;
    CButton m_cRollClass;
    CButton m_cScholasticYear;
    CStatic m_cFromLabel;
    CStatic m_cToLabel;
    CEdit m_cFrom;
    CEdit m_cTo;
    CDateEdit m_cExpiry;
    CButton m_cOffset;
    CEdit m_cSkip;
    CSpinButtonCtrl m_cSpin;
    int m_nBorrowers = -1;   // 0 All Borrowers, 1 Range, -1 none
    int m_nRangeType = -1;   // 0 Name, 1 Barcode, 2 Roll class, 3 Scholastic year, -1 none
    std::unique_ptr<CRollBorrowerTemp> m_pList;     // one record per borrower, roll-class order
    std::unique_ptr<CRollBorrowerTemp> m_pClasses;  // the same file, one record per roll class
    std::unique_ptr<CLSkipLabelTemp> m_pSkipLabels; // none until "LABEL_SKIP" is asked for
};
