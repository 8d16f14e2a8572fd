// CPluginUpdater: the downloads into .\PLUGINS\, the markers, and the
// refresh of the local applier.
//
// Names from the server become local paths: a plug-in name is a build
// number (the list refuses any other), and a listing entry must be a plain
// name, so nothing is ever written outside .\PLUGINS\. Every file arrives
// with its signature (the name plus ".p7s") and must pass the signature
// check, whatever kind of file it is, as the file of its path in this
// plug-in; a file that a newer plug-in installed (the applier's record) is
// not fetched; a plug-in with one file that fails is not kept.
#include "PluginUpdater.h"

#include "Kel075Ids.h"
#include "PluginException.h"
#include "PluginList.h"
#include "SignatureCheck.h"

#include "QORDB32/Progress.h"
#include "outside/applier/InstalledFiles.h"
#include "win/CodeSignature.h"
#include "win/Ftp.h"
#include "win/VersionInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr const char* SignatureSuffix = ".p7s";

// lstat doesn't follow links, so a link counts as existing even when its target is gone.
bool Exists(const std::string& strPath)
{
    struct stat st{};
    return lstat(strPath.c_str(), &st) == 0;
}

// A link to a folder is not a folder here, because lstat describes the link itself.
bool IsFolder(const std::string& strPath)
{
    struct stat st{};
    return lstat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A listing entry that names one thing inside its folder.
bool IsPlainName(const std::string& strName)
{
    if (strName.empty() || strName == "." || strName == "..")
        return false;
    // Both separators are refused, as the slash divides local paths and the backslash remote ones.
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would be refused as control bytes.
    for (char c : strName)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

// For a log entry: control bytes shown as '?', at most 128 characters.
std::string Shown(const std::string& str)
{
    std::string strOut = str.substr(0, 128);
    for (char& c : strOut)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return strOut;
}

bool EndsWithNoCase(const std::string& str, const char* pszEnd)
{
    const std::string strEnd(pszEnd);
    if (str.size() < strEnd.size())
        return false;
    // Compares the tail only: in the 9 characters of "a.dll.P7S" the match with ".p7s" starts at
    // index 5. The casts are needed because tolower is undefined for negative values other than
    // EOF.
    for (size_t i = 0; i < strEnd.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(str[str.size() - strEnd.size() + i])) !=
            std::tolower(static_cast<unsigned char>(strEnd[i])))
            return false;
    return true;
}

// The last-write time of a local file as a 64-bit file time.
std::uint64_t LocalWriteTime(const std::string& strPath)
{
    struct stat st{};
    // A time that can't be read becomes 0, so UpdateApplier takes a dated copy on the site as
    // newer.
    if (stat(strPath.c_str(), &st) != 0)
        return 0;
    // File times count steps of 100 nanoseconds, so 1500 nanoseconds add 15.
    return FileTimeFromUnix(st.st_mtim.tv_sec) + static_cast<std::uint64_t>(st.st_mtim.tv_nsec / 100);
}
} // namespace

void CPluginUpdater::MarkPresentPlugins()
{
    if (!m_pPluginList)
        return;
    const std::string strRoot = LocalPluginsFolder().str();
    // One of the two markers is enough. The flag is only set here and not cleared, so an entry
    // marked earlier stays marked even when its folder has gone.
    for (CPluginEntry* pEntry = m_pPluginList->First(); pEntry; pEntry = m_pPluginList->Next())
        for (const char* pszMarker : {DownloadMarker, AppliedMarker})
            if (Exists(strRoot + "/" + pEntry->m_strName.str() + "/" + pszMarker))
                pEntry->m_bPresent = true;
}

// Returns 1 when each plug-in due was fetched, and also when none was due. A missing connection or
// list, a cancel or a failed plug-in gives 0, while an exception from DownloadPlugin passes
// through and ends the loop.
int CPluginUpdater::DownloadPlugins()
{
    if (!m_pConnection || !m_pPluginList)
        return 0;
    SetStatus(CText(IDS_ST_PLUGINS_ROOT, true) + m_strPluginRoot);
    (void)m_pConnection->SetCurrentDirectory(m_strPluginRoot);
    SetStatus(CText(IDS_ST_LOCATING, true));
    int nResult = 1;
    const int nHostBuild = m_strHostBuild.AsInt();
    // The names first: a failed download deletes the list.
    std::vector<CText> vecDue;
    // Builds are compared as numbers: with host build 1000, plug-in 999 is left out and 1001 is
    // due. As text, "999" would rank above "1000".
    for (CPluginEntry* pEntry = m_pPluginList->First(); pEntry; pEntry = m_pPluginList->Next())
        if (!pEntry->m_bPresent && pEntry->m_strName.AsInt() > nHostBuild)
            vecDue.push_back(pEntry->m_strName);
    for (const CText& strName : vecDue)
    {
        if (IsAborting())
        {
            NoteCancelled();
            return 0;
        }
        // A plug-in that returns 0 doesn't stop the ones after it; only the overall result
        // changes.
        if (DownloadPlugin(strName) == 0)
            nResult = 0;
    }
    return nResult;
}

// Fetches one plug-in into a local folder of its own name. The marker is written after the whole
// tree has arrived, so MarkPresentPlugins doesn't take a download broken off halfway for a present
// plug-in. Returns 1 for a complete tree and 0 otherwise.
int CPluginUpdater::DownloadPlugin(const char* pszName)
{
    // After a failure that closed the connection nothing more is fetched.
    if (!m_pConnection || !m_pFinder || !m_pPluginList)
        return 0;
    const CText strName(pszName ? pszName : "");
    // The name can come from the list box as well as from DownloadPlugins. It becomes part of a
    // path that may later be deleted with all its contents, so it is checked before the first use.
    if (!CPluginList::IsPluginName(strName))
    {
        AddLogEntry(CText(IDS_NAME_REJECTED, true) + ": \"" + Shown(strName.str()) + "\"");
        return 0;
    }
    m_strCurrentPlugin = strName;
    if (m_pProgress)
        m_pProgress->SetCaption(CText(IDS_DOWNLOADING, true) + " " + strName, 0);
    // The applier is refreshed once per updater. This has to come before the directory change
    // below, because UpdateApplier leaves the connection in the remote root. If it throws, the
    // flag stays set.
    if (m_bFirstDownload)
    {
        UpdateApplier();
        m_bFirstDownload = 0;
    }
    SetStatus(CText(IDS_ST_PLUGINS_ROOT, true) + m_strPluginRoot);
    (void)m_pConnection->SetCurrentDirectory(m_strPluginRoot);
    m_strLocalFolder = LocalPluginsFolder();
    // mkdir makes one level at a time, so the common folder must exist before the plug-in's own is
    // made inside it.
    if (!IsFolder(m_strLocalFolder.str()))
        (void)mkdir(m_strLocalFolder.c_str(), 0755);

    // FindFile only starts the search, and FindNextFile steps onto the hit that IsDirectory then
    // describes. The comma drops the result of that step, since it is false when the hit is also
    // the last one.
    const bool bFound = m_pFinder->FindFile(strName) && (m_pFinder->FindNextFile(), m_pFinder->IsDirectory());
    m_pFinder->Close();
    (void)m_pConnection->SetCurrentDirectory(m_strPluginRoot);
    if (!bFound)
        return 0;

    // From here on the member names the plug-in's own folder. DownloadDirectory relies on this
    // when it works out a file's path inside the plug-in.
    m_strLocalFolder = m_strLocalFolder + "/" + strName;
    if (!IsFolder(m_strLocalFolder.str()))
        (void)mkdir(m_strLocalFolder.c_str(), 0755);
    m_strRemoteFolder = m_strPluginRoot + "\\" + strName;
    const CText strLocal = m_strLocalFolder;
    int nResult = 0;
    try
    {
        // A cancel, a refused name or a failed file gives -1, and everything fetched for this
        // plug-in is then removed.
        if (DownloadDirectory(m_strRemoteFolder, strLocal, 1) == 1)
        {
            (void)WriteDownloadMarker(strLocal, strName);
            nResult = 1;
        }
        else
            (void)RemoveDirectoryTree(strLocal);
    }
    catch (...)
    {
        (void)RemoveDirectoryTree(strLocal);
        // Everything that was deleted is forgotten, so a later call finds
        // no connection and returns at once.
        CloseConnection();
        CloseSession();
        m_pPluginList.reset();
        m_strRemoteFolder = m_strPluginRoot;
        // Rethrowing passes on the same exception, pointer or object, so handlers such as those in
        // C751Component::Run still tell the two apart.
        throw;
    }
    m_strRemoteFolder = m_strPluginRoot;
    return nResult;
}

// Lists one remote folder in full, then fetches its entries and calls itself for subfolders.
// Returns 1 when everything at this level and below arrived and passed its check, and -1
// otherwise. An error while stepping through the listing is thrown instead.
int CPluginUpdater::DownloadDirectory(const CText& strRemote, const CText& strLocal, int)
{
    int nResult = 1;
    SetStatus(CText(IDS_DOWNLOADING, true) + " " + m_strCurrentPlugin + " - " + strLocal);
    const CText strCaption = CText(IDS_DOWNLOADING, true) + " " + m_strCurrentPlugin + "\n" + strLocal;
    if (m_pProgress)
        m_pProgress->SetCaption(strCaption, 0);

    // The listing, under the retry rule. A listing that arrived and holds
    // nothing is an empty folder.
    bool bEmpty = false;
    const bool bListed = Retry([&](CText& strBody) {
        if (m_pFinder->FindFile(strRemote + "\\*.*"))
            return true;
        if (InternetGetLastError() == InternetNoMoreFiles)
        {
            bEmpty = true;
            return true;
        }
        strBody = CText(IDS_ERROR_FINDING, true) + " " + strRemote + " - ";
        // An extended error means that the server sent a reply text, which then takes the place of
        // the general message.
        if (InternetGetLastError() == InternetExtendedError)
            strBody += InternetGetLastResponseInfo(255);
        else
            strBody += CText(IDS_FIND_ERROR, true);
        return false;
    });
    if (!bListed)
        return -1;

    struct SItem
    {
        std::string strName;
        bool bFolder;
    };
    std::vector<SItem> vecItems;
    // Lets a file's signature be looked up in the listing, so a missing one fails at once and
    // costs no retries.
    std::set<std::string> setNames;
    bool bMore = !bEmpty;
    while (bMore)
    {
        // False comes together with the last entry, which must still be used: three entries give
        // true, true, false. Only an error other than the end of the listing is thrown.
        bMore = m_pFinder->FindNextFile();
        if (!bMore && InternetGetLastError() != InternetNoMoreFiles)
            throw new CPluginException(CText(IDS_FIND_NEXT_FAILED, true) + std::to_string(InternetGetLastError()));
        if (m_pFinder->IsDots())
            continue;
        vecItems.push_back({m_pFinder->GetFileName(), m_pFinder->IsDirectory()});
        setNames.insert(vecItems.back().strName);
    }
    // The recursive calls below start new searches on this same finder, so this one has to be
    // finished first.
    m_pFinder->Close();

    if (m_pProgress)
        m_pProgress->SetRange(static_cast<long>(vecItems.size()), 0);
    CSignatureCheck check;
    // Maps a path inside a plug-in to the build that installed the file.
    const std::map<std::string, std::string> mapInstalled = installedfiles::Read(versioninfo::GetProgramFolder());
    // The first failure ends the loop, as one bad entry already costs the whole plug-in.
    for (size_t nIndex = 0; nIndex < vecItems.size() && nResult != -1; ++nIndex)
    {
        const SItem& item = vecItems[nIndex];
        if (IsAborting())
        {
            NoteCancelled();
            return -1;
        }
        // The check stands before the name is joined to a path. A refused name fails the plug-in
        // and is not just skipped.
        if (!IsPlainName(item.strName))
        {
            AddLogEntry(CText(IDS_ENTRY_REJECTED, true) + " (" + m_strCurrentPlugin + ") \"" + Shown(item.strName) +
                        "\"");
            nResult = -1;
            break;
        }
        const CText strLocalPath = strLocal + "/" + item.strName;
        const CText strRemotePath = strRemote + "\\" + item.strName;
        if (item.bFolder)
        {
            (void)mkdir(strLocalPath.c_str(), 0755);
            if (DownloadDirectory(strRemotePath, strLocalPath, 1) == -1)
                nResult = -1;
            // The recursive call has put its own caption and range on the shared progress display.
            // This level's values are restored with the nIndex steps already done, and the common
            // step below then counts the folder itself.
            if (m_pProgress)
            {
                m_pProgress->SetCaption(strCaption, 0);
                m_pProgress->SetRange(static_cast<long>(vecItems.size()), 0);
                m_pProgress->Step(static_cast<long>(nIndex), 0);
            }
        }
        else if (!EndsWithNoCase(item.strName, SignatureSuffix))
        {
            // Signatures get no transfer as entries of their own but come along with their file,
            // so one without a matching file is not fetched.
            if (m_pProgress)
                m_pProgress->SetCaption(CText(IDS_DOWNLOADING, true) + " " + m_strCurrentPlugin + "\n" + strLocalPath, 0);
            // The inner function is a single attempt: true ends the matter, and false leaves the
            // reason in strBody for Retry. The file and its signature both go through this path.
            auto fetch = [&](const std::string& strName) {
                return Retry([&](CText& strBody) {
                    if (m_pConnection->GetFile(strRemote + "\\" + strName, strLocal + "/" + strName, true))
                        return true;
                    strBody = CText(IDS_ERROR_DOWNLOADING, true) + " (" + m_strCurrentPlugin + ") " + Shown(strName) +
                              " " + ErrorCodeText();
                    return false;
                });
            };
            const std::string strSignature = item.strName + SignatureSuffix;
            // The file's path inside the plug-in, as its signature and the
            // record of installed files name it.
            const std::string strPrefix = m_strLocalFolder.str() + "/";
            // With the plug-in folder "P/1200", the file "P/1200/sub/a.bin" loses the 7 characters
            // of "P/1200/" and becomes "sub/a.bin".
            const std::string strInPlugin = strLocalPath.str().compare(0, strPrefix.size(), strPrefix) == 0
                                                ? strLocalPath.str().substr(strPrefix.size())
                                                : std::string();
            const auto itInstalled = mapInstalled.find(strInPlugin);
            // A file installed by build 1300 stops plug-in 1200, while an equal or lower installed
            // build lets the fetch go ahead.
            if (itInstalled != mapInstalled.end() &&
                installedfiles::CompareBuilds(itInstalled->second, m_strCurrentPlugin.str()) > 0)
            {
                AddLogEntry(CText(IDS_ERROR_DOWNLOADING, true) + " (" + m_strCurrentPlugin + ") " +
                                Shown(item.strName) + " " + CText(IDS_OLDER_THAN_INSTALLED, true) + " " +
                                itInstalled->second,
                            false);
                nResult = -1;
            }
            else if (!fetch(item.strName))
                nResult = -1;
            else
            {
                // The signature must be the maker's for this file of this
                // plug-in: its path inside the plug-in and the plug-in's
                // build number.
                CText strSigner;
                // The order matters, because both files must be on disk before VerifyFile can
                // compare them. The lookup is exact: "a.bin" needs "a.bin.p7s" in the listing, and
                // "a.bin.P7S" doesn't match, although the suffix test above ignores case.
                const bool bSigned = setNames.count(strSignature) != 0 && fetch(strSignature) &&
                                     check.VerifyFile(strLocalPath, strInPlugin.c_str(), m_strCurrentPlugin, strSigner);
                if (!bSigned)
                {
                    AddLogEntry(CText(IDS_ERROR_DOWNLOADING, true) + " (" + m_strCurrentPlugin + ") " +
                                    Shown(item.strName) + " " + CText(IDS_SIGNATURE_FAILED, true),
                                false);
                    nResult = -1;
                }
            }
        }
        // Signatures are counted too, so the steps add up to the range taken from the listing.
        if (m_pProgress)
            m_pProgress->Step(1, 0);
    }
    return nResult;
}

int CPluginUpdater::WriteDownloadMarker(const CText& strLocal, const char* pszName)
{
    const std::string strPath = strLocal.str() + "/" + DownloadMarker;
    // O_EXCL makes the call fail when a marker is already there, so an existing one is kept and
    // the result is 0.
    const int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    // For a plug-in that is not in the list the marker stays empty and the result is 0.
    // MarkPresentPlugins accepts such a marker too, as it looks only at whether the file exists.
    CPluginEntry* pEntry = m_pPluginList ? m_pPluginList->Find(pszName) : nullptr;
    bool bWritten = false;
    if (pEntry)
    {
        // Name 1200 with flag X is written as PLUGIN = 1200{FLAG = "X"}.
        const std::string strText =
            std::string("PLUGIN = ") + (pszName ? pszName : "") + "{FLAG = \"" + pEntry->m_strFlag.str() + "\"}";
        bWritten = write(fd, strText.data(), strText.size()) == static_cast<ssize_t>(strText.size());
    }
    close(fd);
    return bWritten ? 1 : 0;
}

// Deletes a folder with everything in it and carries on after a failure, so as much as possible
// goes. The entries are collected first, because deleting during the iteration would leave it open
// what the iterator still returns. A result of 0 means that at least one step failed.
int CPluginUpdater::RemoveDirectoryTree(const CText& strLocal)
{
    int nResult = 1;
    std::error_code ec;
    std::vector<fs::path> vecEntries;
    for (const auto& entry : fs::directory_iterator(strLocal.str(), ec))
        vecEntries.push_back(entry.path());
    // This test can't wait, because the calls below overwrite ec.
    if (ec)
        nResult = 0;
    for (const fs::path& path : vecEntries)
    {
        // symlink_status doesn't follow links, so a link to a folder is removed as a single entry
        // and the contents of its target stay.
        if (fs::is_directory(fs::symlink_status(path, ec)))
        {
            if (RemoveDirectoryTree(CText(path.string())) == 0)
                nResult = 0;
        }
        else if (!fs::remove(path, ec))
            nResult = 0;
    }
    // A folder can be removed only when empty, so it comes last. If it didn't exist, remove
    // returns false and the result is 0.
    if (!fs::remove(strLocal.str(), ec))
        nResult = 0;
    return nResult;
}

// Fetches the applier from the remote root when the local one is missing or older, then checks the
// one in place. The connection is left in the root directory, so the caller has to set its own
// again.
void CPluginUpdater::UpdateApplier()
{
    const std::string strLocal = LocalApplier().str();
    const std::string strRemote = std::string("\\") + ApplierName;
    SetStatus(CText(IDS_ST_ROOT, true));
    (void)m_pConnection->SetCurrentDirectory("\\");
    bool bFetch = false;
    if (m_pFinder->FindFile(strRemote.c_str()))
    {
        m_pFinder->FindNextFile();
        if (!Exists(strLocal))
        {
            SetStatus(CText(IDS_ST_APPLIER_NEW, true));
            bFetch = true;
        }
        else if (m_pFinder->GetLastWriteTime() > LocalWriteTime(strLocal))
        {
            SetStatus(CText(IDS_ST_APPLIER_NEWER, true));
            bFetch = true;
        }
    }
    // The finder is released on both paths, hit or no hit, because DownloadPlugin uses it next.
    m_pFinder->Close();
    CSignatureCheck check;
    CText strSigner;
    if (bFetch)
    {
        // The new copy and its signature arrive beside the local applier and
        // take its place only once they pass: a bad copy on the site never
        // removes a good one here.
        const std::string strNew = strLocal + ".new";
        // Unlike the helper in DownloadDirectory, this one takes a separate target name, as the
        // copy is stored under ".new" first.
        auto fetch = [&](const std::string& strFrom, const std::string& strTo) {
            return Retry([&](CText& strBody) {
                if (m_pConnection->GetFile(strFrom.c_str(), strTo.c_str(), false))
                    return true;
                strBody = CText(IDS_ERROR_DOWNLOADING, true) + " (" + strFrom + ") " + ErrorCodeText();
                return false;
            });
        };
        // A step runs only when the one before it succeeded. The two deletions after the block
        // clear what a failed step left behind, and find nothing once both renames have worked.
        if (fetch(strRemote, strNew) && fetch(strRemote + SignatureSuffix, codesignature::SignatureOf(strNew)) &&
            check.VerifyFile(strNew.c_str(), ApplierName, "", strSigner))
        {
            // A program: the fetched copy becomes runnable.
            (void)chmod(strNew.c_str(), 0755);
            (void)rename(codesignature::SignatureOf(strNew).c_str(), codesignature::SignatureOf(strLocal).c_str());
            (void)rename(strNew.c_str(), strLocal.c_str());
        }
        (void)unlink(strNew.c_str());
        (void)unlink(codesignature::SignatureOf(strNew).c_str());
    }
    // This check runs even when nothing was fetched. A local applier that fails it is deleted with
    // its signature, and a later updater then finds none and fetches the site's copy again.
    if (!check.VerifyFile(strLocal.c_str(), ApplierName, "", strSigner))
    {
        (void)unlink(strLocal.c_str());
        (void)unlink(codesignature::SignatureOf(strLocal).c_str());
    }
}
