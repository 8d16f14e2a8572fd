/* A test-only SQLite extension: attaches the database "<main file>.dbo"
 * under the schema name "dbo", so that a foreign database held by SQLite
 * answers the schema-qualified names of the foreign system (dbo.t_person).
 * The foreign-database fixture (ForeignDatabase.h) has the SQLite ODBC
 * driver load it on every connection (the driver's LoadExt attribute). */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

int sqlite3_extension_init(sqlite3* db, char** pzErrMsg, const sqlite3_api_routines* pApi)
{
    SQLITE_EXTENSION_INIT2(pApi);
    const char* pszMain = sqlite3_db_filename(db, "main");
    if (!pszMain || !*pszMain)
        return SQLITE_OK;
    char* pszSql = sqlite3_mprintf("ATTACH DATABASE '%q.dbo' AS dbo", pszMain);
    if (!pszSql)
        return SQLITE_NOMEM;
    const int rc = sqlite3_exec(db, pszSql, 0, 0, pzErrMsg);
    sqlite3_free(pszSql);
    return rc;
}
