/*
 * Keeps the process-wide operator state behind one mutex. Initialise reads the environment and
 * passes the texts to SetOperator and SetOperatorRights, which trim or parse them and replace the
 * stored values whole. The getters return copies made under the lock, so no caller holds a
 * reference to a text that another thread may change. The mutex is not recursive, so code that
 * holds it must not call another function here that takes it.
 */
#include "QORDB32/QorControl.h"

#include "QORDB32/DBView.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::mutex g_mutexQorControl;  // guards the operator, the version and the module below
CText g_strInitials;
CText g_strGroups;
int g_nVersion = 5;
CText g_strModule;
unsigned g_nDefaultRights = 0;
std::map<std::string, unsigned> g_mapRights;  // component number -> rights word

// A rights word: decimal, only the five rights bits count; anything else
// grants nothing.
bool ParseRights(const std::string& strWord, unsigned& nRights)
{
    // At most three digits keep stoul from overflowing, and a sign or a point fails the digit
    // test.
    if (strWord.empty() || strWord.size() > 3 || strWord.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Higher bits are dropped: 35 becomes 3, as 35 is 32 + 2 + 1.
    nRights = static_cast<unsigned>(std::stoul(strWord)) & 31u;
    return true;
}

// The group codes of a list, upper case.
std::set<std::string> GroupsOf(const char* pszList)
{
    // "adm, ADM;x" yields ADM and X: the set drops repeats, and the empty code between two
    // separators is skipped.
    std::set<std::string> groups;
    std::string strCode;
    for (const char* p = pszList ? pszList : ""; ; ++p)
    {
        const char c = *p;
        // The terminating null counts as a separator, so the last code is stored before the loop
        // ends.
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
    const char* pszRights = std::getenv("KEL_OPERATOR_RIGHTS");
    SetOperator(pszInitials ? pszInitials : "", pszNumber ? std::atol(pszNumber) : 0, pszGroups ? pszGroups : "");
    SetOperatorRights(pszRights ? pszRights : "");
}

void CQorControl::SetOperatorRights(const char* pszRights)
{
    // The new table is built in locals, so the lock is held only for the exchange and a reader
    // never meets a half-filled one.
    unsigned nDefault = 0;
    std::map<std::string, unsigned> mapRights;
    std::string strList = pszRights ? pszRights : "";
    for (char& c : strList)
        if (c == ',' || c == ';' || c == '\t')
            c = ' ';
    std::istringstream in(strList);
    std::string strEntry;
    while (in >> strEntry)
    {
        const size_t nEquals = strEntry.find('=');
        unsigned nRights = 0;
        if (nEquals == std::string::npos)
        {
            // The last valid word without a number becomes the default: "31 148=0 2061=2" gives 0
            // for 148, 2 for 2061 and 31 for other components.
            if (ParseRights(strEntry, nRights))
                nDefault = nRights;
        }
        else if (nEquals > 0 && ParseRights(strEntry.substr(nEquals + 1), nRights))
            mapRights[strEntry.substr(0, nEquals)] = nRights;
    }
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    g_nDefaultRights = nDefault;
    g_mapRights = std::move(mapRights);
}

unsigned CQorControl::GetOperatorRights(const char* pszNumber)
{
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    const auto it = g_mapRights.find(pszNumber ? pszNumber : "");
    // A component listed with 0 gets 0 and not the default.
    return it != g_mapRights.end() ? it->second : g_nDefaultRights;
}

void CQorControl::SetOperator(const char* pszInitials, long nNumber, const char* pszGroups)
{
    {
        std::lock_guard<std::mutex> lock(g_mutexQorControl);
        g_strInitials = CText(pszInitials).AllTrim();
        g_strGroups = CText(pszGroups).AllTrim();
        m_sOperator = nNumber;
    }
    // Set after the lock is released, since GetOperatorRecNo takes the same mutex. The provider
    // reads the number when it is called, so it sees a later change of operator.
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
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    return g_strInitials;
}

long CQorControl::GetOperatorRecNo()
{
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    return m_sOperator;
}

CText CQorControl::GetOperatorGroups()
{
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    return g_strGroups;
}

int CQorControl::GetVersion()
{
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    return g_nVersion;
}

int CQorControl::SetVersion(int nVersion)
{
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    const int nPrevious = g_nVersion;
    g_nVersion = nVersion;
    return nPrevious;
}

CText CQorControl::SetModule(const char* pszModule)
{
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    CText strPrevious = g_strModule;
    g_strModule = pszModule ? pszModule : "";
    return strPrevious;
}

CText CQorControl::GetModule()
{
    std::lock_guard<std::mutex> lock(g_mutexQorControl);
    return g_strModule;
}
