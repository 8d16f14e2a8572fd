// CSatelliteUpdateDlg: the two dialogs of the satellite table packs. At the
// central site ("Satellite update", template 5901) OK packs the five
// circulation tables into the chosen folder through worker 1059; at a
// satellite ("Update from central", template 5906) OK replaces the
// satellite's tables with the packs of the chosen folder through worker
// 1057. The worker runs on a framework thread; the dialog learns of its end
// through WM_COMPONENT_DONE and deletes it then. Both remember the folder
// that worked in one setting (MCDBPath).
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <memory>

class CQorComponent;

constexpr UINT IDD_SATELLITE_UPDATE = 5901;
constexpr UINT IDD_UPDATE_FROM_CENTRAL = 5906;
constexpr int IDC_SATELLITE_STATUS = 5904;
constexpr int IDC_SATELLITE_HELP = 57670;
// Satellite update.
constexpr int IDC_EXPORT_PATH = 5901;
constexpr int IDC_EXPORT_PATH_PROGRESS = 5902;
constexpr int IDC_EXPORT_PATH_BROWSE = 5903;
// Update from central.
constexpr int IDC_IMPORT_PATH = 5923;
constexpr int IDC_IMPORT_PATH_PROGRESS = 5922;
constexpr int IDC_IMPORT_PATH_BROWSE = 5924;

class CSatelliteUpdateDlg : public CQorDlg
{
public:
    // bCentral: the satellite update (packing); else the update from central.
    CSatelliteUpdateDlg(bool bCentral, CWnd* pParent = nullptr, CPermission* pPermission = nullptr);
    ~CSatelliteUpdateDlg() override;

    void OnOK() override;
    void OnCancel() override;

    bool IsRunning() const { return m_pWorker != nullptr; }
    bool IsAbortSet() const { return m_bAbort; }
    // True when strPath (with a separator added when it lacks one) holds
    // the five packs.
    static bool HoldsPacks(const CText& strPath);

    CEdit m_editPath;
    CButton m_btnBrowse;
    CQorProgressCtrl m_progress;
    CStatic m_stStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnChangePath();
    void OnBrowse();
    LRESULT OnComponentDone(WPARAM wParam, LPARAM lParam);
    void EnableControls(BOOL bEnable);
    // The central site's checks of the target folder before any worker.
    bool CheckTargetFolder(const CText& strPath);
    void Start(const CText& strPath);

    bool m_bCentral;
    std::unique_ptr<CQorComponent> m_pWorker;
    bool m_bAbort = false;
    CText m_sPath;
};
