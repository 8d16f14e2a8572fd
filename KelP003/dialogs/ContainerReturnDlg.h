// CContainerReturnDlg: how many items of a container's folder came back.
// Run modally by the head of the return chain on its thread over the
// desk's (or import dialog's) window; the worker uses GetItemsReturned only
// when the run ends with OK. OK never closes with a count outside 1 to the
// items outstanding.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <memory>

class CCopyBarcode;
class CResBRLK;

class CContainerReturnDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5729;
    static constexpr int IDC_FOLDER = 1024;
    static constexpr int IDC_CONTAINER = 1000;
    static constexpr int IDC_TITLE = 1016;
    static constexpr int IDC_CALLNO = 1084;
    static constexpr int IDC_RETURNED = 1027;

    explicit CContainerReturnDlg(CWnd* pParent = nullptr);
    ~CContainerReturnDlg() override;

    void SetFolderBarcode(const char* psz) { m_sFolderBarcode = psz; }
    void SetContainerBarcode(const char* psz) { m_sContainerBarcode = psz; }
    void SetItemsOutstanding(int n) { m_nItemsOutstanding = n; }
    int GetItemsReturned() const { return m_nItemsReturned; }
    bool IsAccepted() const { return m_bAccepted; }

    CEdit m_editTitle;
    CEdit m_editCallNo;
    CEdit m_editReturned;
    CEdit m_editFolder;
    CEdit m_editContainer;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    CText m_sFolderBarcode;
    CText m_sContainerBarcode;
    int m_nItemsOutstanding = 0;
    int m_nItemsReturned = 0;
    bool m_bAccepted = false;
    std::unique_ptr<CCopyBarcode> m_pCopyBarcode;
    std::unique_ptr<CResBRLK> m_pResBRLK;
};
