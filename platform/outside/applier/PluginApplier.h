// The plug-in applier (the outside program KELPlgin.exe, started as
// "KELPlgin.exe /PROCESS <id>"): waits until the host process has ended,
// then applies every plug-in folder of <home>/PLUGINS that holds
// "APPLIED.FTP" and no "APPLIED.OK". A plug-in is applied only when every
// one of its files passes the signature check again (its ".p7s" names the
// maker's signer and verifies up to the maker's CA certificates, both from
// the library's settings, over the file headed by its path inside the
// plug-in and the plug-in's build number, its folder's name, so that a
// signed file renamed or moved into another plug-in fails) and none of its
// files is older than the one a newer plug-in installed or is installing,
// or, for a file of the program folder the record does not name, than the
// program's own build (InstalledFiles.h). The record of installed files
// then names its files as being installed by it, on disk before the first
// is copied; its files (without the signatures and markers) are copied,
// with their folders, into the host's program folder, where the host loads
// them at its next start; the record is made good, naming them as
// installed by it; and "APPLIED.OK" is written. A copy or a record that
// fails leaves the plug-in to be applied again next time. Plug-ins apply
// oldest first; only a plug-in named by a build number applies. A plug-in
// with a file that fails, or a symbolic link, is left as it is.
//
// The starter gives, in the environment, the maker's signer name
// (KEL_PLUGIN_SIGNER), the bundle of the maker's CA certificates
// (KEL_PLUGIN_CA_BUNDLE; without one nothing is applied) and the host's
// program folder (KEL_PROGRAM_FOLDER; else it is read from the running host
// before the wait). The library home is the folder the applier lives in.
// The program stands alone (the C++ library and OpenSSL), so it runs from
// the library home, away from the host's libraries.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

class CPluginApplier
{
public:
    static constexpr const char* ProgramFolderVariable = "KEL_PROGRAM_FOLDER";
    static constexpr const char* SignerVariable = "KEL_PLUGIN_SIGNER";
    static constexpr const char* BundleVariable = "KEL_PLUGIN_CA_BUNDLE";

    // The whole program: arguments as main gets them. Returns the exit code.
    static int Main(int argc, char** argv, std::ostream& err);

    // Waits until the process has ended (at once when it has already).
    static void WaitForExit(pid_t pid);
    // Applies the pending plug-ins of strHome into strProgramFolder; returns
    // the names of the plug-ins applied, in name order.
    static std::vector<std::string> ApplyPending(const std::string& strHome, const std::string& strProgramFolder,
                                                 const std::string& strSigner, const std::string& strBundle,
                                                 std::ostream& err);
};
