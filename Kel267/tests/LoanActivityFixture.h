// The fixture collection of the loan activity tests: five titles, copies
// under a few call numbers, their current loans and loan history, two loan
// categories, two GMDs, a topic with two titles and one without any; the
// shipped layout copied into the library's layout folder. Today is
// 1 May 2024.
//
//   call number  title           copies (category): loans
//   B   100      0000004 Delta   D1 (A): returned 5 Jan 2024; D2 (A): none
//   FIC ADA      0000001 Alpha   A1 (A): on loan since 10 Apr 2024;
//                                A2 (A): returned twice in 2024 and a
//                                renewal record of 15 Feb 2024; A3 (A): none
//   NF  500 A    0000002 Beta    B1 (A): returned 20 Mar 2024
//   NF  500 A    0000003 Gamma   C1 (R): returned twice in 2024;
//                                C2 (A): on loan since 1 Apr 2024 and
//                                returned in June 2023
//   NF  600      0000002 Beta    B2 (A): returned in June 2023; B3 (A): none
//   REF 900      0000004 Delta   E1 (A): none
// Beta and Delta stand under two call numbers each; Gamma is a "VD", the
// others "BK"; years 1999 (Alpha), 2005 (Beta), 2010 (Gamma), 2020 (Delta),
// none for Epsilon (0000005), which has no copy. Topic SPACE: Alpha and
// Delta; topic EMPTY: no title.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kel267test
{

inline CText D(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CLoanActivityFixture : public ::testing::Test
{
protected:
    CLoanActivityFixture()
    {
        m_library.SetToday(1, 5, 2024);
        CopyShippedLayouts(KEL267_LAYOUT_SOURCE_DIR, m_library, {"LNACTR01.ZMT"});
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddLoanCategory("R", "Reference");
        CLGMD gmd;
        for (auto [pszCode, pszDesc] : {std::pair{"BK", "Book"}, {"VD", "Video"}})
            CTestLibrary::AddRecord(gmd, {{"GMDCODE", pszCode}, {"DESC", pszDesc}}, {});
        m_library.AddTitle("0000001", "Alpha", {{"GMDCODE", "BK"}, {"PUBYEAR", "1999"}});
        m_library.AddTitle("0000002", "Beta", {{"GMDCODE", "BK"}, {"PUBYEAR", "2005"}});
        m_library.AddTitle("0000003", "Gamma", {{"GMDCODE", "VD"}, {"PUBYEAR", "2010"}});
        m_library.AddTitle("0000004", "Delta", {{"GMDCODE", "BK"}, {"PUBYEAR", "2020"}});
        m_library.AddTitle("0000005", "Epsilon", {{"GMDCODE", "BK"}});

        AddCopyAt("D1", "0000004", "B", "100");
        AddHistory("D1", "0000004", D(2, 1, 2024), D(5, 1, 2024));
        AddCopyAt("D2", "0000004", "B", "100");

        AddCopyAt("A1", "0000001", "FIC", "ADA");
        m_library.AddLoan("A1", "P1", CDate(24, 4, 2024), {{"LENT", D(10, 4, 2024)}});
        AddCopyAt("A2", "0000001", "FIC", "ADA");
        AddHistory("A2", "0000001", D(10, 1, 2024), D(20, 1, 2024));
        AddHistory("A2", "0000001", D(1, 2, 2024), "", D(15, 2, 2024));
        AddHistory("A2", "0000001", D(1, 2, 2024), D(1, 3, 2024));
        AddCopyAt("A3", "0000001", "FIC", "ADA");

        AddCopyAt("B1", "0000002", "NF", "500", "A");
        AddHistory("B1", "0000002", D(5, 3, 2024), D(20, 3, 2024));
        AddCopyAt("C1", "0000003", "NF", "500", "A", "R");
        AddHistory("C1", "0000003", D(10, 2, 2024), D(20, 2, 2024));
        AddHistory("C1", "0000003", D(10, 3, 2024), D(20, 3, 2024));
        AddCopyAt("C2", "0000003", "NF", "500", "A");
        m_library.AddLoan("C2", "P2", CDate(15, 4, 2024), {{"LENT", D(1, 4, 2024)}});
        AddHistory("C2", "0000003", D(1, 6, 2023), D(15, 6, 2023));

        AddCopyAt("B2", "0000002", "NF", "600");
        AddHistory("B2", "0000002", D(1, 6, 2023), D(15, 6, 2023));
        AddCopyAt("B3", "0000002", "NF", "600");
        AddCopyAt("E1", "0000004", "REF", "900");

        CTopicCode topics;
        for (auto [pszCode, pszName] : {std::pair{"SPACE", "Space travel"}, {"EMPTY", "Nothing here"}})
            CTestLibrary::AddRecord(topics, {{"SUBCODE", pszCode}, {"SUBNAME", pszName}, {"SUBTYPE", "T"}}, {});
        CLSubCat links;
        for (const char* pszBrlk : {"0000001", "0000004"})
            CTestLibrary::AddRecord(links, {{"BRLK", pszBrlk}, {"SUBCODE", "SPACE"}, {"SUBSER", "T"}}, {});
    }

    void AddCopyAt(const char* pszBarcode, const char* pszBrlk, const char* pszLocation, const char* pszClass,
                   const char* pszSuffix = "", const char* pszCategory = "A")
    {
        m_library.AddCopy(pszBarcode, pszBrlk,
                          {{"LOCATION", pszLocation}, {"DEWCLASS", pszClass}, {"DEWSUFFIX", pszSuffix},
                           {"LOANSTATUS", pszCategory}});
    }

    // A loan-history record: returned on pszActual, or a renewal record
    // (pszActual empty) of pszRenewed.
    static void AddHistory(const char* pszBarcode, const char* pszBrlk, const CText& strSent, const CText& strActual,
                           const CText& strRenewed = "")
    {
        CLLoanhis history;
        CTestLibrary::AddRecord(history,
                                {{"BARCODE", pszBarcode},
                                 {"BRLK", pszBrlk},
                                 {"BORRCODE", "P1"},
                                 {"SENT", strSent},
                                 {"ACTUAL", strActual},
                                 {"RENEWDATE", strRenewed}},
                                {});
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel267test
