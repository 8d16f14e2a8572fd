// A module's string table: the texts the module shows, by id. Each module's
// table is embedded at build time (kel_string_table in cmake/KelModule.cmake)
// from its ".str" file, whose lines read "<id> <text>"; "\n", "\t" and "\\"
// are escapes, lines starting with '#' and blank lines are ignored.
// Immutable after construction, so any thread may read it. Every table
// registers itself while it exists (the generated file builds it when its
// module loads), so the language layer can list every text there is.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

class CStringTable
{
public:
    CStringTable(const char* pszModule, const char* pszSource);
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    // The text of nID, or null when the table has none.
    const char* Find(unsigned nID) const;
    const char* GetModule() const { return m_strModule.c_str(); }
    // Every text of this table, in no order.
    void ForEachText(const std::function<void(const std::string&)>& fn) const;
    // Every table that exists now; none may be made or destroyed from fn.
    static void ForEachTable(const std::function<void(const CStringTable&)>& fn);

private:
    std::string m_strModule;
    std::unordered_map<unsigned, std::string> m_mapTexts;
};
