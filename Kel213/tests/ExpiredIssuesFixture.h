// The fixture periodicals of the expired issues tests: titles with their
// bibliographic-journal records (months kept) and their issues (copies
// with a publication date); the shipped layout copied into the library's
// layout folder.
#pragma once

#include "VUMAX32/LBibjnl.h"
#include "VUMAX32/LPeriod.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kel213test
{

class CExpiredIssuesFixture : public ::testing::Test
{
protected:
    CExpiredIssuesFixture()
    {
        m_library.SetToday(15, 3, 2026);
        CopyShippedLayouts(KEL213_LAYOUT_SOURCE_DIR, m_library, {"PDEXPR01.ZMT"});
        // Kept two months: A1 expires after 15/03/2026, A2 after 10/03, A3 after 01/05.
        AddPeriodical("P1", "Alpha Monthly", "T1", 2);
        AddIssue("A1", "T1", CTestLibrary::Day(15, 1, 2026));
        AddIssue("A2", "T1", CTestLibrary::Day(10, 1, 2026));
        AddIssue("A3", "T1", CTestLibrary::Day(1, 3, 2026));
        // Months 0: kept for good.
        AddPeriodical("P2", "Beta Weekly", "T2", 0);
        AddIssue("B1", "T2", CTestLibrary::Day(1, 1, 2020));
        // No journal record: kept for good.
        AddPeriodical("P3", "Gamma News", "T3", -1);
        AddIssue("G1", "T3", CTestLibrary::Day(1, 1, 2020));
        // No title record key: never listed, though its issues are old.
        AddPeriodical("P4", "Delta Digest", "", 1);
        AddIssue("D1", "", CTestLibrary::Day(1, 1, 2020));
        // Kept a year.
        AddPeriodical("P5", "Epsilon Annual", "T5", 12);
        AddIssue("E1", "T5", CTestLibrary::Day(1, 1, 2024));
        AddIssue("E2", "T5", CTestLibrary::Day(1, 1, 2026));
    }

    // nMonths -1: no journal record.
    static void AddPeriodical(const char* pszCode, const char* pszTitle, const char* pszBrlk, long nMonths)
    {
        CLPeriod period;
        CTestLibrary::AddRecord(period, {{"PERCODE", pszCode}, {"TITLE", pszTitle}, {"BRLK", pszBrlk}}, {});
        if (nMonths < 0)
            return;
        CLBibjnl journal;
        CTestLibrary::AddRecord(journal, {{"BRLK", pszBrlk}, {"MONTHS", std::to_string(nMonths).c_str()}}, {});
    }

    void AddIssue(const char* pszBarcode, const char* pszBrlk, const CText& strDate)
    {
        m_library.AddCopy(pszBarcode, pszBrlk, {{"FULLPDATE", strDate}});
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel213test
