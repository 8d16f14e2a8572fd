// CBorrowerPage: the frame's main Borrower page: the borrower's barcode and
// type, each with its Change button (whose clicks the frame answers), and
// the Master field of the borrower's group, which takes a borrower
// identified by fingerprint whatever the frame does (its nearest dialog is
// this page) and never presses a button. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"
#include "borrowers/FingerprintBorrowerEdit.h"

class CBorrowerPage : public CBorrowerDataPage
{
public:
    static constexpr int IDC_BARCODE = 1001;
    static constexpr int IDC_TYPE = 1016;
    static constexpr int IDC_CHANGE_TYPE = 1017;
    static constexpr int IDC_MASTER = 1030;
    static constexpr int IDC_CHANGE_BARCODE = 1032;

    CBorrowerPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerPage() override;

    // Reads the master of the borrower shown again.
    virtual void ShowMaster();
    // The barcode and type Change buttons follow the frame's browsing.
    virtual void EnableChangeButtons(bool bEnable);

    CFingerprintBorrowerEdit& GetMasterEdit() { return m_editMaster; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ReadRecord(long nRecNo) override;

    CFingerprintBorrowerEdit m_editMaster{0};
};
