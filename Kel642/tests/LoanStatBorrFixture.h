// The fixture library of the loan statistics by borrower tests. Today is
// 15 April 2024.
//
// Borrowers (roll class description, name): P1 (5A RED, ADAMS), P2 (5b red,
// BROWN), P3 (5B RED, CARTER), 1234 (none, DAVIS), 12345 (5A RED, EVANS).
// Copies (title): C1 Alpha, C2 Beta, C3 Gamma, C4 Delta; C9 is not on file.
// Loans (copy, borrower, lent, due): a C1 P1 05/03 15/04 (due today); b C2
// P2 10/03 14/04 (due yesterday); c C3 P3 20/02 10/04; d C9 1234 12/03 30/04.
// History (copy, borrower, sent, due date it had (ACTUAL), back (DUEDATE)):
// r C4 12345 20/02 02/03 05/03; s C1 P2 10/03 31/03 02/04; t C2 P3 01/03
// 20/03 15/03.
#pragma once

#include "Kel642Ids.h"
#include "LTmp642.h"
#include "LoanStatBorrDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LRoll.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kel642test
{

inline CText Day(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CLoanStatBorrFixture : public ::testing::Test
{
protected:
    CLoanStatBorrFixture()
    {
        m_library.SetToday(15, 4, 2024);
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL642_LAYOUT_SOURCE_DIR, m_library, {"LSTBOR01.ZMT"});
        m_library.AddOverdueFineRule("A", "0.20");
        CLRoll roll;
        for (auto [pszCode, pszDesc] : {std::pair{"5A", "5A RED"}, {"5L", "5b red"}, {"5B", "5B RED"}})
            CTestLibrary::AddRecord(roll, {{"CODE", pszCode}, {"DESC", pszDesc}}, {});
        for (auto [pszBarcode, pszRoll, pszSurname] :
             {std::tuple{"P1", "5A", "ADAMS"}, {"P2", "5L", "BROWN"}, {"P3", "5B", "CARTER"}, {"1234", "", "DAVIS"},
              {"12345", "5A", "EVANS"}})
            m_library.AddBorrower(pszBarcode, {{"GROUPCODE", pszRoll}, {"SURNAME", pszSurname}, {"GIVENNAME", "Pat"}});
        int nTitle = 0;
        for (auto [pszCopy, pszTitle] : {std::pair{"C1", "Alpha"}, {"C2", "Beta"}, {"C3", "Gamma"}, {"C4", "Delta"}})
        {
            const std::string strBrlk = "T00000" + std::to_string(nTitle++);
            m_library.AddTitle(strBrlk.c_str(), pszTitle);
            m_library.AddCopy(pszCopy, strBrlk.c_str());
        }
        m_mapLoans['a'] = Loan("C1", "P1", CDate(5, 3, 2024), CDate(15, 4, 2024));
        m_mapLoans['b'] = Loan("C2", "P2", CDate(10, 3, 2024), CDate(14, 4, 2024));
        m_mapLoans['c'] = Loan("C3", "P3", CDate(20, 2, 2024), CDate(10, 4, 2024));
        m_mapLoans['d'] = Loan("C9", "1234", CDate(12, 3, 2024), CDate(30, 4, 2024));
        m_mapHistory['r'] = History("C4", "12345", Day(20, 2, 2024), Day(2, 3, 2024), Day(5, 3, 2024));
        m_mapHistory['s'] = History("C1", "P2", Day(10, 3, 2024), Day(31, 3, 2024), Day(2, 4, 2024));
        m_mapHistory['t'] = History("C2", "P3", Day(1, 3, 2024), Day(20, 3, 2024), Day(15, 3, 2024));
    }
    ~CLoanStatBorrFixture() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    long Loan(const char* pszCopy, const char* pszBorrower, const CDate& lent, const CDate& due)
    {
        return m_library.AddLoan(pszCopy, pszBorrower, due, {{"LENT", lent.DtoS()}});
    }
    static long History(const char* pszCopy, const char* pszBorrower, const CText& strSent, const CText& strActual,
                        const CText& strBack)
    {
        CLLoanhis history;
        return CTestLibrary::AddRecord(history,
                                       {{"BARCODE", pszCopy}, {"BORRCODE", pszBorrower}, {"SENT", strSent},
                                        {"ACTUAL", strActual}, {"DUEDATE", strBack}},
                                       {});
    }

    void Open()
    {
        m_pDlg = std::make_unique<CLoanStatBorrDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_642_FORMAT); }

    // The events a view delivers, in its order: the type and the letter of
    // the loan or history record ("La", "Rr").
    std::string Delivered(CDBViewOuter& view)
    {
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += (str.empty() ? "" : " ") + Event(view);
        return str;
    }
    std::string Event(CDBViewOuter& view)
    {
        const long nLoan = view.GetLong("LOANREC");
        const long nHistory = view.GetLong("HISREC");
        char c = '?';
        for (auto [cLetter, nRecNo] : nLoan ? m_mapLoans : m_mapHistory)
            if (nRecNo == (nLoan ? nLoan : nHistory))
                c = cLetter;
        return view.GetString("TYPE", 1).str() + c;
    }
    // Every event of the table, sorted.
    std::string AllEvents()
    {
        CLTmp642& table = *m_pDlg->GetTable();
        table.SetType(0);
        std::vector<std::string> vec;
        for (int nType = 0; nType < 3; nType += 2)
        {
            table.SetType(nType);
            for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
                vec.push_back(Event(table));
        }
        std::sort(vec.begin(), vec.end());
        std::string str;
        for (const std::string& s : vec)
            str += (str.empty() ? "" : " ") + s;
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CLoanStatBorrDlg> m_pDlg;
    std::map<char, long> m_mapLoans;
    std::map<char, long> m_mapHistory;
};

} // namespace kel642test
