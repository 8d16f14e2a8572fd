/*
 * Registers the templates of two dialogs through static objects and runs the downloads that the
 * user picks. The main window creates the updater and keeps it only when the connection succeeds.
 * The status window borrows that updater and the list box from its parent, so it must not outlive
 * it. The downloads run inside the status window's InitDialog, before PostInitDialog switches the
 * texts.
 */
#include "AutoPluginDlg.h"

#include "ApplierLaunch.h"
#include "Kel075Ids.h"
#include "PluginList.h"
#include "PluginUpdater.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"

namespace
{
constexpr int ListTabStop = 1000;

const DLGITEM s_itemsPlugins[] = {
    {.nID = IDC_PLUGIN_LIST,
     .nKind = DLG_LISTBOX,
     .dwStyle = LBS_SORT | LBS_EXTENDEDSEL | LBS_USETABSTOPS | LBS_NOTIFY,
     .x = 8,
     .y = 18,
     .cx = 200,
     .cy = 93},
    {.nID = IDC_DOWNLOAD, .nKind = DLG_BUTTON, .pszText = "Download", .x = 221, .y = 39, .cx = 69, .cy = 20},
};
const CDlgTemplateReg s_regPlugins(IDD_AUTOPLUGIN, "Plugin Manager", s_itemsPlugins, 320, 129);

const DLGITEM s_itemsStatus[] = {
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .x = 55, .y = 45, .cx = 34, .cy = 14},
    {.nID = IDC_STATUS_DONE, .nKind = DLG_STATIC, .pszText = "Downloading of plugins complete", .dwStyle = SS_CENTER, .x = 6, .y = 28, .cx = 133, .cy = 12},
    {.nID = IDC_STATUS_RUNNING, .nKind = DLG_STATIC, .pszText = "Downloading plugins", .dwStyle = SS_CENTER, .x = 6, .y = 12, .cx = 133, .cy = 13},
};
const CDlgTemplateReg s_regStatus(IDD_DOWNLOAD_STATUS, "Downloading Plugins", s_itemsStatus, 145, 69);
} // namespace

CAutoPluginDlg::CAutoPluginDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_AUTOPLUGIN, pParent, 1, pPermission)
{
    MapCommand(IDC_DOWNLOAD, BN_CLICKED, &CAutoPluginDlg::OnDownload);
}

CAutoPluginDlg::~CAutoPluginDlg() = default;

void CAutoPluginDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLUGIN_LIST, m_lbPlugins);
}

int CAutoPluginDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    const int nStop = ListTabStop;
    m_lbPlugins.SetTabStops(1, &nStop);
    m_lbPlugins.SetHeadings(CText(IDS_DLG_LIST_HEADER, true));
    m_pUpdater = std::make_unique<CPluginUpdater>();
    // Stays false whether the exception comes as a pointer or as an object, so both lead to the
    // same message below.
    bool bConnected = false;
    try
    {
        m_pUpdater->Update();
        bConnected = true;
    }
    catch (CException* pEx)
    {
        char sz[1024];
        (void)pEx->GetErrorMessage(sz, sizeof sz);
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        char sz[1024];
        (void)ex.GetErrorMessage(sz, sizeof sz);
    }
    if (!bConnected)
    {
        MessageBoxA(CText(IDS_NO_PLUGIN_SITE, true));
        // GetUpdater returns null from here on, which the status window tests for. The dialog
        // still opens, with an empty list.
        m_pUpdater.reset();
        return 1;
    }
    // No build limit applies here, unlike in DownloadPlugins, so a plug-in no newer than the host
    // can be picked by hand.
    if (CPluginList* pList = m_pUpdater->GetPluginList())
        for (CPluginEntry* pEntry = pList->First(); pEntry; pEntry = pList->Next())
            if (!pEntry->m_bPresent)
                m_lbPlugins.AddString(pEntry->m_strName);
    return 1;
}

void CAutoPluginDlg::OnDownload()
{
    // The applier is started after the status window closes, whatever was selected or fetched.
    CDownloadStatus status(this, GetPermission());
    (void)status.DoModal();
    (void)LaunchApplier();
}

CDownloadStatus::CDownloadStatus(CAutoPluginDlg* pParent, CPermission* pPermission)
    : CQorDlg(IDD_DOWNLOAD_STATUS, pParent, 1, pPermission), m_pPluginDlg(pParent)
{
}

void CDownloadStatus::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS_RUNNING, m_stRunning);
    DDX_Control(pDX, IDC_STATUS_DONE, m_stDone);
}

int CDownloadStatus::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_stRunning.ShowWindow(SW_SHOW);
    m_stDone.ShowWindow(SW_HIDE);
    CPluginUpdater* pUpdater = m_pPluginDlg->GetUpdater();
    CListBox& list = m_pPluginDlg->m_lbPlugins;
    for (int nIndex = 0; nIndex < list.GetCount(); ++nIndex)
    {
        // GetSel gives a positive number for a selected item, 0 for an unselected one and -1 for
        // an error.
        if (list.GetSel(nIndex) <= 0 || !pUpdater)
            continue;
        CText strName;
        // A plug-in for which DownloadPlugin returns 0 doesn't keep the next selected one from
        // being tried.
        list.GetText(nIndex, strName);
        (void)pUpdater->DownloadPlugin(strName);
    }
    return 1;
}

// Relies on running after InitDialog, whose loop has ended by then. The text shown tells that the
// loop is over, not that each plug-in arrived.
void CDownloadStatus::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    m_stRunning.ShowWindow(SW_HIDE);
    m_stDone.ShowWindow(SW_SHOW);
}
