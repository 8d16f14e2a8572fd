// Reservations to retrieve (295) of the last month.
#include "Kel295Ids.h"
#include "Reports.h"
#include "ScaleLibrary.h"

#include "VUMAX32/LReserve.h"
#include "testing/LibraryBuilder.h"

namespace
{

// Reservations of titles by borrowers, placed over the month before today.
void AddReservations()
{
    // Lasts as long as the process, so a second call returns at once and the reservations aren't
    // appended twice.
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    const scale::SSizes sizes = scale::Sizes();
    CLReserve reservations;
    reservations.MustUse(1, 1);
    for (long i = 1; i <= sizes.nReservations; ++i)
    {
        reservations.AppendBlank();
        // Stepping by 37 and wrapping at the number of borrowers spreads the reservations: with
        // 1,000 borrowers, i = 1 gives B0000038 and i = 2 gives B0000075.
        reservations.Replace("BORRCODE", scale::Numbered("B", 1 + (i * 37) % sizes.nBorrowers).c_str());
        reservations.Replace("BRLK", scale::TitleCode(1 + (i * 29) % sizes.nTitles).c_str());
        // One to thirty days before Today(): 9 March 2025 back to 8 February.
        reservations.Replace("STARTDATE", (scale::Today() - 1 - i % 30).DtoS());
        reservations.Replace("AVAIL", "F");
        reservations.ReplaceRecord();
    }
}

const scale::CReportRegistration s_report{{
    .strName = "295 reservations",
    .pszModule = "Kel295",
    .pszComponent = "295",
    .nTemplate = IDD_RESERVATIONLIST,
    .fnPrint =
        [](CQorDlg& dlg) {
            // The range must enclose the start dates written by AddReservations.
            scale::Text(dlg, IDC_295_FROM, "01/01/2025");
            scale::Text(dlg, IDC_295_TO, "31/03/2025");
            scale::Layout(dlg, IDC_295_FORMAT, "01");
            scale::Click(dlg, IDC_295_PRINT);
        },
    .fnPrepare = &AddReservations,
}};

}  // namespace
