#include "QORDB32/internal/Paths.h"

#include "win/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace qordb {

namespace {

std::string WithSlash(std::string s)
{
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

std::mutex s_tempMutex;  // guards s_strTempDir
std::string s_strTempDir;

void RemoveTempDirectory()
{
    std::lock_guard<std::mutex> guard(s_tempMutex);
    if (s_strTempDir.empty())
        return;
    if (DIR* pDir = ::opendir(s_strTempDir.c_str()))
    {
        while (dirent* p = ::readdir(pDir))
        {
            const std::string strName = p->d_name;
            if (strName != "." && strName != "..")
                ::unlink((s_strTempDir + strName).c_str());
        }
        ::closedir(pDir);
    }
    ::rmdir(s_strTempDir.c_str());
    s_strTempDir.clear();
}

// The data directory of the library home last asked for. Finding it costs
// a look at the home folder (its name's case) and, the first time, making
// it; the engine asks at every table it opens, and the answer cannot change
// while the home stays the same, so both are done once per home.
struct SDataDirectory
{
    std::mutex mutex;      // guards the rest
    std::string strHome;   // the home the answer is for
    std::string strData;   // its data directory, with a trailing '/'
};

SDataDirectory& KnownDataDirectory()
{
    static SDataDirectory* p = new SDataDirectory;  // used by threads still running at exit
    return *p;
}

}  // namespace

std::string DataDirectory()
{
    const std::string strHome = CPath::GetHome();
    SDataDirectory& known = KnownDataDirectory();
    std::lock_guard<std::mutex> guard(known.mutex);
    if (known.strData.empty() || known.strHome != strHome)
    {
        std::string s = WithSlash(CPath::GetDataDirectory());
        // A new library: the data folder appears with its first table. A
        // folder removed later is made again by the connection that opens
        // the library (CConnection::Open).
        ::mkdir(s.c_str(), 0777);
        known.strHome = strHome;
        known.strData = std::move(s);
    }
    return known.strData;
}

std::string NativeDirectory(const std::string& strPath)
{
    if (strPath.empty())
        return std::string();
    return WithSlash(CPath::MapPath(strPath.c_str()));
}

std::string SessionTempDirectory()
{
    std::lock_guard<std::mutex> guard(s_tempMutex);
    if (s_strTempDir.empty())
    {
        const char* pszBase = std::getenv("TMPDIR");
        std::string strTemplate = WithSlash(pszBase && *pszBase ? pszBase : "/tmp") + "kel-session-XXXXXX";
        if (::mkdtemp(strTemplate.data()))
        {
            s_strTempDir = WithSlash(strTemplate);
            static bool s_bRegistered = false;
            if (!s_bRegistered)
            {
                std::atexit(&RemoveTempDirectory);
                s_bRegistered = true;
            }
        }
    }
    return s_strTempDir;
}

}  // namespace qordb
