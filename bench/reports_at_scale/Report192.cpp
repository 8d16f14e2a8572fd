// The acquisitions reports of module 192: claims for late orders (192),
// cancelled orders (1192) and ordering statistics (1193), over two thousand
// order items, their orders and suppliers, cancelled items and the order
// history of the five years. Nothing is marked claimed or purged.
#include "Kel192Ids.h"
#include "Reports.h"
#include "ScaleLibrary.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LCanOrd.h"
#include "VUMAX32/LOrder.h"
#include "VUMAX32/LOrdhist.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/LWish.h"
#include "testing/LibraryBuilder.h"

namespace
{

// Writes suppliers, orders, order items, cancelled items and history in one transaction, once per
// process however many of the three reports ask for it. Sizes().nOrders sets the amounts: 2000
// gives 200 orders, 2000 items, 500 cancelled items and 10000 history records. It must be at least
// 10, because the item loop takes a remainder by nOrders / 10.
void AddOrders()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    const scale::SSizes sizes = scale::Sizes();
    const CDate today = scale::Today();
    CDBTransaction transaction("add the orders");
    for (long i = 1; i <= 20; ++i)
    {
        CLSupplr suppliers;
        // The first two characters of the numbered code are cut off. Orders and items build
        // SUPCODE by the same expression, and all three must change together or the orders lose
        // their supplier.
        CLibraryBuilder::AddRecord(suppliers, {{"SUPCODE", scale::Numbered("S", i).substr(2).c_str()},
                                               {"SUPNAME", ("Supplier " + std::to_string(i)).c_str()},
                                               {"LEAD", "14"}},
                                   {});
    }
    CLOrder orders;
    orders.MustUse(1, 1);
    for (long i = 1; i <= sizes.nOrders / 10; ++i)
    {
        orders.AppendBlank();
        orders.Replace("SUPCODE", scale::Numbered("S", 1 + i % 20).substr(2).c_str());
        orders.Replace("ORDERNO", scale::Numbered("O", i).c_str());
        orders.Replace("DATE", (today - 30 - i % 300).DtoS());
        orders.ReplaceRecord();
    }
    CLWish items;
    items.MustUse(1, 1);
    for (long i = 1; i <= sizes.nOrders; ++i)
    {
        // Deals the items round the orders, ten to each when nOrders is a multiple of 10. The
        // supplier is then worked out from the order's number, not the item's, so that it agrees
        // with the order: item 25 of 2000 belongs to order 26, and both carry supplier 1 + 26 % 20
        // = 7.
        const long nOrder = 1 + i % (sizes.nOrders / 10);
        items.AppendBlank();
        items.Replace("TYPE", "O");
        items.Replace("SUPCODE", scale::Numbered("S", 1 + nOrder % 20).substr(2).c_str());
        items.Replace("ORDERNO", scale::Numbered("O", nOrder).c_str());
        items.Replace("BRLK", scale::TitleCode(1 + (i * 31) % sizes.nTitles).c_str());
        // Due 1 to 200 days before today, so that every item is late.
        items.Replace("DUE", (today - 1 - i % 200).DtoS());
        items.Replace("QUANTITY", 1L + i % 3);
        items.Replace("COST", 10.0 + i % 40);
        items.ReplaceRecord();
    }
    CLCanOrd cancelled;
    cancelled.MustUse(1, 1);
    for (long i = 1; i <= sizes.nOrders / 4; ++i)
    {
        cancelled.AppendBlank();
        cancelled.Replace("BRLK", scale::TitleCode(1 + (i * 41) % sizes.nTitles).c_str());
        cancelled.Replace("ORDERDATE", (today - 1 - i % 1800).DtoS());
        cancelled.ReplaceRecord();
    }
    CLOrdhist history;
    history.MustUse(1, 1);
    for (long i = 1; i <= sizes.nOrders * 5; ++i)
    {
        history.AppendBlank();
        history.Replace("BRLK", scale::TitleCode(1 + (i * 43) % sizes.nTitles).c_str());
        // Counts forward from the history's start over 1800 days, about five years; 10000 records
        // put five or six on a day.
        history.Replace("DATE", (scale::HistoryStart() + i % 1800).DtoS());
        history.Replace("QUANTITY", 1L + i % 2);
        history.Replace("COST", 12.5 + i % 30);
        history.ReplaceRecord();
    }
    transaction.Commit();
}

// Shared by 1192 and 1193, which open the same dialog template; its layout and print controls go
// by the 192 ids.
void PrintOrders(CQorDlg& dlg)
{
    scale::Click(dlg, IDC_1192_RANGE);
    scale::Text(dlg, IDC_1192_FROM, scale::FirstDate());
    scale::Text(dlg, IDC_1192_TO, scale::LastDate());
    scale::Layout(dlg, IDC_192_FORMAT, "01");
    scale::Click(dlg, IDC_192_PRINT);
}

// The No answers the question about the printing, so the claims are not marked as made.
const scale::CReportRegistration s_late{{
    .strName = "192 claims for late orders",
    .pszModule = "Kel192",
    .pszComponent = "192",
    .nTemplate = IDD_LATEORDER,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Click(dlg, IDC_192_ALL);
            scale::Text(dlg, IDC_192_MESSAGE, "Please deliver these items.");
            scale::Layout(dlg, IDC_192_FORMAT, "01");
            scale::Click(dlg, IDC_192_PRINT);
        },
    .fnPrepare = &AddOrders,
    .aQuestions = {{"Did the claims for late orders print successfully?", IDNO}},
}};

// The purge is declined because AddOrders writes only once and would not put the items back for a
// later printing.
const scale::CReportRegistration s_cancelled{{
    .strName = "1192 cancelled orders",
    .pszModule = "Kel192",
    .pszComponent = "1192",
    .nTemplate = IDD_CANCELORDER,
    .fnPrint = &PrintOrders,
    .fnPrepare = &AddOrders,
    .aQuestions = {{"Do you wish to purge the printed order items?", IDNO}},
}};

const scale::CReportRegistration s_statistics{{
    .strName = "1193 ordering statistics",
    .pszModule = "Kel192",
    .pszComponent = "1193",
    .nTemplate = IDD_CANCELORDER,
    .fnPrint = &PrintOrders,
    .fnPrepare = &AddOrders,
}};

}  // namespace
