// CAutoPluginDlg: the Plugin Manager's window. It connects to the download
// site when it opens and lists, sorted, every plug-in of the site that is
// not present locally; Download fetches the selected ones (in the status
// window, CDownloadStatus) and starts the applier. Connecting and
// downloading block the window, as they run on the UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/QorListBox.h"

#include <memory>

class CPluginUpdater;

class CAutoPluginDlg : public CQorDlg
{
public:
    CAutoPluginDlg(CWnd* pParent, CPermission* pPermission);
    ~CAutoPluginDlg() override;

    // The updater that holds the connection; null when none could be made.
    CPluginUpdater* GetUpdater() const { return m_pUpdater.get(); }
    CQorListBox m_lbPlugins;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnDownload();

private:
    std::unique_ptr<CPluginUpdater> m_pUpdater;
};

// CDownloadStatus: the modal window in which the selected plug-ins of its
// parent are downloaded; it shows "Downloading of plugins complete" once it
// is up, and the user closes it.
class CDownloadStatus : public CQorDlg
{
public:
    CDownloadStatus(CAutoPluginDlg* pParent, CPermission* pPermission);

    CStatic m_stRunning;
    CStatic m_stDone;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    CAutoPluginDlg* m_pPluginDlg;
};
