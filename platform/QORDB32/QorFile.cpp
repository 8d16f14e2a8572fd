// File operations over std::filesystem; failures keep their errno per thread.
#include "QORDB32/QorFile.h"

#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableFile.h"
#include "win/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Errno of this thread's latest call that recorded a result; 0 after a success. Per thread, so a
// failure on one thread cannot overwrite what another is about to read through GetLastError.
thread_local int t_nLastError = 0;

// Ends a std::filesystem call: records the code, or 0 to clear an older failure, and gives the
// caller its return value.
bool Result(const std::error_code& ec)
{
    t_nLastError = ec ? ec.value() : 0;
    return !ec;
}

// Returns false so that a caller can record the errno and leave in one statement.
bool Fail(int nErrno)
{
    t_nLastError = nErrno;
    return false;
}

} // namespace

bool CQorFile::Exists(const char* pszPath)
{
    std::error_code ec;
    bool bExists = fs::exists(CPath::MapPath(pszPath), ec);
    // A missing file is an answer, not an error: exists() clears ec for it, so this returns false
    // with the last error at 0.
    return Result(ec) && bExists;
}

bool CQorFile::IsDirectory(const char* pszPath)
{
    std::error_code ec;
    bool bDirectory = fs::is_directory(CPath::MapPath(pszPath), ec);
    return Result(ec) && bDirectory;
}

bool CQorFile::Delete(const char* pszPath)
{
    std::string strPath = CPath::MapPath(pszPath);
    std::error_code ec;
    // symlink_status looks at a link itself, so a link to a directory passes the directory check
    // below and only the link is removed.
    fs::file_status status = fs::symlink_status(strPath, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return Fail(ENOENT);
    if (status.type() == fs::file_type::directory)
        return Fail(EISDIR);
    fs::remove(strPath, ec);
    return Result(ec);
}

bool CQorFile::Rename(const char* pszFrom, const char* pszTo)
{
    std::string strFrom = CPath::MapPath(pszFrom);
    std::string strTo = CPath::MapPath(pszTo);
    // Refusing to replace the target is one step where the file system
    // offers it, so no file can appear at the target between check and move.
    if (::renameat2(AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), RENAME_NOREPLACE) == 0)
        return Result({});
    // EINVAL and ENOSYS mean that the file system or the kernel lacks the no-replace flag; only
    // then is the separate check and move below tried. Any other errno, such as EEXIST for a taken
    // target, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return Fail(errno);
    std::error_code ec;
    // Only the type counts here, because a missing target may set ec too. The rename below
    // overwrites ec with its own result.
    if (fs::symlink_status(strTo, ec).type() != fs::file_type::not_found)
        return Fail(EEXIST);
    fs::rename(strFrom, strTo, ec);
    return Result(ec);
}

bool CQorFile::Replace(const char* pszFrom, const char* pszTo)
{
    const std::string strFrom = CPath::MapPath(pszFrom);
    const std::string strTo = CPath::MapPath(pszTo);
    const int fd = ::open(strFrom.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    const bool bSynced = ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int nSyncError = errno;
    ::close(fd);
    if (!bSynced)
        return Fail(nSyncError);
    if (::rename(strFrom.c_str(), strTo.c_str()) != 0)
        return Fail(errno);
    // The new name itself must survive a power cut: sync the folder.
    const std::string strFolder = fs::path(strTo).parent_path().string();
    const int fdDir = ::open(strFolder.empty() ? "." : strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The replacement has already happened by now, so a folder that cannot be opened or synced
    // does not turn the call into a failure.
    if (fdDir >= 0)
    {
        (void)::fsync(fdDir);
        ::close(fdDir);
    }
    return Result({});
}

std::vector<CText> CQorFile::FindFiles(const char* pszMask)
{
    const fs::path mask(CPath::MapPath(pszMask));
    const std::string strPattern = mask.filename().string();
    std::vector<CText> aFound;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(mask.parent_path(), ec))
    {
        std::error_code ecType;
        // An entry whose type cannot be read counts as not regular and is skipped, so one bad
        // entry does not end the search.
        if (!entry.is_regular_file(ecType))
            continue;
        const std::string strName = entry.path().filename().string();
        // FNM_CASEFOLD ignores case; FNM_PERIOD keeps names with a leading dot out unless the mask
        // starts with a dot itself.
        if (::fnmatch(strPattern.c_str(), strName.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0)
            aFound.emplace_back(entry.path().string());
    }
    std::sort(aFound.begin(), aFound.end());
    // A folder that cannot be read gives an empty list and no error, just like a mask without
    // matches.
    t_nLastError = 0;
    return aFound;
}

bool CQorFile::Copy(const char* pszFrom, const char* pszTo, bool bOverwrite)
{
    std::error_code ec;
    fs::copy_file(CPath::MapPath(pszFrom), CPath::MapPath(pszTo),
                  bOverwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    return Result(ec);
}

bool CQorFile::CreateDirectory(const char* pszPath)
{
    std::string strPath = CPath::MapPath(pszPath);
    std::error_code ec;
    fs::create_directories(strPath, ec);
    if (ec)
        return Result(ec);
    // Confirms that a directory is really there, since the name may belong to a file.
    return fs::is_directory(strPath, ec) ? Result(ec) : Fail(ENOTDIR);
}

bool CQorFile::RemoveDirectory(const char* pszPath)
{
    std::string strPath = CPath::MapPath(pszPath);
    std::error_code ec;
    if (!fs::is_directory(strPath, ec))
        return Fail(ENOTDIR);
    // remove() takes a directory only when it is empty; otherwise its error is recorded and the
    // contents stay.
    fs::remove(strPath, ec);
    return Result(ec);
}

int CQorFile::GetLastError()
{
    return t_nLastError;
}

int CQorFile::MoveTable(const char* pszPath, const char* pszFrom, const char* pszTo)
{
    std::string strDir = qordb::NativeDirectory(pszPath ? pszPath : "");
    // An empty native directory stands for the library's data directory.
    if (strDir.empty())
        strDir = qordb::DataDirectory();
    return qordb::CTableFile::Move(strDir, pszFrom ? pszFrom : "", pszTo ? pszTo : "") ? 1 : 0;
}
