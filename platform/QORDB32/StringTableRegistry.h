// The string tables that exist: each module's generated string-table file
// (kel_string_table in cmake/KelModule.cmake) registers its table, with the
// source it was built from, while the module is loaded, so that the language
// layer can list every text there is to translate. Any thread.
#pragma once

#include <functional>
#include <string>

class CStringTable;

class CStringTableRegistration
{
public:
    // pszSource: the table's source text (the ".str" file), which must
    // outlive the registration, as the table must.
    CStringTableRegistration(const CStringTable& table, const char* pszSource);
    ~CStringTableRegistration();
    CStringTableRegistration(const CStringTableRegistration&) = delete;
    CStringTableRegistration& operator=(const CStringTableRegistration&) = delete;

    // Every text of every registered table, in no order; no registration
    // may be made or ended from fn.
    static void ForEachText(const std::function<void(const std::string&)>& fn);

    // Modules can be known before they are loaded (the host's menu
    // manifests): fnLoadAll loads them, so that their tables register too,
    // and ForEachText calls it first. Empty: every module is loaded already.
    static void SetLoadAll(std::function<void()> fnLoadAll);

private:
    const CStringTable& m_table;
    const char* m_pszSource;
};
