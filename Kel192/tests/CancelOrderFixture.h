// The fixture of the cancelled orders and ordering statistics tests: five
// titles and their classes, four cancelled order items and an order
// history; the shipped layouts copied into the library's layout folder.
//
//   titles     T1 Alpha Atlas "b12" (B)   T2 Beta Botany "Q5" (Q)
//              T3 Gamma Guide "L3" (no main class)   T4 Delta Digits "5"
//              T5 Epsilon Essays, no class
//   cancelled  T1 ordered 01/03/2026, T2 10/03/2026, T3 20/03/2026,
//              T4 without an order date
//   history    (date order)  01/02 T2 5 x 99.00 (outside March)
//              02/03 T1 2 copies 30.00   02/03 T2 1 copy 10.00
//              05/03 T2 1 copy 10.00 (the same title again: no new title)
//              06/03 T3 1 copy 5.00 (counts nowhere)
//              07/03 T1 0 copies 20.00 (T1 again after another: a title)
#pragma once

#include "VUMAX32/LCanOrd.h"
#include "VUMAX32/LOrdhist.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <string>

namespace kel1192test
{

class CCancelOrderFixture : public ::testing::Test
{
protected:
    CCancelOrderFixture()
    {
        m_library.SetToday(15, 3, 2026);
        CopyShippedLayouts(KEL192_LAYOUT_SOURCE_DIR, m_library, {"CANCOR01.ZMT", "ORDSTR01.ZMT"});
        m_library.AddTitle("T1", "Alpha Atlas", {{"CLASSN", "b12"}});
        m_library.AddTitle("T2", "Beta Botany", {{"CLASSN", "Q5"}});
        m_library.AddTitle("T3", "Gamma Guide", {{"CLASSN", "L3"}});
        m_library.AddTitle("T4", "Delta Digits", {{"CLASSN", "5"}});
        m_library.AddTitle("T5", "Epsilon Essays", {{"CLASSN", ""}});
        AddCancelled("T1", CTestLibrary::Day(1, 3, 2026));
        AddCancelled("T2", CTestLibrary::Day(10, 3, 2026));
        AddCancelled("T3", CTestLibrary::Day(20, 3, 2026));
        AddCancelled("T4", "");
        AddHistory("T2", CTestLibrary::Day(1, 2, 2026), "5", "99.00");
        AddHistory("T1", CTestLibrary::Day(2, 3, 2026), "2", "30.00");
        AddHistory("T2", CTestLibrary::Day(2, 3, 2026), "1", "10.00");
        AddHistory("T2", CTestLibrary::Day(5, 3, 2026), "1", "10.00");
        AddHistory("T3", CTestLibrary::Day(6, 3, 2026), "1", "5.00");
        AddHistory("T1", CTestLibrary::Day(7, 3, 2026), "0", "20.00");
    }

    static void AddCancelled(const char* pszBrlk, const CText& strOrdered)
    {
        CLCanOrd table;
        CTestLibrary::AddRecord(table, {{"BRLK", pszBrlk}, {"ORDERDATE", strOrdered}}, {});
    }
    static void AddHistory(const char* pszBrlk, const CText& strDate, const char* pszQuantity, const char* pszCost)
    {
        CLOrdhist table;
        CTestLibrary::AddRecord(table,
                                {{"BRLK", pszBrlk}, {"DATE", strDate}, {"QUANTITY", pszQuantity}, {"COST", pszCost}},
                                {});
    }
    static void ClearHistory()
    {
        CLOrdhist table;
        ASSERT_TRUE(table.MustUse(2, 1));
        table.Zap();
        table.Close();
    }
    // The BRLKs of the cancelled items on file, in record order.
    static std::string Cancelled()
    {
        CLCanOrd table;
        EXPECT_TRUE(table.MustUse(0, 1));
        std::string str;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            str += (str.empty() ? "" : " ") + table.GetString("BRLK").str();
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel1192test
