// The subject catalogue (251) of the whole library, and its export (911).
#include "CatalogueRptDlg.h"
#include "Kel251Ids.h"
#include "Reports.h"

namespace
{

// Registers two runs of the subject catalogue dialog, both filled in by the same function, with
// the component number telling the catalogue from its export.
void Print(CQorDlg& dlg)
{
    scale::Layout(dlg, IDC_CAT_FORMAT, "01");
    scale::Click(dlg, IDC_CAT_PRINT);
}

// In the twin, MIN(_recno) makes SQLite take the other columns of "first" from that lowest record,
// which gives the first copy's place. Codes are padded with printf to the width stored in the key
// columns, and '~' closes a range because it sorts after letters and digits. COPY_COUNT > 0 drops
// titles without copies, while the LEFT JOIN keeps those without an author.
const scale::CReportRegistration s_report{{
    .strName = "251 subject catalogue",
    .pszModule = "Kel251",
    .pszComponent = "251",
    .nTemplate = IDD_SUBJECTCATALOGUE,
    .fnPrint = &Print,
    // Every subject in name order, each title under it that has copies
    // with its authors and the place of its first copy.
    .strTwin = "WITH first AS MATERIALIZED (SELECT BRLK, LOCATION, DEWCLASS, DEWSUFFIX, MIN(_recno) FROM LBARITEM "
               "WHERE _del = 0 GROUP BY BRLK), authors AS MATERIALIZED (SELECT l.BRLK, group_concat(a.AUTNAME, '; ') "
               "AS names FROM LAUTCAT l CROSS JOIN LAUTHOR a INDEXED BY \"LAUTHOR#k1\" ON a._k1 = printf('%-6s', "
               "l.AUTCODE) AND a._del = 0 WHERE l._del = 0 GROUP BY l.BRLK) SELECT h.SUBNAME, t.TITLE, n.names, "
               "c.LOCATION, c.DEWCLASS, c.DEWSUFFIX FROM LSUBHEAD h INDEXED BY \"LSUBHEAD#k2\" CROSS JOIN LSUBCAT s "
               "INDEXED BY \"LSUBCAT#k2\" ON s._k2 BETWEEN 'S' || printf('%-6s', h.SUBCODE) AND 'S' || printf('%-6s', "
               "h.SUBCODE) || '~' AND s._del = 0 CROSS JOIN LBIBRES t INDEXED BY \"LBIBRES#k1\" ON t._k1 = "
               "printf('%-7s', s.BRLK) AND t._del = 0 AND t.COPY_COUNT > 0 LEFT JOIN authors n ON n.BRLK = s.BRLK "
               "LEFT JOIN first c ON c.BRLK = s.BRLK WHERE h._k2 BETWEEN 'S' AND 'S~' AND h._del = 0 ORDER BY h._k2, "
               "h._recno, s._k2",
}};

// The export has no twin query.
const scale::CReportRegistration s_export{{
    .strName = "911 subject catalogue export",
    .pszModule = "Kel251",
    .pszComponent = "911",
    .nTemplate = IDD_SUBJECTCATALOGUE,
    .fnPrint = &Print,
}};

}  // namespace
