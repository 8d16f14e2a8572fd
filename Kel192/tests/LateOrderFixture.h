// The fixture of the claims tests, today 15/03/2026: three suppliers, their
// orders and ordered items, and the shipped claims layout copied into the
// library's layout folder.
//
//   S1 Acme Books     e-mail, account AC-100, lead 14; order A1 of 01/02/2026
//   S2 Best Supplies  no e-mail, no account, lead 7;   order B1 of 10/03/2026
//   S3 Cheap Paper    no e-mail, lead 5;               order C1 of 15/03/2026
//
//   item  type supplier order due         claimed title
//   Late  O    S1       A1    14/03/2026  no      T1 "Late Atlas"   2 x 10.50
//   Old   O    S1       A1    01/03/2026  yes     T2 "Old Botany"   1 x 20.00
//   Blank O    S2       B1    (empty)     no      T3 "Blank Chemistry" 3 x 5.25
//   Today O    S3       C1    15/03/2026  no      T4 "Today Drama"
//   NoSup O    S9       Z1    (empty)     no      T5 (no such supplier)
//   NoOrd O    S1       A9    (empty)     no      T6 (no such order)
//   Wish  W    S1       A1    01/01/2026  no      T7 (a wish, never claimed)
//
// Opening the dialog gives Blank the due date 10/03/2026 (late), and leaves
// NoSup and NoOrd without one (never late).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LOrder.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/LWish.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>


namespace kel192test
{

class CLateOrderFixture : public ::testing::Test
{
protected:
    CLateOrderFixture()
    {
        m_library.SetToday(15, 3, 2026);
        CopyShippedLayouts(KEL192_LAYOUT_SOURCE_DIR, m_library, {"ACLATN01.ZMT"});
        CLSupplr suppliers;
        CTestLibrary::AddRecord(suppliers,
                                {{"SUPCODE", "S1"},
                                 {"SUPNAME", "Acme Books"},
                                 {"EMAIL", "orders@acme.example"},
                                 {"ACCOUNT", "AC-100"},
                                 {"LEAD", "14"}},
                                {});
        CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "S2"}, {"SUPNAME", "Best Supplies"}, {"LEAD", "7"}}, {});
        CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "S3"}, {"SUPNAME", "Cheap Paper"}, {"LEAD", "5"}}, {});
        AddOrder("S1", "A1", CTestLibrary::Day(1, 2, 2026));
        AddOrder("S2", "B1", CTestLibrary::Day(10, 3, 2026));
        AddOrder("S3", "C1", CTestLibrary::Day(15, 3, 2026));
        m_library.AddTitle("T1", "Late Atlas");
        m_library.AddTitle("T2", "Old Botany");
        m_library.AddTitle("T3", "Blank Chemistry");
        m_library.AddTitle("T4", "Today Drama");
        m_nLate = AddItem("O", "S1", "A1", "T1", CTestLibrary::Day(14, 3, 2026), "2", "10.50");
        m_nOld = AddItem("O", "S1", "A1", "T2", CTestLibrary::Day(1, 3, 2026), "1", "20.00", true);
        m_nBlank = AddItem("O", "S2", "B1", "T3", "", "3", "5.25");
        m_nToday = AddItem("O", "S3", "C1", "T4", CTestLibrary::Day(15, 3, 2026), "1", "9.99");
        m_nNoSupplier = AddItem("O", "S9", "Z1", "T5", "", "1", "1.00");
        m_nNoOrder = AddItem("O", "S1", "A9", "T6", "", "1", "1.00");
        m_nWish = AddItem("W", "S1", "A1", "T7", CTestLibrary::Day(1, 1, 2026), "1", "1.00");
    }

    static void AddOrder(const char* pszSupplier, const char* pszOrder, const CText& strDate)
    {
        CLOrder table;
        CTestLibrary::AddRecord(table, {{"SUPCODE", pszSupplier}, {"ORDERNO", pszOrder}, {"DATE", strDate}}, {});
    }
    static long AddItem(const char* pszType, const char* pszSupplier, const char* pszOrder, const char* pszBrlk,
                        const CText& strDue, const char* pszQuantity, const char* pszCost, bool bClaimed = false)
    {
        CLWish table;
        return CTestLibrary::AddRecord(table,
                                       {{"TYPE", pszType},
                                        {"SUPCODE", pszSupplier},
                                        {"ORDERNO", pszOrder},
                                        {"BRLK", pszBrlk},
                                        {"DUE", strDue},
                                        {"QUANTITY", pszQuantity},
                                        {"COST", pszCost},
                                        {"CLAIMED", bClaimed ? "T" : "F"}},
                                       {});
    }

    // An order item as stored now.
    struct SItem
    {
        CDate due;
        long nDelivery = 0;
        bool bClaimed = false;
    };
    static SItem Item(long nRecNo)
    {
        CLWish table;
        SItem item;
        if (table.Use(0, 1) && table.GoTo(nRecNo))
            item = {table.GetDate("DUE"), table.GetLong("DELIVERY"), table.GetBool("CLAIMED")};
        return item;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    long m_nLate = 0;
    long m_nOld = 0;
    long m_nBlank = 0;
    long m_nToday = 0;
    long m_nNoSupplier = 0;
    long m_nNoOrder = 0;
    long m_nWish = 0;
};

} // namespace kel192test
