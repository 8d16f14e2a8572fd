// FTP client: an internet session, connections to FTP servers, files read
// from them, and a finder over their folder listings. Built on libcurl.
//
// Paths are written as the system's code writes them ("\KEL\KEL\550A"):
// '\' becomes '/' on the server, a path that starts with a separator is
// taken from the server's root, any other from the connection's current
// folder. Files always travel in binary (TYPE I).
//
// Failures: every operation that can fail sets the calling thread's last
// error (InternetGetLastError). A refusal by the server is error 12003
// (InternetExtendedError); its text, the server's last reply, is what
// InternetGetLastResponseInfo gives. Other failures keep numbers of their
// own (see the constants). Connecting throws CInternetException.
//
// Time-outs: connecting gives up after a bound, and a transfer that stops
// moving fails after a bound, so that a server that stops answering never
// holds the caller for long.
//
// Stopping: a transfer under way (connecting included) stops within about a
// second, error 12017, once the program is asked to end (the user's session
// ended, win/User.h) or the session's stop check says so (SetStopCheck: a
// Cancel), also while the server says nothing at all.
//
// A connection and everything made on it belong to one thread at a time.
#pragma once

#include "QORDB32/QorException.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Error numbers of the last error.
constexpr DWORD InternetExtendedError = 12003;   // the server refused; see the response info
constexpr DWORD InternetTimeout = 12002;         // no answer within the time-out
constexpr DWORD InternetInternalError = 12004;   // anything else
constexpr DWORD InternetNameNotResolved = 12007; // the host name is unknown
constexpr DWORD InternetCannotConnect = 12029;   // nobody answers at the host and port
constexpr DWORD InternetConnectionAborted = 12030; // the connection broke off
constexpr DWORD InternetOperationCancelled = 12017; // stopped: the program ends, or the stop check said so
constexpr DWORD InternetFileExists = 80;         // the local file exists and may not be replaced
constexpr DWORD InternetLocalFileError = 82;     // the local file could not be written
constexpr DWORD InternetNoMoreFiles = 18;        // the finder has no further entry

// The last error of the calling thread, and the server's last reply (at
// most nMax - 1 characters) when that error is 12003.
DWORD InternetGetLastError();
std::string InternetGetLastResponseInfo(unsigned nMax = 1024);

class CInternetException : public CException
{
public:
    CInternetException(DWORD dwError, const std::string& strMessage);
    DWORD m_dwError;
};

class CFtpConnection;

// The internet handle. Connections are made through it.
class CInternetSession
{
public:
    CInternetSession();
    ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // Connects to an FTP server and logs in; the caller owns the connection.
    // An empty user name logs in as anonymous (no password is passed).
    // Throws CInternetException (the error also becomes the last error).
    CFtpConnection* GetFtpConnection(const char* pszServer, const char* pszUserName, const char* pszPassword,
                                     unsigned nPort, bool bPassive);
    void Close() {}

    // The connect and stall time-outs in seconds for connections made from
    // now on.
    static void SetTimeouts(long nConnectSeconds, long nStallSeconds);

    // Asked during every transfer of the connections made from now on
    // through this session, on their thread: true stops the transfer
    // (error 12017). Empty: only the end of the program stops them.
    void SetStopCheck(std::function<bool()> fnStop) { m_fnStop = std::move(fnStop); }

private:
    std::function<bool()> m_fnStop;
};

// A file opened on a connection for reading: its bytes are fetched when it
// is opened.
class CInternetFile
{
public:
    explicit CInternetFile(std::string strBytes) : m_strBytes(std::move(strBytes)) {}
    [[nodiscard]] std::uint64_t GetLength() const { return m_strBytes.size(); }
    // Reads up to nCount bytes from the current position; the count read.
    unsigned Read(void* pBuffer, unsigned nCount);
    void Close() {}

private:
    std::string m_strBytes;
    std::size_t m_nPos = 0;
};

class CFtpConnection
{
public:
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Changes the current folder; false (last error set) when the folder
    // does not exist or the server refuses.
    bool SetCurrentDirectory(const char* pszDirectory);
    [[nodiscard]] std::string GetCurrentDirectory() const { return m_strCwd; }
    // Opens a file for reading; null (last error set) when it cannot be
    // read. The caller owns the file.
    CInternetFile* OpenFile(const char* pszFile);
    // Fetches a file into a local path. With bFailIfExists an existing local
    // file is never touched (error 80); otherwise it is replaced. The bytes
    // go to a temporary file beside it first, so a failed fetch leaves no
    // partial file behind.
    bool GetFile(const char* pszRemote, const char* pszLocal, bool bFailIfExists);
    void Close() {}

private:
    friend class CInternetSession;
    friend class CFtpFileFind;
    struct SImpl;
    explicit CFtpConnection(std::unique_ptr<SImpl> pImpl);
    // The absolute server path of a path as the code writes it.
    [[nodiscard]] std::string Resolve(const char* pszPath) const;

    std::unique_ptr<SImpl> m_pImpl;
    std::string m_strCwd = "/";
};

// The entries of a folder listing. FindFile lists the folder of its path
// (MLSD, or LIST where the server lacks it) and keeps the entries whose
// names match the last part ("*" or "*.*" for all; otherwise the name,
// exact case first, else without regard to case). Last-write times come
// from the listing, or from MDTM where the listing lacks them.
class CFtpFileFind
{
public:
    explicit CFtpFileFind(CFtpConnection* pConnection) : m_pConnection(pConnection) {}

    // True when at least one entry matched; the first is loaded only by
    // FindNextFile, as the class library does. The listing is always read
    // from the server. False with the last error set when the listing
    // failed, with error 18 when nothing matched.
    bool FindFile(const char* pszPath);
    // Loads the next entry and returns whether another follows it; false
    // with error 18 when the entry loaded is the last (or none was left).
    bool FindNextFile();
    // True while an entry follows the loaded one.
    [[nodiscard]] bool HasMore() const { return m_nNext < m_vecEntries.size(); }
    [[nodiscard]] std::string GetFileName() const;
    [[nodiscard]] bool IsDirectory() const;
    [[nodiscard]] bool IsDots() const;
    // The last-write time as a 64-bit file time (100 ns since 1601-01-01
    // UTC); 0 when unknown.
    [[nodiscard]] std::uint64_t GetLastWriteTime() const;
    void Close();

    struct SEntry
    {
        std::string strName;
        bool bFolder = false;
        std::uint64_t nWriteTime = 0; // file time, 0 unknown
    };

private:
    CFtpConnection* m_pConnection;
    std::vector<SEntry> m_vecEntries;
    std::size_t m_nNext = 0;   // index of the entry FindNextFile loads next
    bool m_bLoaded = false;
};

// The 64-bit file time (100 ns since 1601-01-01 UTC) of a Unix time.
std::uint64_t FileTimeFromUnix(std::int64_t nSeconds);
