// CPluginUpdater: one plug-in update. Update chooses a download site (the
// cached one while it is at most 30 days old, else the sites named by the
// reference site, in ranking order) and reads its plug-in list; the
// download operations then copy plug-ins into .\PLUGINS\ of the library
// home, one folder per plug-in, marking each complete copy with
// "APPLIED.FTP". Every downloaded file comes with its detached signature
// and passes the signature check as that file of that plug-in (its path
// there and the plug-in's build number), and replaces no file that a newer
// plug-in installed, or the plug-in is not kept.
//
// The update log collects time-stamped entries (separated by CR LF) of
// failed transfers; the status text names the step in progress, for the
// error entry of a failed update. Neither ever holds a password.
//
// FTP calls block the calling thread. One thread at a time.
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"

#include <functional>
#include <memory>

class CFtpConnection;
class CFtpFileFind;
class CFtpSite;
class CInternetSession;
class CPluginList;
class IAbortable;
class IProgress;

class CPluginUpdater : public CObject
{
public:
    CPluginUpdater();
    ~CPluginUpdater() override;
    CPluginUpdater(const CPluginUpdater&) = delete;
    CPluginUpdater& operator=(const CPluginUpdater&) = delete;

    virtual CPluginList* GetPluginList();
    // 1 when the plug-in was downloaded and marked, else 0 (also at once
    // when the updater holds no connection).
    virtual int DownloadPlugin(const char* pszName);
    // Every listed plug-in not present locally and above the host build; 1
    // when each attempted one was downloaded. Stops between plug-ins when
    // the abort flag is raised.
    virtual int DownloadPlugins();
    // Chooses the site and reads its plug-in list; throws CPluginException
    // (by pointer) or CInternetException. Stopped (the abort flag, or the
    // program asked to end) it returns with no connection and the cancel in
    // the log.
    virtual void Update();
    virtual void SetProgress(IProgress* pProgress);
    // Copies the remote folder strRemote into the local folder strLocal
    // (a real path); 1 when the whole tree arrived and passed, -1 otherwise.
    virtual int DownloadDirectory(const CText& strRemote, const CText& strLocal, int nUnused);
    virtual int WriteDownloadMarker(const CText& strLocal, const char* pszName);
    virtual void MarkPresentPlugins();
    // Refreshes the local applier from the site's root; a local applier
    // that fails the signature check is deleted.
    virtual void UpdateApplier();
    virtual int RemoveDirectoryTree(const CText& strLocal);
    // A connection in active mode to the site, or null.
    virtual CFtpConnection* Connect(CFtpSite* pSite);
    virtual void ReadVersionInfo(const char* pszFile, CText& strProductVersion, CText& strSpecialBuild);

    [[nodiscard]] const CText& GetUpdateLog() const { return m_strUpdateLog; }
    [[nodiscard]] const CText& GetStatus() const { return m_strStatus; }
    [[nodiscard]] const CText& GetHostBuild() const { return m_strHostBuild; }
    [[nodiscard]] const CText& GetPluginRoot() const { return m_strPluginRoot; }
    [[nodiscard]] bool IsConnected() const { return m_pConnection != nullptr; }

    // The flag whose raising stops a download between files and between
    // plug-ins, and the transfer under way (the shutdown worker's); null:
    // none. The program asked to end by the system stops it the same way.
    void SetAbort(IAbortable* pAbort) { m_pAbort = pAbort; }
    // The pause between two attempts of a transfer (500 ms); tests record it
    // instead. An empty function sleeps.
    void SetPause(std::function<void(unsigned)> fnPause) { m_fnPause = std::move(fnPause); }
    // The pause every updater made from now on starts with (tests).
    static void SetDefaultPause(std::function<void(unsigned)> fnPause);

    // The local plug-in folder .\PLUGINS (a real path, no trailing '/').
    [[nodiscard]] static CText LocalPluginsFolder();
    // The local applier (a real path in the library home).
    [[nodiscard]] static CText LocalApplier();

    static constexpr const char* ApplierName = "KELPlgin.exe";
    static constexpr const char* DownloadMarker = "APPLIED.FTP";
    static constexpr const char* AppliedMarker = "APPLIED.OK";

private:
    // The retry rule: fnAttempt up to 10 times until it succeeds; each
    // failure appends an entry whose body fnAttempt gave. False when all
    // ten failed.
    bool Retry(const std::function<bool(CText& strBody)>& fnAttempt);
    // Appends an entry (CR LF first when the log is not empty).
    void AddLogEntry(const CText& strEntry, bool bTimeStamp = true);
    // "Error code: N" and, for a refusal by the server, " - " and its reply.
    [[nodiscard]] static CText ErrorCodeText();
    void SetStatus(const CText& strStatus) { m_strStatus = strStatus; }
    void ProgressCaption(const CText& strText);
    // Reads the plug-in list of the connection's current folder; false when
    // the file could not be opened.
    bool ReadPluginList();
    // Writes FTPLASTIME (today) and FTPSITECHE together.
    void CacheSite(const CFtpSite& site);
    void CloseConnection();
    void CloseSession();
    [[nodiscard]] bool IsAborting() const;
    // Logs the cancel once.
    void NoteCancelled();

    std::unique_ptr<CFtpConnection> m_pConnection;
    std::unique_ptr<CInternetSession> m_pSession;
    std::unique_ptr<CFtpFileFind> m_pFinder;
    int m_bFirstDownload = 1;
    IProgress* m_pProgress = nullptr;
    CText m_strCurrentPlugin;
    std::unique_ptr<CPluginList> m_pPluginList;
    CText m_strHostBuild;
    CText m_strHostSpecialBuild;
    CText m_strRemoteFolder;
    CText m_strLocalFolder;
    CText m_strPluginRoot;
    CText m_strUpdateLog;
    CText m_strStatus;

    IAbortable* m_pAbort = nullptr;
    bool m_bCancelLogged = false;
    std::function<void(unsigned)> m_fnPause;
};
