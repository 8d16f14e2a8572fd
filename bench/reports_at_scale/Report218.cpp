// The loan activity worksheet (218): four collections of locations over the
// five years of loans.
#include "Kel218Ids.h"
#include "Reports.h"

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "testing/ScriptedUser.h"

namespace
{

// Names collection k (1..) and puts the location described pszLocation in it.
void Collect(CQorDlg& dlg, int k, const char* pszName, const char* pszLocation)
{
    // The answer to the title box is set up before the click on the next statement, so it is
    // waiting when that click opens the box.
    scale::User().OnModal(IDD_COLLECTIONTITLE, [pszName](CWnd* pWnd) -> INT_PTR {
        auto* pTitle = static_cast<CQorDlg*>(pWnd);
        pTitle->SetDlgItemText(IDC_218_TITLE_EDIT, pszName);
        scale::Click(*pTitle, IDOK);
        return IDOK;
    });
    // k counts from 1 and the table from 0: collection 1 uses kCollectionIds[0].
    scale::Click(dlg, kCollectionIds[k - 1].nTitle);
    // A start of -1 searches the list from its top.
    if (auto* pList = GetDlgItemAs<CListBox>(&dlg, IDC_218_UNASSIGNED))
        pList->SelectString(-1, pszLocation);
    scale::Click(dlg, kCollectionIds[k - 1].nInclude);
}

const scale::CReportRegistration s_report{{
    .strName = "218 loan activity worksheet",
    .pszModule = "Kel218",
    .pszComponent = "218",
    .nTemplate = IDD_LOANWORKSHEET,
    .fnPrint =
        [](CQorDlg& dlg) {
            // Build describes a location as "Location " plus its code, so these texts must follow
            // s_aLocations. LIB is put in no collection.
            Collect(dlg, 1, "Fict", "Location FIC");
            Collect(dlg, 2, "Junior", "Location JUN");
            Collect(dlg, 3, "Ref", "Location REF");
            Collect(dlg, 4, "AV", "Location AV");
            scale::Text(dlg, IDC_218_FROM, scale::FirstDate());
            scale::Text(dlg, IDC_218_TO, scale::LastDate());
            scale::Layout(dlg, IDC_218_FORMAT, "01");
            scale::Click(dlg, IDC_218_PRINT);
        },
}};

}  // namespace
