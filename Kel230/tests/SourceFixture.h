// The fixture journals of the article index sources tests: journal records
// of source "L" (and one of another source), their articles, and the
// issues the library holds at this school and at another; the shipped
// layout copied into the library's layout folder, with a second layout.
#pragma once

#include "VUMAX32/LArticle.h"
#include "VUMAX32/LBibjnl.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kel230test
{

class CSourceFixture : public ::testing::Test
{
protected:
    CSourceFixture()
    {
        m_library.SetToday(15, 3, 2026);
        m_library.SetParameter("SchoolNum", "1");
        const std::filesystem::path layouts = std::filesystem::path(m_library.GetHome()) / "RZEMAR";
        std::filesystem::copy_file(std::filesystem::path(KEL230_LAYOUT_SOURCE_DIR) / "SOURC01.ZMT",
                                   layouts / "SOURC01.ZMT");
        std::filesystem::copy_file(layouts / "SOURC01.ZMT", layouts / "SOURC02.ZMT");
        // T1: three articles, only the last one's issue is held here.
        AddJournal("L", "T1", 6);
        AddArticle("A1", "T1", "");
        AddArticle("A2", "T1", CTestLibrary::Day(1, 2, 2026));
        AddArticle("A3", "T1", CTestLibrary::Day(1, 3, 2026));
        m_nHeldT1 = AddIssue("I1", "T1", CTestLibrary::Day(1, 3, 2026), "1");
        // T2: its article's issue is held at another school only; the issue
        // held here carries no article.
        AddJournal("L", "T2", 3);
        AddArticle("B1", "T2", CTestLibrary::Day(1, 2, 2026));
        AddIssue("I2", "T2", CTestLibrary::Day(1, 2, 2026), "2");
        AddIssue("I3", "T2", CTestLibrary::Day(8, 2, 2026), "1");
        // No title key.
        AddJournal("L", "", 1);
        AddArticle("C1", "", CTestLibrary::Day(1, 2, 2026));
        AddIssue("I4", "", CTestLibrary::Day(1, 2, 2026), "1");
        // T4: no articles.
        AddJournal("L", "T4", 2);
        AddIssue("I5", "T4", CTestLibrary::Day(1, 2, 2026), "1");
        // Another source.
        AddJournal("X", "T1", 9);
    }

    static void AddJournal(const char* pszSource, const char* pszBrlk, long nMonths)
    {
        CLBibjnl table;
        CTestLibrary::AddRecord(table, {{"SOURCE", pszSource}, {"BRLK", pszBrlk}, {"MONTHS", std::to_string(nMonths).c_str()}},
                                {});
    }
    static void AddArticle(const char* pszKey, const char* pszBrlk, const CText& strIssue)
    {
        CLArticle table;
        CTestLibrary::AddRecord(table, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {"ARTNAME", pszKey}, {"BRLK", pszBrlk},
                                        {"FULLPDATE", strIssue}},
                                {});
    }
    long AddIssue(const char* pszBarcode, const char* pszBrlk, const CText& strDate, const char* pszSchool)
    {
        return m_library.AddCopy(pszBarcode, pszBrlk, {{"FULLPDATE", strDate}, {"SCHOOL", pszSchool}});
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    long m_nHeldT1 = 0;
};

} // namespace kel230test
