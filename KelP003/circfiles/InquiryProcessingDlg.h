// CInquiryProcessingDlg: "Inquiry Processing" (template 16201). It opens
// every table the processing of the catalogue inquiry's requests touches
// (a table that cannot be opened ends the dialog with 3 before it shows),
// and Process runs the outside component "345" in the background with the
// dialog's progress bar and abort flag. Cancel closes the dialog, except
// during the run, when it only asks the component to stop; the completion
// message reports a failure, turns Cancel into Close and deletes the
// component. One run per opening. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <memory>
#include <vector>

class CDBViewOuter;
class CQorComponent;

class CInquiryProcessingDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 16201;
    enum : int
    {
        IDC_STATUS = 1000,
        IDC_PROGRESS = 1442,
    };

    CInquiryProcessingDlg(CWnd* pParent, CPermission* pPermission);
    ~CInquiryProcessingDlg() override;

    // The component of the run under way, or one looked up and not yet
    // started; null otherwise.
    CQorComponent* GetProcessor() const { return m_pProcessor; }
    bool IsRunning() const { return m_bRunning; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    LRESULT OnComponentDone(WPARAM wParam, LPARAM lParam);

    std::vector<std::unique_ptr<CDBViewOuter>> m_vecViews;
    CQorComponent* m_pProcessor = nullptr;
    bool m_bRunning = false;
    bool m_bAbort = false;

    CStatic m_cStatus;
    CQorProgressCtrl m_cProgress;
    CButton m_cProcess;
    CButton m_cCancel;
};
