// The platform's exceptions. Heap objects are recognised by a per-thread
// note that operator new leaves for the constructor that runs right after it.
#include "QORDB32/QorException.h"

#include "QORDB32/Text.h"
#include "win/User.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// The block the last CException operator new on this thread handed out; the
// constructor that runs next on the same thread is the one building in it.
thread_local void* t_pPendingHeapBlock = nullptr;

} // namespace

void* CException::operator new(std::size_t nSize)
{
    void* p = ::operator new(nSize);
    t_pPendingHeapBlock = p;
    return p;
}

void CException::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

CException::CException()
{
    // The CException part starts the object in every class derived from it
    // (single inheritance), so its address is the block's address.
    if (t_pPendingHeapBlock == static_cast<void*>(this))
    {
        m_bOnHeap = true;
        t_pPendingHeapBlock = nullptr;
    }
}

CException::CException(const CException& other) : std::exception(other), m_strWhat(other.m_strWhat)
{
    if (t_pPendingHeapBlock == static_cast<void*>(this))
    {
        m_bOnHeap = true;
        t_pPendingHeapBlock = nullptr;
    }
}

CException& CException::operator=(const CException& other)
{
    // Where the object lives is not copied.
    m_strWhat = other.m_strWhat;
    return *this;
}

bool CException::GetErrorMessage(char* pszBuffer, unsigned nMax, unsigned* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!pszBuffer || nMax == 0)
        return false;
    size_t nCopy = std::min<size_t>(m_strWhat.size(), nMax - 1);
    std::memcpy(pszBuffer, m_strWhat.data(), nCopy);
    pszBuffer[nCopy] = '\0';
    return !m_strWhat.empty();
}

int CException::ReportError(unsigned nType, unsigned nMessageID) const
{
    // The message id belongs to the module that catches the exception; the
    // platform cannot see that module's table, so an exception without a
    // message shows a generic text rather than a wrong one.
    (void)nMessageID;
    const char* pszText = m_strWhat.empty() ? "An unexpected error occurred." : m_strWhat.c_str();
    return MessageBoxA(nullptr, pszText, GetCaption(), nType);
}

void CException::Delete()
{
    if (m_bOnHeap)
        delete this;
}

CQorException::CQorException(int nCode, const char* pszMessage, const char* pszCaption)
    : m_nCode(nCode), m_strCaption(pszCaption ? pszCaption : "")
{
    SetWhat(pszMessage ? pszMessage : "");
}

CFileException::CFileException(int nCause, long nOsError, const char* pszFileName)
    : m_nCause(nCause), m_lOsError(nOsError), m_strFileName(pszFileName ? pszFileName : "")
{
    static const char* const s_aReasons[] = {
        "No error", "File error", "File not found", "Invalid path", "Too many open files",
        "Access denied", "Invalid file handle", "Cannot remove the current directory",
        "Directory full", "Seek failed", "Hardware I/O error", "Sharing violation",
        "Lock violation", "Disk full", "Attempt to read past the end of the file"};
    const char* pszReason = nCause >= 0 && nCause <= endOfFile ? s_aReasons[nCause] : "File error";
    std::string strMessage = pszReason;
    if (!m_strFileName.empty())
        strMessage += ": " + m_strFileName;
    SetWhat(std::move(strMessage));
}

int CFileException::CauseFromErrno(int nErrno)
{
    switch (nErrno)
    {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

bool IsDiskFull(const CException& e)
{
    if (const auto* pFile = dynamic_cast<const CFileException*>(&e))
        return pFile->GetCause() == CFileException::diskFull;
    // The engine's failures carry SQLite's own words for what went wrong
    // ("Table X: commit: database or disk is full"); no other result
    // code's words contain these.
    return dynamic_cast<const CQorException*>(&e) &&
           std::strstr(e.what(), sqlite3_errstr(SQLITE_FULL)) != nullptr;
}
