// The driver manager loaded on first use; see Odbc.h.
#include "sqldb/internal/Odbc.h"

#include "win/LibraryOnDemand.h"

using kelwin::BindFunction;

const sqldb::SOdbc& sqldb::Odbc()
{
    static const SOdbc odbc = [] {
        SOdbc o;
        void* hLib = kelwin::LoadLibraryOnDemand(KEL_ODBC_LIBRARY, "The ODBC driver manager", o.strWhyNot);
        if (!hLib)
            return o;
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
