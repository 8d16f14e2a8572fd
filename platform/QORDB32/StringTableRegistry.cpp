#include "QORDB32/StringTableRegistry.h"

#include "QORDB32/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

struct SRegistry
{
    std::mutex mutex;  // guards aEntries
    std::vector<const CStringTableRegistration*> aEntries;
    std::mutex mutexLoadAll; // guards fnLoadAll, which runs outside both locks
    std::function<void()> fnLoadAll;
};

// Made by the first registration, so it outlives every one.
SRegistry& Registry()
{
    static SRegistry r;
    return r;
}

} // namespace

CStringTableRegistration::CStringTableRegistration(const CStringTable& table, const char* pszSource)
    : m_table(table), m_pszSource(pszSource)
{
    SRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    r.aEntries.push_back(this);
}

CStringTableRegistration::~CStringTableRegistration()
{
    SRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    r.aEntries.erase(std::remove(r.aEntries.begin(), r.aEntries.end(), this), r.aEntries.end());
}

void CStringTableRegistration::SetLoadAll(std::function<void()> fnLoadAll)
{
    SRegistry& r = Registry();
    std::lock_guard lock(r.mutexLoadAll);
    r.fnLoadAll = std::move(fnLoadAll);
}

void CStringTableRegistration::ForEachText(const std::function<void(const std::string&)>& fn)
{
    SRegistry& r = Registry();
    std::function<void()> fnLoadAll;
    {
        std::lock_guard lock(r.mutexLoadAll);
        fnLoadAll = r.fnLoadAll;
    }
    // Loading a module registers its tables, which takes the lock below.
    if (fnLoadAll)
        fnLoadAll();
    std::lock_guard lock(r.mutex);
    for (const CStringTableRegistration* p : r.aEntries)
    {
        // The ids as the table read them (StringTable.cpp); the texts from
        // the table itself.
        std::istringstream in(p->m_pszSource ? p->m_pszSource : "");
        std::string strLine;
        while (std::getline(in, strLine))
        {
            const size_t nStart = strLine.find_first_not_of(" \t");
            if (nStart == std::string::npos || strLine[nStart] == '#')
                continue;
            char* pEnd = nullptr;
            const unsigned long nID = std::strtoul(strLine.c_str() + nStart, &pEnd, 10);
            if (pEnd == strLine.c_str() + nStart)
                continue;
            if (const char* pszText = p->m_table.Find(static_cast<unsigned>(nID)))
                fn(pszText);
        }
    }
}
