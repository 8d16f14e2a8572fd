// The fixture of the top 100 tests: four titles (two GMDs), five copies,
// four borrowers (sex, scholastic year, borrower category), a loan history
// and current loans whose counts the tests name; the shipped layouts copied
// into the library's layout folder. Today is 1 May 2024.
//
//   title    GMD  loans counted (returned history records, current loans)
//   0000001  BK   3 returned (P1 twice, P3) + 1 current (P2) = 4; one
//                 renewal record (no ACTUAL) that never counts
//   0000002  BK   2 returned (P2, P1) + 1 current (P1, copy C2) = 3
//   0000003  VD   2 returned (P1, P4) = 2
//   0000004  BK   1 returned (P9, no borrower record) = 1
//   0000009       1 returned, no title record: never counted
// Copies: A1 (0000001), B1 (0000002), C1 (0000001), C2 (0000002), D1
// (0000003), E1 (0000004). Borrowers: P1 F year 7, P2 M year 8, P3 F year
// 10, P4 M year 11. The history records carry their borrower's SEX, SCHYEAR
// and BLC; RLC "A" but P4's "R"; LIMITCAT 1 but 0000003's 2.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kel270test
{

inline CText D(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CTop100Fixture : public ::testing::Test
{
protected:
    CTop100Fixture()
    {
        m_library.SetToday(1, 5, 2024);
        CopyShippedLayouts(KEL270_LAYOUT_SOURCE_DIR, m_library, {"TP100R01.ZMT", "TP100R02.ZMT"});
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddLoanCategory("R", "Reference");
        m_library.AddBorrowerCategory("S", "Students");
        m_library.AddBorrowerCategory("T", "Teachers");
        CLGMD gmd;
        for (auto [pszCode, pszDesc] : {std::pair{"BK", "Book"}, {"VD", "Video"}})
            CTestLibrary::AddRecord(gmd, {{"GMDCODE", pszCode}, {"DESC", pszDesc}}, {});
        m_library.AddTitle("0000001", "Alpha", {{"GMDCODE", "BK"}});
        m_library.AddTitle("0000002", "Beta", {{"GMDCODE", "BK"}});
        m_library.AddTitle("0000003", "Gamma", {{"GMDCODE", "VD"}});
        m_library.AddTitle("0000004", "Delta", {{"GMDCODE", "BK"}});
        for (auto [pszCopy, pszBrlk] : {std::pair{"A1", "0000001"}, {"B1", "0000002"}, {"C1", "0000001"},
                                        {"C2", "0000002"}, {"D1", "0000003"}, {"E1", "0000004"}})
            m_library.AddCopy(pszCopy, pszBrlk);
        AddBorrower("P1", "F", "7", "S", "ADAMS");
        AddBorrower("P2", "M", "8", "S", "BROWN");
        AddBorrower("P3", "F", "10", "T", "CLARK");
        AddBorrower("P4", "M", "11", "S", "DAVIS");

        AddHistory("A1", "0000001", "P1", D(10, 1, 2024), D(20, 1, 2024));
        AddHistory("A1", "0000001", "P3", D(10, 2, 2024), D(20, 2, 2024));
        AddHistory("C1", "0000001", "P1", D(1, 3, 2024), D(10, 3, 2024));
        AddHistory("C1", "0000001", "P1", D(1, 3, 2024), "", {{"RENEWDATE", D(5, 3, 2024)}});
        AddHistory("B1", "0000002", "P2", D(5, 1, 2024), D(6, 1, 2024));
        AddHistory("B1", "0000002", "P1", D(5, 6, 2023), D(6, 6, 2023));
        AddHistory("D1", "0000003", "P1", D(7, 1, 2024), D(8, 1, 2024), {{"GMDCODE", "VD"}, {"LIMITCAT", "2"}});
        AddHistory("D1", "0000003", "P4", D(7, 2, 2024), D(8, 2, 2024),
                   {{"GMDCODE", "VD"}, {"LIMITCAT", "2"}, {"RLC", "R"}});
        AddHistory("E1", "0000004", "P9", D(1, 4, 2024), D(2, 4, 2024));
        AddHistory("Z1", "0000009", "P2", D(1, 4, 2024), D(2, 4, 2024));
        AddLoan("A1", "P2", D(15, 4, 2024));
        AddLoan("C2", "P1", D(20, 4, 2024));
    }

    void AddBorrower(const char* pszBarcode, const char* pszSex, const char* pszYear, const char* pszCategory,
                     const char* pszSurname)
    {
        m_library.AddBorrower(pszBarcode, {{"SEX", pszSex},
                                           {"SCHYEAR_CODE", pszYear},
                                           {"BORRCAT", pszCategory},
                                           {"SURNAME", pszSurname},
                                           {"GIVENNAME", "Pat"}});
        m_mapBorrowers[pszBarcode] = {pszSex, pszYear, pszCategory};
    }

    // The loan's borrower's SEX, SCHYEAR and BLC come with it; GMD "BK",
    // RLC "A" and LIMITCAT "1" unless aMore says otherwise.
    CFieldValues LoanFields(const char* pszBorrower, const CFieldValues& aMore)
    {
        static const std::vector<std::string> s_vecNone = {"", "", ""};
        const auto it = m_mapBorrowers.find(pszBorrower);
        const std::vector<std::string>& b = it == m_mapBorrowers.end() ? s_vecNone : it->second;
        CFieldValues a = {{"BORRCODE", pszBorrower}, {"SEX", b[0].c_str()}, {"SCHYEAR", b[1].c_str()},
                          {"BLC", b[2].c_str()},     {"GMDCODE", "BK"},       {"RLC", "A"},
                          {"LIMITCAT", "1"}};
        for (const auto& field : aMore)
            a.push_back(field);
        return a;
    }

    void AddHistory(const char* pszCopy, const char* pszBrlk, const char* pszBorrower, const CText& strSent,
                    const CText& strActual, const CFieldValues& aMore = {})
    {
        CFieldValues a = LoanFields(pszBorrower, aMore);
        a.insert(a.begin(), {{"BARCODE", pszCopy}, {"BRLK", pszBrlk}, {"SENT", strSent}, {"ACTUAL", strActual}});
        CLLoanhis history;
        CTestLibrary::AddRecord(history, a, {});
    }

    void AddLoan(const char* pszCopy, const char* pszBorrower, const CText& strLent)
    {
        CFieldValues a = LoanFields(pszBorrower, {{"LENT", strLent}});
        a.erase(a.begin());  // the borrower is AddLoan's own argument
        m_library.AddLoan(pszCopy, pszBorrower, CDate(1, 6, 2024), a);
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    std::map<std::string, std::vector<std::string>> m_mapBorrowers;
};

} // namespace kel270test
