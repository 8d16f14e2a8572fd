// The driver manager loaded on first use; see Odbc.h.
#include "sqldb/internal/Odbc.h"

#include "win/LibraryOnDemand.h"

#include <cstring>
#include <string>

using kelwin::BindFunction;

#ifndef KEL_ODBCINST_LIBRARY
// Only a default: a build that defines the macro itself keeps its own library name.
#define KEL_ODBCINST_LIBRARY "libodbcinst.so.2"
#endif

namespace {

// SQLGetPrivateProfileString of the installer library.
using FGetProfileString = int (*)(const char* pszSection, const char* pszEntry, const char* pszDefault,
                                  char* pszBuffer, int nBuffer, const char* pszFile);

// Null when the library or its function cannot be had. That outcome is kept too, so a failed load
// is not tried again while the process runs.
FGetProfileString GetProfileString()
{
    // The language runs a local static's initializer once, and threads arriving meanwhile wait for
    // it, so no lock is needed here.
    static const FGetProfileString pfn = [] {
        FGetProfileString pfnFound = nullptr;
        std::string strWhyNot;
        void* hLib = kelwin::LoadLibraryOnDemand(KEL_ODBCINST_LIBRARY, "The ODBC installer library", strWhyNot);
        if (hLib && !BindFunction(hLib, "SQLGetPrivateProfileString", pfnFound))
            pfnFound = nullptr;
        return pfnFound;
    }();
    return pfn;
}

}  // namespace

// An absent key, an empty section name and an unusable library all give the same empty string, so
// a caller cannot tell them apart.
std::string sqldb::DriverSetting(const std::string& strSection, const char* pszKey)
{
    const FGetProfileString pfn = GetProfileString();
    if (!pfn || strSection.empty() || !pszKey)
        return std::string();
    char szValue[4096] = {};
    const int nLength = pfn(strSection.c_str(), pszKey, "", szValue, static_cast<int>(sizeof szValue), "ODBCINST.INI");
    if (nLength <= 0)
        return std::string();
    // nLength serves only as a sign that something was found; the text's end is sought inside the
    // buffer, so a reported 5000 could not read past its 4096 bytes.
    return std::string(szValue, strnlen(szValue, sizeof szValue));
}

const sqldb::SOdbc& sqldb::Odbc()
{
    static const SOdbc odbc = [] {
        SOdbc o;
        void* hLib = kelwin::LoadLibraryOnDemand(KEL_ODBC_LIBRARY, "The ODBC driver manager", o.strWhyNot);
        if (!hLib)
            return o;
        // The chain stops at the first name that fails: without SQLDisconnect, the five pointers
        // before it are set and the rest stay null. Callers must therefore test strWhyNot, not a
        // single pointer.
        if (!BindFunction(hLib, "SQLAllocHandle", o.AllocHandle) ||
            !BindFunction(hLib, "SQLFreeHandle", o.FreeHandle) ||
            !BindFunction(hLib, "SQLSetEnvAttr", o.SetEnvAttr) ||
            !BindFunction(hLib, "SQLSetConnectAttr", o.SetConnectAttr) ||
            !BindFunction(hLib, "SQLDriverConnect", o.DriverConnect) ||
            !BindFunction(hLib, "SQLDisconnect", o.Disconnect) ||
            !BindFunction(hLib, "SQLGetDiagRec", o.GetDiagRec) || !BindFunction(hLib, "SQLPrepare", o.Prepare) ||
            !BindFunction(hLib, "SQLExecute", o.Execute) || !BindFunction(hLib, "SQLBindCol", o.BindCol) ||
            !BindFunction(hLib, "SQLFetch", o.Fetch) || !BindFunction(hLib, "SQLFreeStmt", o.FreeStmt))
            o.strWhyNot = "The ODBC driver manager " KEL_ODBC_LIBRARY " lacks a function this program calls";
        return o;
    }();
    return odbc;
}
