// CSQLImportDlg: "Foreign System Import" (template 11000). The operator types
// the foreign database's server, database, user and password and ticks the
// kinds of data to load; OK hands them to the orchestrator (component 1229)
// and runs it in the background with this dialog's progress bar and status
// line, and the completion message shows the result and deletes it.
//
// Idle: the buttons are enabled. Importing (from a successful start until
// the completion message has been handled): OK is disabled, and Cancel or
// Escape never close the dialog; they ask whether to stop the
// import, and Yes raises the orchestrator's abort flag: the reader under way
// stops and removes its files, no later reader runs, and the completion
// reports "Operation cancelled by user request". Nothing typed is kept
// after the dialog closes. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

class CQorComponent;

class CSQLImportDlg : public CQorDlg
{
public:
    CSQLImportDlg(CWnd* pParent, CPermission* pPermission);
    ~CSQLImportDlg() override;

    // Enables or disables OK and Cancel together.
    virtual void EnableButtons(bool bEnable);
    // WM_COMPONENT_DONE from the orchestrator (lParam).
    virtual LRESULT OnComponentDone(WPARAM wParam, LPARAM lParam);

    // True while an import runs.
    [[nodiscard]] bool IsRunning() const { return m_bRunning; }
    // The orchestrator of the import under way; null while idle.
    [[nodiscard]] CQorComponent* GetImport() const { return m_pImport; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Start();

    bool m_bRunning = false;
    CQorComponent* m_pImport = nullptr;  // owned from Invoke to its completion

    CButton m_btnOK;
    CButton m_btnCancel;
    CEdit m_editServer;
    CEdit m_editDatabase;
    CEdit m_editUser;
    CEdit m_editPassword;
    CButton m_checkResources;
    CButton m_checkPeriodicals;
    CButton m_checkBorrowers;
    CButton m_checkLoans;
    CStatic m_stTransactions;
    CStatic m_stStatus;
    CQorProgressCtrl m_progress;
};
