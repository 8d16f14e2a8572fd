#include "QORDB32/QorControl.h"

#include "QORDB32/DBView.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_mutex;  // guards the operator, the version and the module below
CText g_strInitials;
CText g_strGroups;
int g_nVersion = 5;
CText g_strModule;

// The group codes of a list, upper case.
std::set<std::string> GroupsOf(const char* pszList)
{
    std::set<std::string> groups;
    std::string strCode;
    for (const char* p = pszList ? pszList : ""; ; ++p)
    {
        const char c = *p;
        if (c == '\0' || c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            if (!strCode.empty())
                groups.insert(strCode);
            strCode.clear();
            if (c == '\0')
                break;
            continue;
        }
        strCode += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return groups;
}

}  // namespace

CSystemParameters CQorControl::m_sParams;
long CQorControl::m_sOperator = 0;
int CQorControl::m_sVersion = 5;

void CQorControl::Initialise()
{
    const char* pszInitials = std::getenv("KEL_OPERATOR");
    const char* pszNumber = std::getenv("KEL_OPERATOR_NUMBER");
    const char* pszGroups = std::getenv("KEL_OPERATOR_GROUPS");
    SetOperator(pszInitials ? pszInitials : "", pszNumber ? std::atol(pszNumber) : 0, pszGroups ? pszGroups : "");
}

void CQorControl::SetOperator(const char* pszInitials, long nNumber, const char* pszGroups)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_strInitials = CText(pszInitials).AllTrim();
        g_strGroups = CText(pszGroups).AllTrim();
        m_sOperator = nNumber;
    }
    CDBView::SetOperatorProvider([] { return GetOperatorRecNo(); });
}

bool CQorControl::GroupsIntersect(const char* pszGroupList)
{
    const std::set<std::string> wanted = GroupsOf(pszGroupList);
    if (wanted.empty())
        return false;
    for (const std::string& strGroup : GroupsOf(GetOperatorGroups()))
        if (wanted.count(strGroup))
            return true;
    return false;
}

CText CQorControl::GetOperatorInitials()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_strInitials;
}

long CQorControl::GetOperatorRecNo()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return m_sOperator;
}

CText CQorControl::GetOperatorGroups()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_strGroups;
}

int CQorControl::GetVersion()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_nVersion;
}

int CQorControl::SetVersion(int nVersion)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const int nPrevious = g_nVersion;
    g_nVersion = nVersion;
    return nPrevious;
}

CText CQorControl::SetModule(const char* pszModule)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    CText strPrevious = g_strModule;
    g_strModule = pszModule ? pszModule : "";
    return strPrevious;
}

CText CQorControl::GetModule()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_strModule;
}
