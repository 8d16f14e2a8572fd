// The fixture library of the loan statistics by classification tests:
// titles in classifications of every kind (upper and lower case letters, a
// digit, the letters outside the list, none), one copy each; borrowers in
// roll classes whose descriptions differ in case; current loans and loan
// history records in and around March 2024. Today is 1 May 2024.
//
// Copies (class): A1 (A12), A2 (a5), B1 (B7), Z1 (Z9), D1 (5xx), L1 (L1),
// M1 (M1), W1 (W1), Y1 (Y1), E1 (none).
// Borrowers (roll class description, name): P1 (5A RED, ADAMS), P2 (5b red,
// BROWN), P3 (5B RED, CARTER), P4 (none, DAVIS), P10 (5A RED, EVANS).
// Loans (copy, borrower, lent): A1 P1 10/03; A2 P2 15/03; B1 P3 28/02;
// Z1 P4 undated; D1, L1, M1, W1 and Y1 P1 12/03.
// History (copy, borrower, sent, due back): B1 P10 20/02 05/03; Z1 P2 10/03
// 02/04; A1 P3 01/03 31/03.
#pragma once

#include "Kel641Ids.h"
#include "LoanStatClassDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LRoll.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kel641test
{

inline CText Day(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CLoanStatClassFixture : public ::testing::Test
{
protected:
    CLoanStatClassFixture()
    {
        m_library.SetToday(1, 5, 2024);
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL641_LAYOUT_SOURCE_DIR, m_library, {"LSTCLR01.ZMT"});
        CLRoll roll;
        for (auto [pszCode, pszDesc] : {std::pair{"5A", "5A RED"}, {"5L", "5b red"}, {"5B", "5B RED"}})
            CTestLibrary::AddRecord(roll, {{"CODE", pszCode}, {"DESC", pszDesc}}, {});
        for (auto [pszBarcode, pszRoll, pszSurname] :
             {std::tuple{"P1", "5A", "ADAMS"}, {"P2", "5L", "BROWN"}, {"P3", "5B", "CARTER"}, {"P4", "", "DAVIS"},
              {"P10", "5A", "EVANS"}})
            m_library.AddBorrower(pszBarcode, {{"GROUPCODE", pszRoll}, {"SURNAME", pszSurname}, {"GIVENNAME", "Pat"}});
        int nTitle = 0;
        for (auto [pszCopy, pszClass] : {std::pair{"A1", "A12"}, {"A2", "a5"}, {"B1", "B7"}, {"Z1", "Z9"}, {"D1", "5xx"},
                                         {"L1", "L1"}, {"M1", "M1"}, {"W1", "W1"}, {"Y1", "Y1"}, {"E1", ""}})
        {
            const std::string strBrlk = "T00000" + std::to_string(nTitle++);
            m_library.AddTitle(strBrlk.c_str(), (std::string("Title ") + pszCopy).c_str(), {{"CLASSN", pszClass}});
            m_library.AddCopy(pszCopy, strBrlk.c_str());
        }
        Loan("A1", "P1", Day(10, 3, 2024));
        Loan("A2", "P2", Day(15, 3, 2024));
        Loan("B1", "P3", Day(28, 2, 2024));
        Loan("Z1", "P4", "");
        for (const char* pszCopy : {"D1", "L1", "M1", "W1", "Y1"})
            Loan(pszCopy, "P1", Day(12, 3, 2024));
        History("B1", "P10", Day(20, 2, 2024), Day(5, 3, 2024));
        History("Z1", "P2", Day(10, 3, 2024), Day(2, 4, 2024));
        History("A1", "P3", Day(1, 3, 2024), Day(31, 3, 2024));
    }
    ~CLoanStatClassFixture() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    void Loan(const char* pszCopy, const char* pszBorrower, const CText& strLent)
    {
        m_library.AddLoan(pszCopy, pszBorrower, CDate(1, 6, 2024), {{"LENT", strLent}});
    }
    // A returned loan: lent on strSent, back on strDue (the history's DUEDATE).
    static void History(const char* pszCopy, const char* pszBorrower, const CText& strSent, const CText& strDue)
    {
        CLLoanhis history;
        CTestLibrary::AddRecord(history,
                                {{"BARCODE", pszCopy}, {"BORRCODE", pszBorrower}, {"SENT", strSent},
                                 {"DUEDATE", strDue}, {"ACTUAL", strSent}},
                                {});
    }

    void Open()
    {
        m_pDlg = std::make_unique<CLoanStatClassDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_641_FORMAT); }

    // The letters with a count and their counts: "A3 B2".
    static std::string Counts(const std::vector<int>& a)
    {
        std::string str;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != 0)
                str += (str.empty() ? "" : " ") + std::string(1, CLoanStatClassDlg::kLetters[i]) + std::to_string(a[i]);
        return str;
    }
    // Loans, then returns: "A3 B2/A1".
    std::string Figures() { return Counts(m_pDlg->GetLoans()) + "/" + Counts(m_pDlg->GetReturns()); }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CLoanStatClassDlg> m_pDlg;
};

} // namespace kel641test
