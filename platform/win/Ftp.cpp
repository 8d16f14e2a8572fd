// The FTP client on libcurl; see Ftp.h.
//
// libcurl (and the score of libraries it brings) is loaded the first time a
// session is made, not with the program: most runs never use FTP, and every
// library loaded at start costs each start of the program.
#include "win/Ftp.h"

#include "win/LibraryOnDemand.h"
#include "win/User.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>

namespace
{
using kelwin::BindFunction;

// The last error belongs to the calling thread: read a request's outcome on the thread that made
// it, before the next request there replaces it.
thread_local DWORD t_dwLastError = 0;
thread_local std::string t_strLastResponse;

// The timeouts are shared by all sessions. GetFtpConnection copies them into the connection it
// makes, so a change reaches only connections made afterwards.
std::atomic<long> s_nConnectSeconds{30};
std::atomic<long> s_nStallSeconds{30};

// A list file read into memory is never larger than this.
constexpr std::size_t MaxOpenedFile = 16 * 1024 * 1024;

// Replaces both values together. Leaving out strResponse clears the text of an earlier failure, so
// it cannot be read beside a newer code.
void SetLastError(DWORD dwError, const std::string& strResponse = {})
{
    t_dwLastError = dwError;
    t_strLastResponse = strResponse;
}

// The libcurl functions this client calls.
struct SCurl
{
    // The pointers are null until bound, so call through them only once strWhyNot has been found
    // empty.
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    std::string strWhyNot; // why the library could not be loaded; empty when it was
};

// libcurl, loaded and initialised once for the process (it stays loaded).
const SCurl& Curl()
{
    // A function-local static is set up once even when several threads arrive together; the others
    // wait for it. A failure is kept as well: later calls find the same strWhyNot and the load is
    // not tried again.
    static const SCurl curl = [] {
        SCurl c;
        void* hLib = kelwin::LoadLibraryOnDemand(KEL_CURL_LIBRARY, "the FTP library", c.strWhyNot);
        if (!hLib)
            return c;
        if (!BindFunction(hLib, "curl_global_init", c.global_init) ||
            !BindFunction(hLib, "curl_easy_init", c.easy_init) ||
            !BindFunction(hLib, "curl_easy_cleanup", c.easy_cleanup) ||
            !BindFunction(hLib, "curl_easy_reset", c.easy_reset) ||
            !BindFunction(hLib, "curl_easy_setopt", c.easy_setopt) ||
            !BindFunction(hLib, "curl_easy_perform", c.easy_perform) ||
            !BindFunction(hLib, "curl_easy_strerror", c.easy_strerror) ||
            !BindFunction(hLib, "curl_easy_getinfo", c.easy_getinfo))
        {
            c.strWhyNot = "the FTP library " KEL_CURL_LIBRARY " lacks a function this program calls";
            return c;
        }
        if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            c.strWhyNot = "the FTP library " KEL_CURL_LIBRARY " could not be initialised";
        return c;
    }();
    return curl;
}

// Brings the loading forward to the making of a session. A failure is only recorded here;
// GetFtpConnection reports it.
void InitialiseCurl()
{
    (void)Curl();
}

DWORD ErrorOf(CURLcode rc)
{
    // Sorts libcurl's results into the codes callers test. The InternetExtendedError group holds
    // the failures for which the server's own reply is the explanation, and Perform keeps the
    // reply text for that group alone.
    switch (rc)
    {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_CONNECT: return InternetCannotConnect;
    case CURLE_COULDNT_RESOLVE_HOST: return InternetNameNotResolved;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT: return InternetTimeout;
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_PRET_FAILED: return InternetExtendedError;
    // Comes from OnProgress answering non-zero: the user session ended or the session's stop check
    // said so.
    case CURLE_ABORTED_BY_CALLBACK: return InternetOperationCancelled;
    // A write callback that takes fewer bytes than it was given ends here: a full disk in GetFile,
    // but also a file or listing over MaxOpenedFile.
    case CURLE_WRITE_ERROR: return InternetLocalFileError;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING: return InternetConnectionAborted;
    default: return InternetInternalError;
    }
}

// Percent-encodes one segment of a URL path.
std::string EncodeSegment(const std::string& str)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string strOut;
    // The loop variable is unsigned so that bytes from 0x80 up are valid for isalnum and as table
    // indexes. A blank, 0x20, becomes "%20". A '/' would be encoded too, so the caller must split
    // the path first.
    for (unsigned char c : str)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            strOut += static_cast<char>(c);
        else
        {
            strOut += '%';
            strOut += kHex[c >> 4];
            strOut += kHex[c & 15];
        }
    }
    return strOut;
}

bool HasControlByte(const std::string& str)
{
    // FTP commands are lines ended by CR LF, so a path holding such a byte could break one command
    // into two. Callers test for this before they build a URL.
    return std::any_of(str.begin(), str.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::uint64_t FileTimeFromParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0: December 2026 is stored as 126 and 11.
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMinute;
    tm.tm_sec = nSecond;
    // timegm reads the parts as UTC whatever the machine's time zone. A result of 0 from this
    // function means that the time is not known.
    const time_t t = timegm(&tm);
    return t == static_cast<time_t>(-1) ? 0 : FileTimeFromUnix(t);
}

// "YYYYMMDDHHMMSS[.fff]" (UTC), as MLSD and MDTM give it.
std::uint64_t ParseFtpTime(const std::string& str)
{
    // The digit check comes first because stoi throws on text that is not a number. Anything after
    // the 14 digits, such as a fraction of a second, is ignored.
    if (str.size() < 14 || !std::all_of(str.begin(), str.begin() + 14, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return 0;
    auto num = [&](size_t nPos, size_t nLen) { return std::stoi(str.substr(nPos, nLen)); };
    // "20261215093200" splits into 2026, 12, 15, 9, 32 and 0.
    return FileTimeFromParts(num(0, 4), num(4, 2), num(6, 2), num(8, 2), num(10, 2), num(12, 2));
}

std::string Lower(std::string str)
{
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}

// One line of an MLSD listing: "fact=value;...; name".
bool ParseMlsdLine(const std::string& strLine, CFtpFileFind::SEntry& entry)
{
    // The first blank ends the facts, so blanks inside the name are kept. A line without a blank,
    // or with nothing after it, is refused.
    const size_t nSpace = strLine.find(' ');
    if (nSpace == std::string::npos || nSpace + 1 >= strLine.size())
        return false;
    entry = {};
    entry.strName = strLine.substr(nSpace + 1);
    std::string strFacts = strLine.substr(0, nSpace);
    size_t nPos = 0;
    // Takes the facts one by one. In "type=dir;modify=20261215093200; in" the first sets bFolder
    // and the second nWriteTime; facts with other keys are passed over, and a missing "modify"
    // leaves the time at 0 for FindFile to ask about.
    while (nPos < strFacts.size())
    {
        size_t nEnd = strFacts.find(';', nPos);
        if (nEnd == std::string::npos)
            nEnd = strFacts.size();
        const std::string strFact = strFacts.substr(nPos, nEnd - nPos);
        const size_t nEq = strFact.find('=');
        if (nEq != std::string::npos)
        {
            const std::string strKey = Lower(strFact.substr(0, nEq));
            const std::string strValue = strFact.substr(nEq + 1);
            if (strKey == "type")
            {
                const std::string strType = Lower(strValue);
                // These are the entries for the listed folder itself and its parent, which are not
                // part of its contents.
                if (strType == "cdir" || strType == "pdir")
                    return false;
                // Only "dir" makes a folder; other types, links among them, count as files.
                entry.bFolder = strType == "dir";
            }
            else if (strKey == "modify")
                entry.nWriteTime = ParseFtpTime(strValue);
        }
        nPos = nEnd + 1;
    }
    return true;
}

// One line of a LIST listing, in the Unix form ("drwxr-xr-x 2 u g 4096 Dec
// 15 09:32 name") or the DOS form ("12-15-26  09:32AM  <DIR>  name").
bool ParseListLine(const std::string& strLine, CFtpFileFind::SEntry& entry)
{
    // The time in the line is not read: nWriteTime keeps the value a fresh entry has, and FindFile
    // asks the server for it.
    entry = {};
    // Word positions are kept rather than copies, because the name has to be cut from the line
    // itself with its inner blanks intact.
    std::vector<std::pair<size_t, size_t>> vecWords; // start, end
    for (size_t i = 0; i < strLine.size();)
    {
        while (i < strLine.size() && strLine[i] == ' ')
            ++i;
        const size_t nStart = i;
        while (i < strLine.size() && strLine[i] != ' ')
            ++i;
        if (i > nStart)
            vecWords.emplace_back(nStart, i);
    }
    auto word = [&](size_t n) { return strLine.substr(vecWords[n].first, vecWords[n].second - vecWords[n].first); };
    // A leading digit marks the DOS form, since the Unix form opens with a type letter or '-'. The
    // name is the fourth word and all that follows it.
    if (vecWords.size() >= 4 && std::isdigit(static_cast<unsigned char>(strLine[0])))
    {
        entry.bFolder = word(2) == "<DIR>";
        entry.strName = strLine.substr(vecWords[3].first);
        return true;
    }
    // The Unix form has eight columns before the name. Shorter lines, such as the "total 12" some
    // servers send first, are no entries.
    if (vecWords.size() < 9)
        return false;
    const std::string strPerms = word(0);
    if (strPerms.empty() || (strPerms[0] != 'd' && strPerms[0] != '-' && strPerms[0] != 'l'))
        return false;
    entry.bFolder = strPerms[0] == 'd';
    // Runs from the start of the ninth word to the end of the line, so "my file.txt" stays whole.
    entry.strName = strLine.substr(vecWords[8].first);
    if (strPerms[0] == 'l')
    {
        // A link is listed as "name -> target"; only the part before the arrow is its name on the
        // server.
        const size_t nArrow = entry.strName.find(" -> ");
        if (nArrow != std::string::npos)
            entry.strName.resize(nArrow);
    }
    return true;
}

bool Matches(const std::string& strPattern, const std::string& strName, bool bExactCase)
{
    // These two masks stand for every name. Any other pattern is compared as a whole name, with no
    // special meaning for '*' or '?' in it.
    if (strPattern == "*" || strPattern == "*.*")
        return true;
    return bExactCase ? strPattern == strName : Lower(strPattern) == Lower(strName);
}

} // namespace

DWORD InternetGetLastError() { return t_dwLastError; }

std::string InternetGetLastResponseInfo(unsigned nMax)
{
    if (nMax == 0)
        return {};
    std::string str = t_strLastResponse;
    // nMax counts a closing zero as a C buffer would: with nMax 10 at most 9 characters come back.
    // The zero case is answered above, as nMax - 1 would wrap round.
    if (str.size() > nMax - 1)
        str.resize(nMax - 1);
    return str;
}

std::uint64_t FileTimeFromUnix(std::int64_t nSeconds)
{
    constexpr std::int64_t kEpochDifference = 11644473600LL; // 1601 to 1970, in seconds
    // The Unix time 0 gives 116444736000000000, the file time of 1 January 1970.
    return static_cast<std::uint64_t>(nSeconds + kEpochDifference) * 10000000ULL;
}

CInternetException::CInternetException(DWORD dwError, const std::string& strMessage) : m_dwError(dwError)
{
    SetWhat(strMessage);
}

unsigned CInternetFile::Read(void* pBuffer, unsigned nCount)
{
    // m_nPos never passes the size, so the subtraction cannot wrap. Near the end fewer bytes than
    // asked for are returned, and 0 once all are read.
    const std::size_t n = std::min<std::size_t>(nCount, m_strBytes.size() - m_nPos);
    std::memcpy(pBuffer, m_strBytes.data() + m_nPos, n);
    m_nPos += n;
    return static_cast<unsigned>(n);
}

// ---- the connection ----

struct CFtpConnection::SImpl
{
    // Owned. One handle serves the connection's whole life, because the logged-in connection to
    // the server lives inside it.
    CURL* pCurl = nullptr;
    std::string strBase; // "ftp://host:port"
    std::string strUser;
    std::string strPassword;
    bool bPassive = false;
    long nConnectSeconds = 30;
    long nStallSeconds = 30;
    std::function<bool()> fnStop; // the session's stop check, or empty
    // The latest reply line of the current request; FindFile also reads its code to decide whether
    // to fall back to LIST.
    std::string strLastReply;

    ~SImpl()
    {
        // Null when easy_init failed. Otherwise the cleanup also closes the connection to the
        // server.
        if (pCurl)
            Curl().easy_cleanup(pCurl);
    }

    static size_t OnHeader(char* pData, size_t nSize, size_t nCount, void* pUser)
    {
        auto* p = static_cast<SImpl*>(pUser);
        std::string strLine(pData, nSize * nCount);
        while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r'))
            strLine.pop_back();
        // Replies open with a three-digit code. Continuation lines that open otherwise are
        // skipped, and each later reply replaces the one before, so the final one remains.
        if (strLine.size() >= 3 && std::isdigit(static_cast<unsigned char>(strLine[0])))
            p->strLastReply = strLine;
        // Returning any other count would make libcurl fail the request.
        return nSize * nCount;
    }

    // libcurl asks this at least once a second while a transfer runs, also
    // while nothing arrives: non-zero stops it.
    static int OnProgress(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        const auto* p = static_cast<const SImpl*>(pUser);
        return IsUserSessionEnded() || (p->fnStop && p->fnStop()) ? 1 : 0;
    }

    // One request on the connection: the common settings, the caller's,
    // then the transfer. Sets the last error from the result.
    CURLcode Perform(const std::string& strUrl, const std::function<void(CURL*)>& fnSetUp)
    {
        // Clears the options of the previous request, which would otherwise leak into this one,
        // such as a NOBODY or a pointer to a buffer that is gone. The open connection survives a
        // reset, so there is no new login.
        Curl().easy_reset(pCurl);
        Curl().easy_setopt(pCurl, CURLOPT_URL, strUrl.c_str());
        Curl().easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "ftp");
        // Keeps libcurl from using signals for its timeouts, which a program with several threads
        // cannot have.
        Curl().easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
        if (!strUser.empty())
        {
            Curl().easy_setopt(pCurl, CURLOPT_USERNAME, strUser.c_str());
            Curl().easy_setopt(pCurl, CURLOPT_PASSWORD, strPassword.c_str());
        }
        // A null port leaves libcurl in passive mode, where the client opens the data connection.
        // "-" selects active mode: the server connects back to this machine's own address.
        if (bPassive)
            Curl().easy_setopt(pCurl, CURLOPT_FTPPORT, nullptr);
        else
            Curl().easy_setopt(pCurl, CURLOPT_FTPPORT, "-");
        // Full paths go into the commands themselves, so no request depends on the folder the
        // server is currently in.
        Curl().easy_setopt(pCurl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        // Binary transfer: the bytes arrive without line-end conversion.
        Curl().easy_setopt(pCurl, CURLOPT_TRANSFERTEXT, 0L);
        Curl().easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, nConnectSeconds);
        Curl().easy_setopt(pCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, nStallSeconds);
        // Matters in active mode, as the limit on waiting for the server to connect back; this
        // option counts in milliseconds.
        Curl().easy_setopt(pCurl, CURLOPT_ACCEPTTIMEOUT_MS, nStallSeconds * 1000L);
        // With the next line: a transfer that stays below one byte a second for nStallSeconds is
        // given up, and ErrorOf reports it as InternetTimeout.
        Curl().easy_setopt(pCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Curl().easy_setopt(pCurl, CURLOPT_LOW_SPEED_TIME, nStallSeconds);
        // libcurl calls the progress function only when NOPROGRESS is off; without this line the
        // stop check would not run.
        Curl().easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
        Curl().easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, &SImpl::OnProgress);
        Curl().easy_setopt(pCurl, CURLOPT_XFERINFODATA, this);
        Curl().easy_setopt(pCurl, CURLOPT_HEADERFUNCTION, &SImpl::OnHeader);
        Curl().easy_setopt(pCurl, CURLOPT_HEADERDATA, this);
        // Nothing goes to standard output: what a request does not collect
        // is dropped.
        Curl().easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, +[](char*, size_t nSize, size_t nCount, void*) { return nSize * nCount; });
        // Emptied before the transfer so that a failure without any reply does not show the
        // previous request's text.
        strLastReply.clear();
        // The caller's settings come after the common ones so that they can override them, as
        // SetCurrentDirectory does with the file method. Whatever they point to need only live
        // until Perform returns.
        fnSetUp(pCurl);
        const CURLcode rc = Curl().easy_perform(pCurl);
        const DWORD dwError = ErrorOf(rc);
        SetLastError(dwError, dwError == InternetExtendedError ? strLastReply : std::string());
        return rc;
    }

    // The URL of an absolute server path; bFolder adds the final '/'.
    [[nodiscard]] std::string Url(const std::string& strPath, bool bFolder) const
    {
        // An FTP URL's path is relative to the login folder; the encoded slash makes it start at
        // the server's root.
        std::string strUrl = strBase + "/%2F";
        size_t nPos = 1;
        bool bFirst = true;
        while (nPos <= strPath.size())
        {
            size_t nEnd = strPath.find('/', nPos);
            if (nEnd == std::string::npos)
                nEnd = strPath.size();
            if (nEnd > nPos)
            {
                if (!bFirst)
                    strUrl += '/';
                strUrl += EncodeSegment(strPath.substr(nPos, nEnd - nPos));
                bFirst = false;
            }
            nPos = nEnd + 1;
        }
        // The root has no segments and gets no final '/' here, which is why callers write "/%2F/"
        // themselves for it.
        if (bFolder && !bFirst)
            strUrl += '/';
        return strUrl;
    }
};

CInternetSession::CInternetSession() { InitialiseCurl(); }

CInternetSession::~CInternetSession() = default;

void CInternetSession::SetTimeouts(long nConnectSeconds, long nStallSeconds)
{
    // Reaches every session, not only this one, and leaves open connections as they are.
    s_nConnectSeconds = nConnectSeconds;
    s_nStallSeconds = nStallSeconds;
}

CFtpConnection* CInternetSession::GetFtpConnection(const char* pszServer, const char* pszUserName,
                                                   const char* pszPassword, unsigned nPort, bool bPassive)
{
    const std::string strServer = pszServer ? pszServer : "";
    // The name is placed in the URL unencoded, so characters that end or divide a URL's host part
    // are refused.
    if (strServer.empty() || HasControlByte(strServer) || strServer.find_first_of("/@?#") != std::string::npos)
    {
        SetLastError(InternetNameNotResolved);
        throw CInternetException(InternetNameNotResolved, "The server name is not valid: \"" + strServer + "\"");
    }
    // Must precede easy_init below: when the library did not load, the function pointers are null.
    if (!Curl().strWhyNot.empty())
    {
        SetLastError(InternetInternalError);
        throw CInternetException(InternetInternalError, Curl().strWhyNot);
    }
    auto pImpl = std::make_unique<CFtpConnection::SImpl>();
    pImpl->pCurl = Curl().easy_init();
    if (!pImpl->pCurl)
    {
        SetLastError(InternetInternalError);
        throw CInternetException(InternetInternalError, "The internet handle could not be made");
    }
    const bool bIpv6 = strServer.find(':') != std::string::npos;
    pImpl->strBase = "ftp://" + (bIpv6 ? "[" + strServer + "]" : strServer) + ":" + std::to_string(nPort ? nPort : 21);
    pImpl->strUser = pszUserName ? pszUserName : "";
    // Without a user name the password is dropped, and Perform then sets no credentials, which
    // leaves libcurl to its anonymous login.
    pImpl->strPassword = pImpl->strUser.empty() || !pszPassword ? "" : pszPassword;
    pImpl->bPassive = bPassive;
    pImpl->nConnectSeconds = s_nConnectSeconds;
    pImpl->nStallSeconds = s_nStallSeconds;
    pImpl->fnStop = m_fnStop;
    // Connects and logs in; the handle keeps the connection for what follows.
    const CURLcode rc = pImpl->Perform(pImpl->strBase + "/", [](CURL* p) { Curl().easy_setopt(p, CURLOPT_NOBODY, 1L); });
    if (rc != CURLE_OK)
    {
        // Perform has already set the last error, which the exception repeats. The server's reply
        // is added when there was one, as it may say why the login was refused.
        std::string strMessage = std::string("Cannot connect to ") + strServer + ": " + Curl().easy_strerror(rc);
        if (!pImpl->strLastReply.empty())
            strMessage += " (" + pImpl->strLastReply + ")";
        throw CInternetException(InternetGetLastError(), strMessage);
    }
    // Ownership passes to the caller; the exceptions above are the only way of reporting failure,
    // so null is not returned.
    return new CFtpConnection(std::move(pImpl));
}

CFtpConnection::CFtpConnection(std::unique_ptr<SImpl> pImpl) : m_pImpl(std::move(pImpl)) {}

CFtpConnection::~CFtpConnection() = default;

std::string CFtpConnection::Resolve(const char* pszPath) const
{
    std::string strPath = pszPath ? pszPath : "";
    // With the current folder "/in", "a\b.txt" becomes "/in/a/b.txt". A null or empty path gives
    // "/in/", which SetCurrentDirectory trims and FindFile lists whole.
    std::replace(strPath.begin(), strPath.end(), '\\', '/');
    if (strPath.empty() || strPath[0] != '/')
        strPath = m_strCwd + (m_strCwd.ends_with('/') ? "" : "/") + strPath;
    // Collapse repeated separators; "." and ".." are kept for the server to judge.
    std::string strOut;
    for (char c : strPath)
        if (!(c == '/' && !strOut.empty() && strOut.back() == '/'))
            strOut += c;
    return strOut;
}

bool CFtpConnection::SetCurrentDirectory(const char* pszDirectory)
{
    const std::string strPath = Resolve(pszDirectory);
    if (HasControlByte(strPath))
    {
        SetLastError(InternetInternalError);
        return false;
    }
    // The server changes into the folder (one CWD with the whole path) and
    // nothing more is asked.
    const std::string strUrl = strPath == "/" ? m_pImpl->strBase + "/%2F/" : m_pImpl->Url(strPath, true);
    // NOBODY stops after the folder change with no listing. SINGLECWD replaces the NOCWD set in
    // Perform, under which the server would not be asked to change folder.
    const CURLcode rc = m_pImpl->Perform(strUrl, [](CURL* p) {
        Curl().easy_setopt(p, CURLOPT_NOBODY, 1L);
        Curl().easy_setopt(p, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    });
    if (rc != CURLE_OK)
        return false;
    // Reached only after the server accepted the folder, so a failure keeps the old one. The final
    // '/' is cut except for the root, and Resolve then joins later relative paths to this text.
    m_strCwd = strPath.size() > 1 && strPath.ends_with('/') ? strPath.substr(0, strPath.size() - 1) : strPath;
    return true;
}

CInternetFile* CFtpConnection::OpenFile(const char* pszFile)
{
    const std::string strPath = Resolve(pszFile);
    // A path ending in '/' names a folder, for which libcurl would fetch a listing instead of a
    // file.
    if (HasControlByte(strPath) || strPath.ends_with('/'))
    {
        SetLastError(InternetInternalError);
        return nullptr;
    }
    std::string strBytes;
    auto onData = +[](char* pData, size_t nSize, size_t nCount, void* pUser) -> size_t {
        auto* p = static_cast<std::string*>(pUser);
        // Taking no bytes makes libcurl stop with a write error, so an oversized file yields null
        // rather than a cut-off text.
        if (p->size() + nSize * nCount > MaxOpenedFile)
            return 0;
        p->append(pData, nSize * nCount);
        return nSize * nCount;
    };
    const CURLcode rc = m_pImpl->Perform(m_pImpl->Url(strPath, false), [&](CURL* p) {
        Curl().easy_setopt(p, CURLOPT_WRITEFUNCTION, onData);
        Curl().easy_setopt(p, CURLOPT_WRITEDATA, &strBytes);
    });
    if (rc != CURLE_OK)
        return nullptr;
    // The whole content is already in memory, so the file can be read without further requests.
    // The caller owns the object.
    return new CInternetFile(std::move(strBytes));
}

bool CFtpConnection::GetFile(const char* pszRemote, const char* pszLocal, bool bFailIfExists)
{
    const std::string strPath = Resolve(pszRemote);
    const std::string strLocal = pszLocal ? pszLocal : "";
    if (HasControlByte(strPath) || strPath.ends_with('/') || strLocal.empty())
    {
        SetLastError(InternetInternalError);
        return false;
    }
    struct stat st{};
    // Spares the transfer when the name is taken already. lstat does not follow links, so a link
    // whose target is missing also counts as existing.
    if (bFailIfExists && lstat(strLocal.c_str(), &st) == 0)
    {
        SetLastError(InternetFileExists);
        return false;
    }
    const size_t nSlash = strLocal.rfind('/');
    // For "/a.dat" the folder is an empty text, and the '/' added below still gives a path in the
    // root.
    const std::string strFolder = nSlash == std::string::npos ? std::string(".") : strLocal.substr(0, nSlash);
    const std::string strName = nSlash == std::string::npos ? strLocal : strLocal.substr(nSlash + 1);
    // The temporary file lies in the target's own folder because a rename works only within one
    // file system. Until that rename, readers see the old file or none, not a half-written one.
    std::string strTemp = strFolder + "/." + strName + ".part-XXXXXX";
    const int fd = mkstemp(strTemp.data());
    if (fd < 0)
    {
        SetLastError(InternetLocalFileError);
        return false;
    }
    auto onData = +[](char* pData, size_t nSize, size_t nCount, void* pUser) -> size_t {
        const int nFd = *static_cast<int*>(pUser);
        size_t nDone = 0;
        const size_t nTotal = nSize * nCount;
        // write may take only part of the data, or be interrupted by a signal before taking any;
        // the loop goes on until all is written.
        while (nDone < nTotal)
        {
            const ssize_t n = write(nFd, pData + nDone, nTotal - nDone);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return 0;
            nDone += static_cast<size_t>(n);
        }
        return nTotal;
    };
    int nFd = fd;
    const CURLcode rc = m_pImpl->Perform(m_pImpl->Url(strPath, false), [&](CURL* p) {
        Curl().easy_setopt(p, CURLOPT_WRITEFUNCTION, onData);
        Curl().easy_setopt(p, CURLOPT_WRITEDATA, &nFd);
    });
    // No sync: whatever a crash leaves is checked again before it is used.
    const bool bWritten = close(fd) == 0;
    // A failing close counts as a failed download, since it can report a write error that came
    // late.
    if (rc != CURLE_OK || !bWritten)
    {
        // When the transfer failed, Perform has already set a more exact error, which must not be
        // overwritten.
        if (rc == CURLE_OK)
            SetLastError(InternetLocalFileError);
        unlink(strTemp.c_str());
        return false;
    }
    (void)fchmodat(AT_FDCWD, strTemp.c_str(), 0644, 0);
    // The file may have appeared during the transfer, so the check is repeated here as one step
    // with the rename: RENAME_NOREPLACE fails with EEXIST. Without bFailIfExists an existing file
    // is replaced.
    const int nRenamed = bFailIfExists
                             ? renameat2(AT_FDCWD, strTemp.c_str(), AT_FDCWD, strLocal.c_str(), RENAME_NOREPLACE)
                             : rename(strTemp.c_str(), strLocal.c_str());
    if (nRenamed != 0)
    {
        // errno is read before unlink, which could change it.
        SetLastError(errno == EEXIST ? InternetFileExists : InternetLocalFileError);
        unlink(strTemp.c_str());
        return false;
    }
    return true;
}

// ---- the finder ----

bool CFtpFileFind::FindFile(const char* pszPath)
{
    // Drops the earlier result first, so that a search that fails leaves the finder empty.
    Close();
    std::string strPath = m_pConnection->Resolve(pszPath);
    if (HasControlByte(strPath))
    {
        SetLastError(InternetInternalError);
        return false;
    }
    // "/in/a.txt" splits into the folder "/in" and the pattern "a.txt"; "/in/" has an empty
    // pattern and means every entry.
    const size_t nSlash = strPath.rfind('/');
    std::string strPattern = strPath.substr(nSlash + 1);
    const std::string strFolder = nSlash == 0 ? std::string("/") : strPath.substr(0, nSlash);
    if (strPattern.empty())
        strPattern = "*";

    CFtpConnection::SImpl& impl = *m_pConnection->m_pImpl;
    const std::string strUrl = strFolder == "/" ? impl.strBase + "/%2F/" : impl.Url(strFolder, true);
    auto list = [&](const char* pszCommand, std::string& strText) {
        // A failed MLSD may have left part of an answer, which must not be mixed with that of
        // LIST.
        strText.clear();
        auto onData = +[](char* pData, size_t nSize, size_t nCount, void* pUser) -> size_t {
            auto* p = static_cast<std::string*>(pUser);
            if (p->size() + nSize * nCount > MaxOpenedFile)
                return 0;
            p->append(pData, nSize * nCount);
            return nSize * nCount;
        };
        return impl.Perform(strUrl, [&](CURL* p) {
            // The command is sent in place of libcurl's own listing command for a folder URL.
            Curl().easy_setopt(p, CURLOPT_CUSTOMREQUEST, pszCommand);
            Curl().easy_setopt(p, CURLOPT_WRITEFUNCTION, onData);
            Curl().easy_setopt(p, CURLOPT_WRITEDATA, &strText);
        });
    };
    std::string strText;
    bool bMlsd = true;
    CURLcode rc = list("MLSD", strText);
    // 500 and 502 are the replies of a server that does not know MLSD. Any other failure, such as
    // a missing folder, would meet LIST as well and is returned as it is.
    if (rc != CURLE_OK && InternetGetLastError() == InternetExtendedError &&
        (impl.strLastReply.starts_with("500") || impl.strLastReply.starts_with("502")))
    {
        bMlsd = false;
        rc = list("LIST", strText);
    }
    if (rc != CURLE_OK)
        return false;

    std::vector<SEntry> vecAll;
    size_t nPos = 0;
    while (nPos < strText.size())
    {
        size_t nEnd = strText.find('\n', nPos);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string strLine = strText.substr(nPos, nEnd - nPos);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // Lines that do not parse, such as headings, are passed over without failing the search.
        SEntry entry;
        if (!strLine.empty() && (bMlsd ? ParseMlsdLine(strLine, entry) : ParseListLine(strLine, entry)))
            vecAll.push_back(std::move(entry));
        nPos = nEnd + 1;
    }
    // An exact spelling wins; case is ignored only when no entry has it. "REPORT.TXT" finds
    // "Report.txt" unless "REPORT.TXT" itself is there.
    for (const SEntry& entry : vecAll)
        if (Matches(strPattern, entry.strName, true))
            m_vecEntries.push_back(entry);
    if (m_vecEntries.empty())
        for (const SEntry& entry : vecAll)
            if (Matches(strPattern, entry.strName, false))
                m_vecEntries.push_back(entry);
    // Times the listing lacks come from MDTM.
    for (SEntry& entry : m_vecEntries)
    {
        // Folders are left without a time. A name with '/' would lead to another path once joined
        // to the folder, and one with a control byte must not enter a command.
        if (entry.bFolder || entry.nWriteTime != 0 || entry.strName.find('/') != std::string::npos ||
            HasControlByte(entry.strName))
            continue;
        const std::string strFile = (strFolder == "/" ? std::string() : strFolder) + "/" + entry.strName;
        // One more request to the server for each such file, so a long LIST result takes
        // correspondingly long.
        const CURLcode rcTime = impl.Perform(impl.Url(strFile, false), [](CURL* p) {
            Curl().easy_setopt(p, CURLOPT_NOBODY, 1L);
            Curl().easy_setopt(p, CURLOPT_FILETIME, 1L);
        });
        // -1 is libcurl's answer for an unknown time; nWriteTime then stays 0, and the entry is
        // still returned.
        curl_off_t nTime = -1;
        if (rcTime == CURLE_OK && Curl().easy_getinfo(impl.pCurl, CURLINFO_FILETIME_T, &nTime) == CURLE_OK && nTime >= 0)
            entry.nWriteTime = FileTimeFromUnix(nTime);
    }
    if (m_vecEntries.empty())
    {
        SetLastError(InternetNoMoreFiles);
        return false;
    }
    // A time request that failed above has set the last error, though the search itself succeeded.
    SetLastError(0);
    return true;
}

bool CFtpFileFind::FindNextFile()
{
    // With two entries the first call loads entry 1 and returns true, and the second loads entry 2
    // and returns false. Callers must therefore use the entry after a false too; the call after
    // that changes nothing.
    if (m_nNext >= m_vecEntries.size())
    {
        SetLastError(InternetNoMoreFiles);
        return false;
    }
    ++m_nNext;
    m_bLoaded = true;
    // Tells that the entry just loaded is the last one.
    if (m_nNext >= m_vecEntries.size())
    {
        SetLastError(InternetNoMoreFiles);
        return false;
    }
    return true;
}

std::string CFtpFileFind::GetFileName() const
{
    // m_nNext is one past the loaded entry. m_bLoaded is set only after an increment, so the
    // subtraction stays in range.
    return m_bLoaded ? m_vecEntries[m_nNext - 1].strName : std::string();
}

bool CFtpFileFind::IsDirectory() const { return m_bLoaded && m_vecEntries[m_nNext - 1].bFolder; }

bool CFtpFileFind::IsDots() const
{
    // LIST may name the folder itself and its parent, which the MLSD parser drops by type.
    const std::string strName = GetFileName();
    return m_bLoaded && (strName == "." || strName == "..");
}

std::uint64_t CFtpFileFind::GetLastWriteTime() const
{
    return m_bLoaded ? m_vecEntries[m_nNext - 1].nWriteTime : 0;
}

void CFtpFileFind::Close()
{
    // Returns to the state before any search: FindNextFile is false and the getters give empty
    // values.
    m_vecEntries.clear();
    m_nNext = 0;
    m_bLoaded = false;
}
