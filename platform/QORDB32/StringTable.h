// A module's string table: the texts the module shows, by id. Each module's
// table is embedded at build time (kel_string_table in cmake/KelModule.cmake)
// from its ".str" file, whose lines read "<id> <text>"; "\n", "\t" and "\\"
// are escapes, lines starting with '#' and blank lines are ignored.
// Immutable after construction, so any thread may read it.
#pragma once

#include <string>
#include <unordered_map>

class CStringTable
{
public:
    CStringTable(const char* pszModule, const char* pszSource);

    // The text of nID, or null when the table has none.
    const char* Find(unsigned nID) const;
    const char* GetModule() const { return m_strModule.c_str(); }

private:
    std::string m_strModule;
    std::unordered_map<unsigned, std::string> m_mapTexts;
};
