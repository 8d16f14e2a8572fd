// The fixture subscriptions of the subscriptions due tests: two suppliers,
// three periodicals and their subscriptions (one of a periodical that is
// not on file); the shipped layout copied into the library's layout folder.
#pragma once

#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LSupplr.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kel202test
{

// Each test gets a fresh library with the records already on file, so a test body only has to
// script the user and run the report.
class CSubsDueFixture : public ::testing::Test
{
protected:
    CSubsDueFixture()
    {
        // Day, month, year: 15 March 2026, before all the renewal dates below.
        m_library.SetToday(15, 3, 2026);
        CopyShippedLayouts(KEL202_LAYOUT_SOURCE_DIR, m_library, {"SBDUER01.ZMT"});
        CLSupplr suppliers;
        CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "S1"}, {"SUPNAME", "Acme Subscriptions"}}, {});
        CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "S2"}, {"SUPNAME", "Best Agency"}}, {});
        AddPeriodical("P1", "Alpha Monthly", "S1");
        AddPeriodical("P2", "Beta Weekly", "S1");
        AddPeriodical("P3", "Gamma News", "S2");
        // P1 is added before P2 but renews nine days later, so output in order of entry would
        // differ from output in renewal order.
        AddSubscription("P1", CTestLibrary::Day(10, 4, 2026), "2", "120.00");
        AddSubscription("P2", CTestLibrary::Day(1, 4, 2026), "1", "45.50");
        AddSubscription("P3", CTestLibrary::Day(31, 3, 2026), "1", "30.00");
        // No periodical P9 is added, so the seek in PreReport fails and this subscription must not
        // be printed.
        AddSubscription("P9", CTestLibrary::Day(5, 4, 2026), "1", "10.00");
    }

    static void AddPeriodical(const char* pszCode, const char* pszTitle, const char* pszSupplier)
    {
        CLPeriod table;
        CTestLibrary::AddRecord(table, {{"PERCODE", pszCode}, {"TITLE", pszTitle}, {"SUPCODE", pszSupplier}}, {});
    }
    static void AddSubscription(const char* pszCode, const CText& strRenew, const char* pszCopies, const char* pszCost)
    {
        CLPersub table;
        CTestLibrary::AddRecord(table,
                                {{"PERCODE", pszCode}, {"RENEWDATE", strRenew}, {"COPIES", pszCopies}, {"COST", pszCost}},
                                {});
    }

    // Members are destroyed in reverse order, so the library outlives the scripted user.
    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel202test
