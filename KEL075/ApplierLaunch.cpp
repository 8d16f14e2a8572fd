/*
 * Checks the local applier's signature, then starts the applier with its settings in the
 * environment. The numeric result goes back to the caller, and LaunchReason turns certain failures
 * into text.
 */
#include "ApplierLaunch.h"

#include "Kel075Ids.h"
#include "PluginUpdater.h"
#include "SignatureCheck.h"

#include "QORDB32/QorControl.h"
#include "win/CodeSignature.h"
#include "win/Path.h"
#include "win/Process.h"
#include "win/VersionInfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

int LaunchApplier()
{
    const std::string strApplier = CPluginUpdater::LocalApplier().str();
    struct stat st{};
    if (lstat(strApplier.c_str(), &st) != 0)
        return 2;
    CSignatureCheck check;
    CText strSigner;
    // The check is made at each launch, because a launch can follow a run that downloaded nothing
    // and so never called UpdateApplier.
    if (!check.VerifyFile(strApplier.c_str(), CPluginUpdater::ApplierName, "", strSigner))
    {
        (void)unlink(strApplier.c_str());
        (void)unlink(codesignature::SignatureOf(strApplier).c_str());
        return 2;
    }
    // Only a configured bundle goes through MapPath; an unset one reaches the applier as empty
    // text.
    const CText strBundle = CQorControl::m_sParams.GetText("PluginCABundle");
    return process::Start(strApplier, {"/PROCESS", std::to_string(process::GetCurrentProcessId())},
                          {{"KEL_PROGRAM_FOLDER", versioninfo::GetProgramFolder()},
                           {"KEL_PLUGIN_SIGNER", CQorControl::m_sParams.GetText("PluginSigner").str()},
                           {"KEL_PLUGIN_CA_BUNDLE", strBundle.IsEmpty() ? std::string() : CPath::MapPath(strBundle)}});
}

CText LaunchReason(int nResult)
{
    switch (nResult)
    {
    case 2: return CText(IDS_LAUNCH_2, true);
    case 5: return CText(IDS_LAUNCH_5, true);
    case 8: return CText(IDS_LAUNCH_8, true);
    case 11: return CText(IDS_LAUNCH_11, true);
    case 26: return CText(IDS_LAUNCH_26, true);
    case 27: return CText(IDS_LAUNCH_27, true);
    default: return CText();
    }
}
