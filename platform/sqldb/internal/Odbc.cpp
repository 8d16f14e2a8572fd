// The driver manager loaded on first use; see Odbc.h.
#include "sqldb/internal/Odbc.h"

#include <dlfcn.h>

namespace {

template <typename Fn>
bool BindOdbc(void* hLib, const char* pszName, Fn& pfn)
{
    pfn = reinterpret_cast<Fn>(dlsym(hLib, pszName));
    return pfn != nullptr;
}

} // namespace

const sqldb::SOdbc& sqldb::Odbc()
{
    static const SOdbc odbc = [] {
        SOdbc o;
        void* hLib = dlopen(KEL_ODBC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!hLib)
        {
            const char* pszWhy = dlerror();
            o.strWhyNot = std::string("The ODBC driver manager " KEL_ODBC_LIBRARY " cannot be loaded: ") +
                          (pszWhy ? pszWhy : "unknown error");
            return o;
        }
        if (!BindOdbc(hLib, "SQLAllocHandle", o.AllocHandle) || !BindOdbc(hLib, "SQLFreeHandle", o.FreeHandle) ||
            !BindOdbc(hLib, "SQLSetEnvAttr", o.SetEnvAttr) || !BindOdbc(hLib, "SQLSetConnectAttr", o.SetConnectAttr) ||
            !BindOdbc(hLib, "SQLDriverConnect", o.DriverConnect) || !BindOdbc(hLib, "SQLDisconnect", o.Disconnect) ||
            !BindOdbc(hLib, "SQLGetDiagRec", o.GetDiagRec) || !BindOdbc(hLib, "SQLPrepare", o.Prepare) ||
            !BindOdbc(hLib, "SQLExecute", o.Execute) || !BindOdbc(hLib, "SQLBindCol", o.BindCol) ||
            !BindOdbc(hLib, "SQLFetch", o.Fetch) || !BindOdbc(hLib, "SQLFreeStmt", o.FreeStmt))
            o.strWhyNot = "The ODBC driver manager " KEL_ODBC_LIBRARY " lacks a function this program calls";
        return o;
    }();
    return odbc;
}
