#include "testing/Library.h"

#include "QORDB32/Clock.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "win/Path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

CTestLibrary::CTestLibrary()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    std::string strTemplate = (base / "kel-library-XXXXXX").string();
    if (!mkdtemp(strTemplate.data()))
        throw CQorException(4, "Unable to make a temporary library folder", "Test library");
    m_strHome = strTemplate;
    std::filesystem::create_directories(std::filesystem::path(m_strHome) / "LZEMAR");
    std::filesystem::create_directories(std::filesystem::path(m_strHome) / "RZEMAR");
    CPath::SetHome(m_strHome.c_str());
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("TST", 1, "");
}

CTestLibrary::~CTestLibrary()
{
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("", 0, "");
    CClock::UseSystemClock();
    CPath::SetHome("");
    std::error_code error;
    std::filesystem::remove_all(m_strHome, error);
}

std::string CTestLibrary::GetDataDirectory() const
{
    return CPath::GetDataDirectory();
}

void CTestLibrary::SetToday(int nDay, int nMonth, int nYear)
{
    CClock::SetToday(nDay, nMonth, nYear);
}

void CTestLibrary::SetOperator(const char* pszInitials, long nNumber, const char* pszGroups)
{
    CQorControl::SetOperator(pszInitials, nNumber, pszGroups);
}
