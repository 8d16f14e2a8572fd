// The fixture of the subscription ordering tests: three suppliers (AB with
// nothing to order beside ABC with lines, and XYZ), four periodicals and
// the subscriptions the tests name by code and number; the shipped layout
// copied into the library's layout folder.
//
//   ABC: P1-1  Monthly Maths 12MATH  2 copies 10.25  01/01/2025-31/12/2025, the library's
//        P1-2  Monthly Maths         1 copy    4.50  same period
//        P2-1  Daily News    13NEWS  1 copy    1.15  01/02/2025-31/01/2026
//        P2-2  renewed, not automatically: never listed
//        P2-3  renewed, automatically 1 copy   1.15  01/04/2025-31/03/2026
//        P4-1  no copies; P4-2 no start: never listed
//   XYZ: P3-1  Weekly World  "  WW"  3 copies 12.50  01/03/2025, 52 weeks
#pragma once

#include "IssueSchedule.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LPervar.h"
#include "VUMAX32/LSubdis.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/Operator.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kel215test
{

class CSubOrderFixture : public ::testing::Test
{
protected:
    CSubOrderFixture()
    {
        m_library.SetToday(1, 12, 2024);
        CopyShippedLayouts(KEL215_LAYOUT_SOURCE_DIR, m_library, {"PSORDN01.ZMT"});
        CLSupplr suppliers;
        for (auto [pszCode, pszName] :
             {std::pair{"AB", "Alpha Books"}, {"ABC", "Acme Subscriptions"}, {"XYZ", "Xylo News"}})
            CTestLibrary::AddRecord(suppliers, {{"SUPCODE", pszCode}, {"SUPNAME", pszName}}, {});
        // Issues: P1 monthly on the 15th, P2 and P4 monthly on the 1st, P3
        // weekly on Mondays (weekday 1).
        AddPeriodical("P1", "Monthly Maths", "ABC", "12MATH", {{"UNIT1", "15"}, {"SUBNO", "52"}});
        AddPeriodical("P2", "Daily News", "ABC", "13NEWS", {{"UNIT1", "1"}, {"SUBNO", "12"}});
        AddPeriodical("P3", "Weekly World", "XYZ", "  WW", {{"TIMEUNIT", "W"}, {"UNIT1", "1"}, {"SUBNO", "52"}});
        AddPeriodical("P4", "Science Now", "ABC", "14SCI", {{"UNIT1", "1"}, {"SUBNO", "12"}});
        AddSubscription("P1", 1, "2", "10.25", "20250101", "12", "M", {{"DESC", "Library"}});
        AddSubscription("P1", 2, "1", "4.5", "20250101", "12", "M");
        AddSubscription("P2", 1, "1", "1.15", "20250201", "12", "M");
        AddSubscription("P2", 2, "1", "1.15", "20250201", "12", "M", {{"RENEWED", "1"}});
        AddSubscription("P2", 3, "1", "1.15", "20250401", "12", "M", {{"RENEWED", "2"}, {"RENEWAUTO", "T"}});
        AddSubscription("P3", 1, "3", "12.5", "20250301", "52", "W");
        AddSubscription("P4", 1, "0", "3", "20250101", "12", "M");
        AddSubscription("P4", 2, "1", "3", "", "12", "M");
        CLPervar pervar;
        if (pervar.MustUse(1, 1))
            (void)CIssueSchedule::EnsureVariables(pervar);
        CLSubdis dissections;
        CTestLibrary::AddRecord(dissections, {{"DISSCODE", "DS1"}, {"DESC", "Periodicals"}, {"SPENT", "100"}}, {});
        COperator operators;
        const long nOperator = CTestLibrary::AddRecord(operators, {{"INIT", "JS"}, {"NAME", "Jo Smith"}}, {});
        CQorControl::SetOperator("JS", nOperator, "");
    }
    ~CSubOrderFixture() override { CQorComponent::m_nCurrentBuild = m_nBuild; }

    static void AddPeriodical(const char* pszCode, const char* pszTitle, const char* pszSupplier,
                              const char* pszItem, const CFieldValues& aMore = {})
    {
        CLPeriod periodicals;
        CTestLibrary::AddRecord(periodicals,
                                {{"PERCODE", pszCode}, {"TITLE", pszTitle}, {"SUPCODE", pszSupplier},
                                 {"ITEMCODE", pszItem}, {"FORMULA", "No. <ISS>"}, {"TIMEUNIT", "M"}, {"UNITS", "1"},
                                 {"NXTISSNUM", "1"}, {"BRLK", CText("T") + pszCode}},
                                aMore);
    }

    static void AddSubscription(const char* pszCode, int nNumber, const char* pszCopies, const char* pszCost,
                                const char* pszStart, const char* pszUnits, const char* pszLength,
                                const CFieldValues& aMore = {})
    {
        CLPersub subs;
        CTestLibrary::AddRecord(subs,
                                {{"PERCODE", pszCode}, {"SUBNUMBER", CText().FromInt(nNumber)},
                                 {"DESC_SUB", "Library"}, {"COPIES", pszCopies}, {"COST", pszCost},
                                 {"START", pszStart}, {"SUBUNIT", pszUnits}, {"SUBLNGTH", pszLength},
                                 {"RENEWDATE", *pszStart ? CText("2026") + (pszStart + 4) : CText()},
                                 {"RENEWUNIT", pszUnits}, {"RENEWLNGTH", pszLength}, {"GENISSUES", "T"},
                                 {"PAYMENT", "D"}, {"DISSCODE", "DS-1"}},
                                aMore);
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    unsigned m_nBuild = CQorComponent::m_nCurrentBuild;
};

} // namespace kel215test
