// The reports the benchmark prints: for each, the module and component that
// open it, the dialog's template, how the dialog is filled in so that the
// report selects the whole library (not the dialog's empty defaults) and
// printed, and the SQL query that computes the same figures over the same
// database (its "twin"), where one can. Each module's cases live in a file
// of their own (Reports<module>.cpp) and register themselves.
#pragma once

#include "win/WinTypes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CQorDlg;
class CScriptedUser;

namespace scale
{

struct SReport
{
    std::string strName;       // "642 loan statistics by borrower"
    const char* pszModule;     // "Kel642"
    const char* pszComponent;  // "642"
    UINT nTemplate;            // the dialog's template id
    // Fills in the dialog and presses Print (the run ends before it returns).
    std::function<void(CQorDlg&)> fnPrint;
    // The twin query, run on the library database; empty for none. Its
    // joins go through the key columns' indexes in the order the report
    // walks them (CROSS JOIN, INDEXED BY): the library has no statistics
    // for the planner, which may otherwise pick a scan per row.
    std::string strTwin = {};
    // Small tables the report needs beyond the big library, written into
    // the run's library before it prints; null for none.
    std::function<void()> fnPrepare = nullptr;
    // The questions the run asks (a message box's text) and the answers
    // given, in order: a report that offers to mark or purge what it
    // printed is told no, so the library stays as it was.
    std::vector<std::pair<std::string, int>> aQuestions = {};
};

// Adds a report to the list (at static initialisation).
struct CReportRegistration
{
    explicit CReportRegistration(SReport report);
};
std::vector<SReport>& Reports();

// The scripted user of the run under way (for dialogs that open dialogs).
CScriptedUser& User();
void SetUser(CScriptedUser* pUser);

// ---- Filling in a dialog ---------------------------------------------------------
void Text(CQorDlg& dlg, int nID, const char* pszText);
void Click(CQorDlg& dlg, int nID);
// Chooses layout pszNumber ("01") in the format list nFormatID.
void Layout(CQorDlg& dlg, int nFormatID, const char* pszNumber);
// Selects the first entry of a list box or combo that lists nothing chosen.
void SelectFirst(CQorDlg& dlg, int nID);

// Dates as the dialogs take them (DD/MM/YYYY): the whole five years of the
// loan history and a little more on either side.
const char* FirstDate();
const char* LastDate();

}  // namespace scale
