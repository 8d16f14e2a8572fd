// CDBViewOuter's calls on library tables by name: existence, listing and
// copying (internal/TableCopy.h).
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/internal/TableCopy.h"
#include "QORDB32/internal/TableFile.h"

namespace {

// The SQL name of a table as the code names it: the stem, upper case.
std::string SqlTableName(const char* pszTable)
{
    std::string s = pszTable ? pszTable : "";
    const size_t nSlash = s.find_last_of("/\\");
    if (nSlash != std::string::npos)
        s.erase(0, nSlash + 1);
    const size_t nDot = s.rfind('.');
    if (nDot != std::string::npos)
        s.resize(nDot);
    return qordb::Upper(s);
}

}  // namespace

bool CDBViewOuter::TableExists(const char* pszTable)
{
    return qordb::LibraryHasTable(SqlTableName(pszTable));
}

std::vector<CText> CDBViewOuter::FindTables(const char* pszPrefix)
{
    std::vector<CText> aNames;
    for (std::string& strName : qordb::LibraryTablesBeginning(qordb::Upper(pszPrefix ? pszPrefix : "")))
        aNames.emplace_back(std::move(strName));
    return aNames;
}

void CDBViewOuter::CopyTable(const char* pszFrom, const char* pszTo)
{
    CDBTransaction tx("copy the table");
    qordb::CopyLibraryTable(SqlTableName(pszFrom), SqlTableName(pszTo));
    tx.Commit();
}
