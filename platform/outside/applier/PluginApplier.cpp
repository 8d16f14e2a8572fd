#include "outside/applier/PluginApplier.h"

#include "outside/applier/InstalledFiles.h"
#include "win/CodeSignature.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace
{
constexpr const char* DownloadMarker = "APPLIED.FTP";
constexpr const char* AppliedMarker = "APPLIED.OK";
constexpr const char* SignatureSuffix = ".p7s";

bool IsMarkerOrSignature(const fs::path& path)
{
    const std::string strName = path.filename().string();
    return strName == DownloadMarker || strName == AppliedMarker ||
           (strName.size() > 4 && strName.compare(strName.size() - 4, 4, SignatureSuffix) == 0);
}

// The maker signed the file as strName (its path inside the plug-in) of
// plug-in strVersion.
bool Passes(const std::string& strFile, const std::string& strName, const std::string& strVersion,
            const std::string& strSigner, const std::string& strBundle)
{
    std::string strSignerName;
    return codesignature::GetSignerName(strFile, strSignerName) && strSignerName == strSigner &&
           codesignature::Verify(strFile, strBundle, strName, strVersion);
}

// Copies a file into place: written beside the target and synced, then
// renamed over it, so that the target is the old file or the whole new one.
// The folder is synced by the caller once every file is in.
bool CopyInto(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    const fs::path temp = to.parent_path() / ("." + to.filename().string() + ".applying");
    fs::remove(temp, ec);
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec) ||
        !installedfiles::SyncPath(temp, false))
    {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, to, ec);
    if (ec)
    {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
} // namespace

void CPluginApplier::WaitForExit(pid_t pid)
{
    if (pid <= 0)
        return;
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0)
    {
        pollfd pfd{fd, POLLIN, 0};
        while (poll(&pfd, 1, -1) < 0 && errno == EINTR)
        {
        }
        close(fd);
        return;
    }
    // A kernel without process descriptors: look again now and then.
    while (kill(pid, 0) == 0 || errno == EPERM)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

std::vector<std::string> CPluginApplier::ApplyPending(const std::string& strHome, const std::string& strProgramFolder,
                                                      const std::string& strSigner, const std::string& strBundle,
                                                      std::ostream& err)
{
    std::vector<std::string> vecApplied;
    std::error_code ec;
    std::vector<fs::path> vecFolders;
    for (const auto& entry : fs::directory_iterator(fs::path(strHome) / "PLUGINS", ec))
        if (entry.is_directory(ec) && !entry.is_symlink(ec))
            vecFolders.push_back(entry.path());
    // Build numbers by value, so that plug-ins apply oldest first.
    std::sort(vecFolders.begin(), vecFolders.end(), [](const fs::path& a, const fs::path& b) {
        const std::string strA = a.filename().string();
        const std::string strB = b.filename().string();
        if (installedfiles::IsBuild(strA) && installedfiles::IsBuild(strB))
        {
            const int nOrder = installedfiles::CompareBuilds(strA, strB);
            return nOrder != 0 ? nOrder < 0 : strA < strB;
        }
        return strA < strB;
    });
    installedfiles::SRecord record = installedfiles::ReadRecord(strProgramFolder);
    // A file of the program folder the record does not name came with the
    // program: its own build owns it.
    const std::string strProgramBuild = installedfiles::ProgramBuild(strProgramFolder);
    for (const fs::path& folder : vecFolders)
    {
        if (!fs::exists(folder / DownloadMarker, ec) || fs::exists(folder / AppliedMarker, ec))
            continue;
        const std::string strName = folder.filename().string();
        // Only a build number can be weighed against the files' owners.
        if (!installedfiles::IsBuild(strName))
        {
            err << "KELPlgin: plugin " << strName << ": the name is not a build number; not applied\n";
            continue;
        }
        std::vector<fs::path> vecFiles;
        bool bSound = true;
        for (auto it = fs::recursive_directory_iterator(folder, ec); bSound && it != fs::recursive_directory_iterator();
             it.increment(ec))
        {
            if (ec)
                break;
            if (it->is_symlink(ec))
                bSound = false;
            else if (it->is_regular_file(ec) && !IsMarkerOrSignature(it->path()))
            {
                if (Passes(it->path().string(), it->path().lexically_relative(folder).generic_string(), strName,
                           strSigner, strBundle))
                    vecFiles.push_back(it->path());
                else
                {
                    err << "KELPlgin: plugin " << strName << ": " << it->path().string()
                        << " fails the signature check; not applied\n";
                    bSound = false;
                }
            }
        }
        if (ec || !bSound)
            continue;
        // A file that a newer plug-in installed, is installing, or that came
        // with a newer program is never replaced by an older one: the
        // plug-in is left as it is.
        for (const fs::path& file : vecFiles)
        {
            const std::string strPath = file.lexically_relative(folder).generic_string();
            const auto itInstalled = record.mapInstalled.find(strPath);
            const auto itPending = record.mapPending.find(strPath);
            const std::string strOwner =
                installedfiles::Newer(itInstalled == record.mapInstalled.end() ? std::string() : itInstalled->second,
                                      itPending == record.mapPending.end() ? std::string() : itPending->second);
            if (!strOwner.empty())
            {
                if (installedfiles::CompareBuilds(strOwner, strName) > 0)
                {
                    err << "KELPlgin: plugin " << strName << ": " << strPath << " is older than the one plugin "
                        << strOwner << " installed; not applied\n";
                    bSound = false;
                    break;
                }
                continue;
            }
            const fs::file_status status = fs::symlink_status(fs::path(strProgramFolder) / strPath, ec);
            if (status.type() == fs::file_type::not_found)
                continue;
            if (strProgramBuild.empty())
            {
                err << "KELPlgin: plugin " << strName << ": " << strPath
                    << " came with the program, whose build is not known; not applied\n";
                bSound = false;
                break;
            }
            if (installedfiles::CompareBuilds(strProgramBuild, strName) > 0)
            {
                err << "KELPlgin: plugin " << strName << ": " << strPath << " is older than the one build "
                    << strProgramBuild << " of the program brought; not applied\n";
                bSound = false;
                break;
            }
        }
        if (!bSound)
            continue;
        // What is about to be installed, and by whom, is on disk before the
        // first file is replaced: a crash or a failed copy from here on
        // leaves every file of the plug-in counted as its.
        for (const fs::path& file : vecFiles)
            record.mapPending[file.lexically_relative(folder).generic_string()] = strName;
        if (!installedfiles::WriteRecord(strProgramFolder, record))
        {
            err << "KELPlgin: plugin " << strName << ": the record " << installedfiles::RecordName
                << " could not be written; not applied\n";
            // What the record on disk says is read again for the next.
            record = installedfiles::ReadRecord(strProgramFolder);
            continue;
        }
        bool bCopied = true;
        for (const fs::path& file : vecFiles)
            bCopied = bCopied && CopyInto(file, fs::path(strProgramFolder) / file.lexically_relative(folder));
        // The folders' new entries on disk before the record says so.
        for (const fs::path& file : vecFiles)
            bCopied = installedfiles::SyncPath((fs::path(strProgramFolder) / file.lexically_relative(folder)).parent_path(),
                                               true) &&
                      bCopied;
        if (!bCopied)
        {
            err << "KELPlgin: plugin " << strName << " could not be copied into " << strProgramFolder << '\n';
            continue;
        }
        for (const fs::path& file : vecFiles)
        {
            const std::string strPath = file.lexically_relative(folder).generic_string();
            record.mapInstalled[strPath] = strName;
            record.mapPending.erase(strPath);
        }
        if (!installedfiles::WriteRecord(strProgramFolder, record))
        {
            // The "+" lines on disk still count the files as this plug-in's.
            err << "KELPlgin: plugin " << strName << ": the record " << installedfiles::RecordName
                << " could not be made good; it is applied again next time\n";
            continue;
        }
        std::FILE* pMarker = std::fopen((folder / AppliedMarker).c_str(), "wx");
        if (pMarker)
            std::fclose(pMarker);
        vecApplied.push_back(strName);
    }
    return vecApplied;
}

int CPluginApplier::Main(int argc, char** argv, std::ostream& err)
{
    if (argc < 3 || std::strcmp(argv[1], "/PROCESS") != 0)
    {
        err << "KELPlgin: use KELPlgin.exe /PROCESS <process id>\n";
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::atol(argv[2]));
    std::string strProgramFolder;
    if (const char* psz = std::getenv(ProgramFolderVariable); psz && *psz)
        strProgramFolder = psz;
    else
    {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
        if (!ec)
            strProgramFolder = exe.parent_path().string();
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (strProgramFolder.empty() || ec)
    {
        err << "KELPlgin: the host's program folder is not known\n";
        return 1;
    }
    const char* pszSigner = std::getenv(SignerVariable);
    const char* pszBundle = std::getenv(BundleVariable);
    WaitForExit(pid);
    (void)ApplyPending(self.parent_path().string(), strProgramFolder, pszSigner ? pszSigner : "",
                       pszBundle ? pszBundle : "", err);
    return 0;
}
