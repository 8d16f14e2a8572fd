// The author catalogue (253) of the whole library.
#include "CatalogueRptDlg.h"
#include "Kel253Ids.h"
#include "Reports.h"

namespace
{

void Print(CQorDlg& dlg)
{
    scale::Layout(dlg, IDC_CAT_FORMAT, "01");
    scale::Click(dlg, IDC_CAT_PRINT);
}

const scale::CReportRegistration s_report{{
    .strName = "253 author catalogue",
    .pszModule = "Kel253",
    .pszComponent = "253",
    .nTemplate = IDD_AUTHORCATALOGUE,
    .fnPrint = &Print,
    // Every author in name order, each title of theirs that has copies with
    // its year and the place of its first copy.
    .strTwin = "WITH first AS MATERIALIZED (SELECT BRLK, LOCATION, DEWCLASS, DEWSUFFIX, MIN(_recno) FROM LBARITEM "
               "WHERE _del = 0 GROUP BY BRLK) SELECT a.AUTNAME, t.TITLE, t.PUBYEAR, c.LOCATION, c.DEWCLASS, "
               "c.DEWSUFFIX FROM LAUTHOR a INDEXED BY \"LAUTHOR#k2\" CROSS JOIN LAUTCAT l INDEXED BY \"LAUTCAT#k2\" ON "
               "l._k2 BETWEEN printf('%-6s', a.AUTCODE) AND printf('%-6s', a.AUTCODE) || '~' AND l._del = 0 CROSS "
               "JOIN LBIBRES t INDEXED BY \"LBIBRES#k1\" ON t._k1 = printf('%-7s', l.BRLK) AND t._del = 0 AND "
               "t.COPY_COUNT > 0 LEFT JOIN first c ON c.BRLK = l.BRLK WHERE a._del = 0 ORDER BY a._k2, a._recno, "
               "l._k2",
}};

}  // namespace
