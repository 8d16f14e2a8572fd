// CContainerLoanDlg: the small modal dialog in which the operator gives the
// folder barcode and the number of items when an item of a container is lent.
// Loan worker "2083" opens it from its own thread with the desk as parent
// and records what it collected; the dialog only collects and checks.
//
// Scanning the folder barcode ends with Enter: while the folder edit has the
// focus a hidden button without a command is the default, so that Enter
// leaves the dialog open for the count.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

// Texts of this dialog (KelP003.str).
constexpr unsigned IDS_CONTAINER_FOLDER_REQUIRED = 9356; // "The barcode of the folder for the items lent needs to be entered"
constexpr unsigned IDS_CONTAINER_LOAN_CAPTION = 9357;    // "Container loan"
constexpr unsigned IDS_CONTAINER_COUNT_REQUIRED = 9358;  // "The number of items lent needs to be entered"

class CContainerLoanDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5728;
    static constexpr int IDC_FOLDER = 1024;
    static constexpr int IDC_COUNT = 1025;
    static constexpr int IDC_ATTRACT_DEFAULT = 1026;
    static constexpr int IDC_HELP = 57670;
    static constexpr int kCountLength = 6; // characters

    explicit CContainerLoanDlg(CWnd* pParent);
    ~CContainerLoanDlg() override;

    bool IsAccepted() const { return m_bAccepted; }
    int GetItemCount() const { return m_nItemCount; }
    CText GetFolderBarcode() const { return m_sFolderBarcode; }

    CEdit m_editCount;
    CEdit m_editFolder;
    CText m_sFolderBarcode;    // as entered; the worker rearranges it
    int m_nItemCount = 0;      // items lent in the folder
    bool m_bAccepted = false;  // only a valid OK sets it

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    void OnCountFocus();
    void OnFolderFocus();
};
