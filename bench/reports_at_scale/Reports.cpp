// The list of reports and the helpers that fill in their dialogs.
#include "Reports.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

#include <cstdio>
#include <cstdlib>

namespace scale
{

// Keeps the list of reports and gives the report files the steps that fill in a dialog.
// Registrations add to the list at static initialisation. The dialog helpers look a control up by
// its id, and Click and Layout write a line to stderr when they don't find what they need and let
// the run go on.
std::vector<SReport>& Reports()
{
    // Constructed at the first call, so registrations can arrive from other files in whatever
    // order their statics are initialised.
    static std::vector<SReport> s_vecReports;
    return s_vecReports;
}

CReportRegistration::CReportRegistration(SReport report)
{
    Reports().push_back(std::move(report));
}

namespace
{
CScriptedUser* g_pUser = nullptr;
}  // namespace

// SetUser must have been given a user first.
CScriptedUser& User() { return *g_pUser; }
void SetUser(CScriptedUser* pUser) { g_pUser = pUser; }

void Text(CQorDlg& dlg, int nID, const char* pszText)
{
    dlg.SetDlgItemText(nID, pszText);
}

void Click(CQorDlg& dlg, int nID)
{
    if (CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID))
        pButton->Click();
    else
        std::fprintf(stderr, "no button %d\n", nID);
}

void Layout(CQorDlg& dlg, int nFormatID, const char* pszNumber)
{
    auto* pFormats = GetDlgItemAs<CReportCombo>(&dlg, nFormatID);
    if (!pFormats || !pFormats->ChooseLayout(pszNumber))
        std::fprintf(stderr, "no layout %s in list %d\n", pszNumber, nFormatID);
}

void SelectFirst(CQorDlg& dlg, int nID)
{
    if (auto* pList = GetDlgItemAs<CListBox>(&dlg, nID))
        pList->SetSel(0, TRUE);
}

const char* FirstDate() { return "01/01/2020"; }
const char* LastDate() { return "31/12/2025"; }

}  // namespace scale
