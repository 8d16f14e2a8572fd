// CDeleteBorrowerDlg: the delete global change (component 168, template
// 16801). Deletes in bulk the students of one scholastic year, or the
// borrowers of the chosen types whose membership expires on one date. A
// borrower with current loans or outstanding fines is kept and listed; the
// list prints with the layout "RZEMAR\STULOR01.ZMT" (a layout path in
// place of a prefix: no format to choose), over the borrower view
// ("OUTSTANDINGLOANS", "OUTSTANDINGFINES"), each kept borrower's loans
// ("BORROWERLOANS") and ledger ("BORROWERFINES"), under the "CRITERIA"
// text. Each borrower goes with the borrower table's own Delete, which
// takes his records in the related tables with him, in one transaction per
// borrower; one held locked elsewhere is passed over. UI thread.
#pragma once

#include "circfiles/DeleteBorrowerView.h"

#include "KelDlg/LookUpCombos.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>
#include <vector>

class CDeleteBorrowerDlg : public CReportDlg
{
public:
    static constexpr UINT IDD = 16801;
    static constexpr const char* kLayoutFile = "RZEMAR\\STULOR01.ZMT";
    enum : int
    {
        IDC_PRINT = 1000,
        IDC_ANIMATE = 1001,
        IDC_BY_YEAR = 1003,
        IDC_BY_EXPIRY = 1004,
        IDC_EXPIRY = 1005,
        IDC_STUDENTS = 1006,
        IDC_STAFF = 1007,
        IDC_EXTERNAL = 1008,
        IDC_INSTITUTION = 1009,
        IDC_YEAR = 1041,
        IDC_YEAR_LABEL = 1070,
        IDC_KEPT = 1458,
    };

    CDeleteBorrowerDlg(CWnd* pParent, CPermission* pPermission);
    ~CDeleteBorrowerDlg() override;

    // The borrower view and the base's, then "OUTSTANDINGLOANS" and
    // "OUTSTANDINGFINES" the borrower view, "BORROWERLOANS" and
    // "BORROWERFINES" the current borrower's loans and ledger entries.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA": what the deletion chose; other names as the base answers.
    CText Retrieve(const char* pszName) override;

    // Delete: after a deletion always; before, a type chosen and a year
    // chosen, or a date that reads as a date.
    void Check() override;
    // Print follows the report run: enabled only when borrowers were kept.
    void EnableWindow(int bEnable) override;
    void PostReport() override;

    CDeleteBorrowerView& GetBorrowers() { return *m_pBorrowers; }
    bool HasRun() const { return m_bRan; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    // The deletion; there is no question first.
    void OnOK() override;

private:
    void OnByYear();
    void OnByExpiry();
    void OnExpiryUpdate() { m_cExpiry.OnUpdate(); }
    // The date edit's text as a date; empty when blank or not a date.
    CDate ExpiryDate() const;
    int KeptCount();

    std::unique_ptr<CDeleteBorrowerView> m_pBorrowers;
    std::unique_ptr<CDBViewOuter> m_pLoans;
    std::unique_ptr<CDBViewOuter> m_pFines;
    // The other tables the deletion reaches, open while the dialog lives.
    std::vector<std::unique_ptr<CDBViewOuter>> m_vecTables;
    bool m_bRan = false;

    CSchYrCombo m_cYear;
    CDateEdit m_cExpiry;
    CListBox m_cKept;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
};
