// CTextbookDlg: the global change "Textbook" (template 17600). For one
// title the user gives a window of current due dates and, to modify, a new
// due date; Process runs worker 1002 in the background, which counts the
// book hire loans of the title due inside the window ("View only") or also
// moves their due dates ("Modify"). The counts show once the run has ended.
// Close during a run only asks the worker to stop; the dialog stays open
// until the completion message, which deletes the worker. The tables the
// title lookup and the worker use stay open while the dialog lives. UI
// thread.
#pragma once

#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <memory>
#include <vector>

class CDBViewOuter;
class CQorComponent;

class CTextbookDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 17600;
    static constexpr UINT IDD_FIND = 17601;
    enum : int
    {
        IDC_TITLE = 15001,
        IDC_ACTION = 15003,
        IDC_COPIES = 15004,
        IDC_MATCHING = 15005,
        IDC_NOT_MATCHING = 15006,
        IDC_PROGRESS = 15007,
        IDC_DUEDATE = 15008,
        IDC_EARLIEST = 15009,
        IDC_LATEST = 15010,
        IDC_FIND = 15011,
        IDC_CLOSE_TIP = 15012,
        IDC_PROGRESS_TEXT = 15013,
    };

    CTextbookDlg(CWnd* pParent, CPermission* pPermission);
    ~CTextbookDlg() override;

    // The worker of the run under way; null while idle.
    CQorComponent* GetWorker() const { return m_pWorker; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnTitleChange() { m_cTitle.OnUpdate(); }
    void OnFind() { m_cTitle.OnButton(); }
    void OnUpdateDueDate() { m_cDueDate.OnUpdate(); }
    void OnUpdateEarliest() { m_cEarliest.OnUpdate(); }
    void OnUpdateLatest() { m_cLatest.OnUpdate(); }
    LRESULT OnComponentDone(WPARAM wParam, LPARAM lParam);
    // Refuses with a message and focuses the control; always false.
    bool Refuse(const char* pszText, CEdit& control);
    void ShowCounts(int nCopies, int nMatching, int nNotMatching);

    // Titles by title and by key (the lookup's), copies, loans, borrowers,
    // resource loan categories and the overflow table.
    std::vector<std::unique_ptr<CDBViewOuter>> m_vecTables;
    CQorComponent* m_pWorker = nullptr;
    bool m_bAbort = false;

    CLookUpEdit m_cTitle;
    CButton m_cFind;
    CComboBox m_cAction;
    CDateEdit m_cEarliest;
    CDateEdit m_cLatest;
    CDateEdit m_cDueDate;
    CEdit m_cCopies;
    CEdit m_cMatching;
    CEdit m_cNotMatching;
    CQorProgressCtrl m_cProgress;
    CStatic m_cProgressText;
    CButton m_cProcess;
    CButton m_cClose;
};
