// CPluginUpdater: the object itself, its log and status, and the choice of
// the download site (Update). The downloads are in PluginDownload.cpp.
#include "PluginUpdater.h"

#include "FtpSiteList.h"
#include "Kel075Ids.h"
#include "PluginException.h"
#include "PluginList.h"
#include "TimeStamp.h"

#include "KELCPNT/Interfaces.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/OArcappl.h"
#include "win/DataProtection.h"
#include "win/Ftp.h"
#include "win/Path.h"
#include "win/User.h"
#include "win/VersionInfo.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace
{
constexpr const char* SiteListFile = "ftp2.ini";
constexpr const char* PluginListFile = "Plugins.ini";
constexpr const char* HostProgram = "KEL.exe";
constexpr int MaxAttempts = 10;
constexpr unsigned RetryPauseMs = 500;
constexpr int MaxCachedAgeDays = 30;

// A password as stored: its protected form when it opens under this user's
// key, else as read.
CText Unprotected(const CText& strStored)
{
    std::string strPlain;
    return dataprotection::Unprotect(strStored.str(), strPlain) ? CText(strPlain) : strStored;
}
} // namespace

namespace
{
// Guards s_fnDefaultPause, which the constructor copies and SetDefaultPause replaces. Each updater
// keeps its own copy, so a later SetDefaultPause leaves existing updaters as they are.
std::mutex s_mutexPause;
std::function<void(unsigned)> s_fnDefaultPause;
} // namespace

CPluginUpdater::CPluginUpdater()
{
    std::lock_guard<std::mutex> lock(s_mutexPause);
    m_fnPause = s_fnDefaultPause;
}

void CPluginUpdater::SetDefaultPause(std::function<void(unsigned)> fnPause)
{
    std::lock_guard<std::mutex> lock(s_mutexPause);
    s_fnDefaultPause = std::move(fnPause);
}

CPluginUpdater::~CPluginUpdater()
{
    // The order matters. Left to themselves, the members would go in reverse order of declaration,
    // m_pSession before m_pConnection; closing here ends the connection before the session it was
    // opened from.
    CloseConnection();
    CloseSession();
}

CPluginList* CPluginUpdater::GetPluginList() { return m_pPluginList.get(); }

void CPluginUpdater::SetProgress(IProgress* pProgress) { m_pProgress = pProgress; }

CText CPluginUpdater::LocalPluginsFolder() { return CText(CPath::MapPath(".\\PLUGINS")); }

CText CPluginUpdater::LocalApplier() { return CText(CPath::MapPath((std::string(".\\") + ApplierName).c_str())); }

void CPluginUpdater::CloseConnection()
{
    // The finder is built on a raw pointer to the connection, so it has to go first.
    m_pFinder.reset();
    if (m_pConnection)
        m_pConnection->Close();
    m_pConnection.reset();
}

void CPluginUpdater::CloseSession()
{
    if (m_pSession)
        m_pSession->Close();
    m_pSession.reset();
}

void CPluginUpdater::ProgressCaption(const CText& strText)
{
    if (m_pProgress)
        m_pProgress->SetCaption(strText, 0);
}

bool CPluginUpdater::IsAborting() const
{
    // The program asked to end by the system stops the update as Cancel
    // does: nobody waits for a download then.
    return (m_pAbort && m_pAbort->IsAborting()) || IsUserSessionEnded();
}

void CPluginUpdater::NoteCancelled()
{
    // One stop can be noticed at several places, in Retry as well as in Update; the flag keeps it
    // to a single log entry.
    if (m_bCancelLogged)
        return;
    m_bCancelLogged = true;
    AddLogEntry(CText(IDS_CANCELLED, true));
}

void CPluginUpdater::AddLogEntry(const CText& strEntry, bool bTimeStamp)
{
    if (!m_strUpdateLog.IsEmpty())
        m_strUpdateLog += "\r\n";
    if (bTimeStamp)
        m_strUpdateLog += PluginTimeStamp() + " ";
    m_strUpdateLog += strEntry;
}

CText CPluginUpdater::ErrorCodeText()
{
    // This is the error of the latest failed call, so ErrorCodeText must be called before another
    // internet call can replace it.
    const DWORD dwError = InternetGetLastError();
    CText strText = CText(IDS_ERROR_CODE, true) + ": ";
    strText += std::to_string(dwError);
    if (dwError == InternetExtendedError)
        strText += CText(" - ") + InternetGetLastResponseInfo(1024);
    return strText;
}

// Gives fnAttempt a fresh, empty strBody each time. When all attempts fail, the log gets nine
// entries ending in the retrying text and a tenth ending in the aborting text, with nine pauses
// between them, 4.5 seconds in all at 500 ms. Exceptions are not caught here, so fnAttempt has to
// turn an expected failure into false itself. False also means stopped; the caller tells the two
// apart with IsAborting.
bool CPluginUpdater::Retry(const std::function<bool(CText& strBody)>& fnAttempt)
{
    for (int nAttempt = 1; nAttempt <= MaxAttempts; ++nAttempt)
    {
        CText strBody;
        if (fnAttempt(strBody))
            return true;
        // Stopped: no further try, and the transfer the stop cut short is no
        // failure of the site's.
        if (IsAborting())
        {
            NoteCancelled();
            return false;
        }
        const bool bLast = nAttempt == MaxAttempts;
        AddLogEntry(strBody + " (" + CText(bLast ? IDS_ABORTING : IDS_RETRYING, true) + ")");
        if (bLast)
            break;
        if (m_fnPause)
            m_fnPause(RetryPauseMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(RetryPauseMs));
    }
    return false;
}

void CPluginUpdater::ReadVersionInfo(const char* pszFile, CText& strProductVersion, CText& strSpecialBuild)
{
    // Read works on copies, so the caller's strings keep their former values when it fails.
    std::string strProduct = strProductVersion.str();
    std::string strSpecial = strSpecialBuild.str();
    if (!versioninfo::Read(pszFile, strProduct, strSpecial))
        return;
    strProductVersion = strProduct;
    strSpecialBuild = strSpecial;
}

// Needs m_pSession to be set. A CInternetException becomes null, so one unreachable site does not
// end the update and Update can go on to the next; other exceptions pass through.
CFtpConnection* CPluginUpdater::Connect(CFtpSite* pSite)
{
    try
    {
        return m_pSession->GetFtpConnection(pSite->m_strServer, pSite->m_strUserName,
                                            pSite->m_strPassword.IsEmpty() ? nullptr : pSite->m_strPassword.c_str(),
                                            static_cast<unsigned>(pSite->m_nPort), false);
    }
    catch (const CInternetException& ex)
    {
        char sz[1024];
        (void)ex.GetErrorMessage(sz, sizeof sz);
        return nullptr;
    }
}

bool CPluginUpdater::ReadPluginList()
{
    std::unique_ptr<CInternetFile> pFile(m_pConnection->OpenFile(PluginListFile));
    if (!pFile)
        return false;
    // The constructor reads the list from the file, so Close must come after it. The new list
    // replaces the one held before.
    m_pPluginList = std::make_unique<CPluginList>(pFile.get());
    pFile->Close();
    // Names from the server become folder names here: only build numbers.
    for (const CText& strName : m_pPluginList->GetRejected())
    {
        // The shown name is cut to 64 characters and its control characters become '?', so a CR LF
        // inside a name cannot pass for the start of another log entry. The cast is needed where
        // char is signed: bytes from 0x80 up would count as negative and be replaced too.
        std::string strShown = strName.str().substr(0, 64);
        for (char& c : strShown)
            if (static_cast<unsigned char>(c) < 0x20)
                c = '?';
        AddLogEntry(CText(IDS_NAME_REJECTED, true) + ": \"" + strShown + "\"");
    }
    MarkPresentPlugins();
    return true;
}

void CPluginUpdater::CacheSite(const CFtpSite& site)
{
    std::string strProtected;
    // An empty password needs no protection and is stored empty. If Protect fails, the site is not
    // cached at all, so the password is not stored in plain form; the update itself goes on.
    if (!site.m_strPassword.IsEmpty() && !dataprotection::Protect(site.m_strPassword.str(), strProtected))
    {
        AddLogEntry(CText(IDS_NOT_CACHED_PROTECT, true));
        return;
    }
    const CText strCached = site.Format(CText(strProtected));
    COArcappl appl;
    appl.MustUse(1, 1);
    // A text that does not fit is not cached: cut, it would name another
    // site or password.
    if (strCached.GetLength() > appl.GetFieldLength("FTPSITECHE"))
    {
        appl.Close();
        AddLogEntry(CText(IDS_NOT_CACHED_WIDTH, true));
        return;
    }
    // The transaction spans both the append of a first record, when the table has none, and the
    // writing of its fields.
    CDBTransaction tx("cache the download site");
    if (!appl.GoTop())
        (void)appl.AppendBlank();
    if (appl.OpenLogFile("OArcAppl.D"))
    {
        if (appl.Lock(1, -1))
        {
            // Date and site belong together, as Update judges the site by this date: an old date
            // would make it pass over a new site, and a new date would prolong the use of an old
            // one.
            appl.Replace("FTPLASTIME", CDate::GetSysDate());
            appl.Replace("FTPSITECHE", strCached);
            appl.ReplaceRecord();
            appl.Unlock(-1);
        }
        appl.CloseLogFile();
    }
    tx.Commit();
    appl.Close();
}

// Tries the cached site first and the reference site's list only if that gives no connection. Both
// ways share one rule: m_pConnection stays set only if the site's plug-in list was read. On
// success the connection, the list and the finder are ready for the downloads; on a stop or one of
// the exceptions thrown here, the session is closed again.
void CPluginUpdater::Update()
{
    // The cached site (step 6).
    const CDate today = CDate::GetSysDate();
    CDate lastFound;
    CText strCached;
    {
        COArcappl appl;
        appl.MustUse(1, 1);
        if (appl.GoTop())
        {
            lastFound = appl.GetDate("FTPLASTIME");
            strCached = appl.GetString("FTPSITECHE", 1);
        }
        appl.Close();
    }
    // The age must be 0 to 30 days: a site stored on 1 March is used up to 31 March. An empty
    // date, or one in the future after the clock was set back, passes over the cache.
    const bool bCachedCurrent = !lastFound.IsEmpty() && CDate::DaysBetween(lastFound, today) >= 0 &&
                                CDate::DaysBetween(lastFound, today) <= MaxCachedAgeDays;

    if (IsAborting())
    {
        NoteCancelled();
        return;
    }
    // 1. The internet handle; its transfers stop at Cancel too.
    m_pSession = std::make_unique<CInternetSession>();
    // The check captures this, which holds because the updater owns the session and closes it in
    // its destructor.
    m_pSession->SetStopCheck([this] { return IsAborting(); });
    // 2.
    ProgressCaption(CText(IDS_CONNECTING, true));
    // 4 and 5: the host's version gives the plug-in root and the host build.
    CText strVersion;
    ReadVersionInfo(HostProgram, strVersion, m_strHostSpecialBuild);
    // The first two parts of the version name the folder and the rest is the build. Version
    // "7.50.12" with special build "A" becomes "7", "50" and "12", which gives the root
    // "\KEL\A\750\PLUGINS" and the build "12", then padded.
    strVersion.MakeStrTran(".", "\r\n");
    const std::string& str = strVersion.str();
    const size_t nFirstEnd = str.find("\r\n");
    const std::string strFirst = str.substr(0, nFirstEnd);
    std::string strSecond;
    std::string strRest;
    if (nFirstEnd != std::string::npos)
    {
        const size_t nSecondEnd = str.find("\r\n", nFirstEnd + 2);
        // The 2 skips the CR LF. In the example the breaks are at 1 and 5, so the second part is 5
        // - 1 - 2 = 2 characters from position 3, and the rest starts at 7.
        strSecond = str.substr(nFirstEnd + 2, nSecondEnd == std::string::npos ? std::string::npos : nSecondEnd - nFirstEnd - 2);
        if (nSecondEnd != std::string::npos)
            strRest = str.substr(nSecondEnd + 2);
    }
    m_strPluginRoot = CText("\\KEL\\") + m_strHostSpecialBuild + "\\" + strFirst + strSecond + "\\" + "Plugins";
    m_strPluginRoot.MakeUpper();
    m_strRemoteFolder = m_strPluginRoot;
    m_strHostBuild = strRest;
    m_strHostBuild.MakePad(3, '0');

    // 6. The cached site, while it is at most 30 days old.
    if (bCachedCurrent)
    {
        CFtpSiteList cached(strCached);
        // Only the first entry of the cached text is tried; if there is none, step 7 takes over.
        if (CFtpSite* pSite = cached.First())
        {
            SetStatus(CText(IDS_ST_CACHED_CONNECT, true) + pSite->m_strServer);
            pSite->m_strPassword = Unprotected(pSite->m_strPassword);
            m_pConnection.reset(Connect(pSite));
            if (m_pConnection)
            {
                SetStatus(CText(IDS_ST_CACHED_FOLDER, true) + m_strPluginRoot);
                bool bRead = false;
                if (m_pConnection->SetCurrentDirectory(m_strPluginRoot))
                {
                    SetStatus(CText(IDS_ST_OPEN_INI, true) + PluginListFile);
                    // Success here does not go through CacheSite, so the stored date is not
                    // renewed: once it is over 30 days old, the reference site is asked again even
                    // if this site served every update.
                    bRead = ReadPluginList();
                }
                // Step 7 runs only without a connection, so one that gave no list must be closed
                // here.
                if (!bRead)
                    CloseConnection();
            }
        }
    }

    // 7. The reference site and the download sites it names.
    if (!m_pConnection)
    {
        CFtpSite reference;
        // A server of blanks is no server: it fails as the empty one does.
        reference.m_strServer = CText(CQorControl::m_sParams.GetText("PluginRefServer")).AllTrim();
        reference.m_nPort = CQorControl::m_sParams.GetText("PluginRefPort").AsInt();
        reference.m_strUserName = CQorControl::m_sParams.GetText("PluginRefUser");
        reference.m_strPassword = Unprotected(CQorControl::m_sParams.GetText("PluginRefPassword"));
        SetStatus(CText(IDS_ST_REF_CONNECT, true) + reference.m_strServer);
        std::unique_ptr<CFtpConnection> pReference;
        try
        {
            pReference.reset(m_pSession->GetFtpConnection(
                reference.m_strServer, reference.m_strUserName,
                reference.m_strPassword.IsEmpty() ? nullptr : reference.m_strPassword.c_str(),
                static_cast<unsigned>(reference.m_nPort), true));
        }
        catch (...)
        {
            // Unlike a download site, a reference site that cannot be reached ends the update with
            // its own exception. If the update was stopped meanwhile, the failure counts as the
            // cancel instead.
            CloseSession();
            if (!IsAborting())
                throw;
            NoteCancelled();
            return;
        }
        SetStatus(CText(IDS_ST_REF_OPEN, true));
        std::unique_ptr<CInternetFile> pFile;
        // OpenFile can fail by throwing or by returning null; both become false with a log text,
        // so that Retry tries again. pFile lives outside the lambda and so keeps the opened file
        // after Retry returns.
        const bool bOpened = Retry([&](CText& strBody) {
            try
            {
                pFile.reset(pReference->OpenFile(SiteListFile));
            }
            catch (const CInternetException& ex)
            {
                char sz[256] = {};
                (void)ex.GetErrorMessage(sz, sizeof sz);
                strBody = CText(IDS_ERROR_DOWNLOADING, true) + " (" + SiteListFile + ") \n" + sz;
                return false;
            }
            if (pFile)
                return true;
            strBody = CText(IDS_ERROR_DOWNLOADING, true) + " (" + SiteListFile + ") " + ErrorCodeText();
            return false;
        });
        if (!bOpened)
        {
            // The connection is released before the session it came from.
            pReference.reset();
            CloseSession();
            // After a stop Retry has already logged the cancel, so there is no exception to throw.
            if (IsAborting())
                return;
            throw new CPluginException(1);
        }
        // The site list is read in full here, so the file and the reference connection can be
        // closed before the first download site is tried.
        CFtpSiteList sites(pFile.get());
        pFile->Close();
        pFile.reset();
        pReference->Close();
        pReference.reset();
        if (sites.GetCount() == 0)
        {
            CloseSession();
            throw new CPluginException(2);
        }
        // Ends at the first site whose plug-in list was read, as each failing pass leaves
        // m_pConnection null. A stop is looked for before each further site.
        for (CFtpSite* pSite = sites.First(); pSite && !m_pConnection && !IsAborting(); pSite = sites.Next())
        {
            SetStatus(CText(IDS_ST_SITE_CONNECT, true) + pSite->m_strServer);
            m_pConnection.reset(Connect(pSite));
            if (!m_pConnection)
                continue;
            SetStatus(CText(IDS_ST_SITE_FOLDER, true) + m_strPluginRoot);
            bool bRead = false;
            if (m_pConnection->SetCurrentDirectory(m_strPluginRoot))
            {
                SetStatus(CText(IDS_ST_SITE_OPEN, true) + PluginListFile);
                bRead = ReadPluginList();
            }
            // Cached only after the list was read, so that a site which connects but lacks the
            // folder or the list is not stored.
            if (bRead)
                CacheSite(*pSite);
            else
                CloseConnection();
        }
    }

    // 8.
    if (!m_pConnection && IsAborting())
    {
        NoteCancelled();
        CloseSession();
        return;
    }
    if (m_pConnection && m_pPluginList)
    {
        m_pFinder = std::make_unique<CFtpFileFind>(m_pConnection.get());
        return;
    }
    if (m_pConnection)
    {
        CloseConnection();
        CloseSession();
        throw new CPluginException(4);
    }
    CloseSession();
    throw new CPluginException(3);
}
