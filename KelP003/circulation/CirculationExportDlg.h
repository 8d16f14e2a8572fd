// CCirculationExportDlg: "Export circulation" at a satellite. OK opens the
// transaction log exclusively (no desk can add to it meanwhile) and hands it
// to worker 1056 on a framework thread; the dialog learns of the end through
// WM_COMPONENT_DONE. After a successful export the operator is asked whether
// the file was created; only Yes empties the log, so a doubted or failed
// export can be repeated with the same transactions.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <memory>

class CLCirtrns;
class CQorComponent;

constexpr UINT IDD_CIRCULATION_EXPORT = 5907;
constexpr int IDC_EXPORT_FILE = 5901;
constexpr int IDC_EXPORT_PROGRESS = 5902;
constexpr int IDC_EXPORT_BROWSE = 5903;
constexpr int IDC_EXPORT_STATUS = 5904;
constexpr int IDC_EXPORT_LOCALE = 5925;
constexpr int IDC_EXPORT_HELP = 57670;

class CCirculationExportDlg : public CQorDlg
{
public:
    CCirculationExportDlg(CWnd* pParent = nullptr, CPermission* pPermission = nullptr);
    ~CCirculationExportDlg() override;

    void OnOK() override;
    void OnCancel() override;

    bool IsExporting() const { return m_pWorker != nullptr; }
    bool IsAbortSet() const { return m_bAbort; }

    CEdit m_editFile;
    CLocaleCombo m_comboLocale;
    CButton m_btnBrowse;
    CQorProgressCtrl m_progress;
    CStatic m_stStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnChangeFile();
    void OnBrowse();
    LRESULT OnComponentDone(WPARAM wParam, LPARAM lParam);
    void EnableControls(BOOL bEnable);
    // Empties the log under its change-log title; false when it failed (and
    // the operator was shown why).
    bool EmptyLog();

    std::unique_ptr<CQorComponent> m_pWorker;
    bool m_bAbort = false;
    CText m_sPath;
    std::unique_ptr<CLCirtrns> m_pLog;
};
