/*
 * Runs the splash at start-up and turns its result into the exit code.
 */
#include "KelStartApp.h"

#include "SplashDlg.h"

BOOL CKelStartApp::InitInstance()
{
    const std::string strFolder = GetProgramFolder();
    CSplashDlg dlg(strFolder + "/kel", m_vecArgs, strFolder + "/art");
    m_nExitCode = dlg.DoModal() == IDOK ? 0 : 1;
    return FALSE;
}
