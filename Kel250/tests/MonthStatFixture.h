// The fixture library of the monthly loan statistics tests: borrowers of
// every type (and one without), copies in every kind of classification,
// and a dialog opened on it; loans and history records are added by each
// test. Today is 15 May 2024.
#pragma once

#include "Kel250Ids.h"
#include "MonthStatisticDlg.h"
#include "MonthStatisticView.h"
#include "MonthView.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kel250test
{

inline CText Day(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CMonthStatFixture : public ::testing::Test
{
protected:
    CMonthStatFixture()
    {
        m_library.SetToday(15, 5, 2024);
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL250_LAYOUT_SOURCE_DIR, m_library, {"MSTATR01.ZMT"});
        // barcode, type, sex, scholastic year
        for (auto [pszBarcode, pszType, pszSex, pszYear] :
             {std::tuple{"D7", "D", "F", "7"}, {"D10", "D", "M", "10"}, {"DK", "D", "F", "K"}, {"F1", "F", "M", ""},
              {"E1", "E", "F", ""}, {"I1", "I", "", ""}, {"N1", "", "F", ""}})
            m_library.AddBorrower(pszBarcode, {{"INTEXT", pszType}, {"SEX", pszSex}, {"SCHYEAR_CODE", pszYear}});
        // barcode, class
        for (auto [pszBarcode, pszClass] : {std::pair{"T1", "5.2"}, {"T2", "100"}, {"E3", "899.9"}, {"C4", "F SMI"},
                                            {"C5", ""}, {"T6", "950"}, {"C7", "099"}, {"C8", "0"}, {"C9", "1500"},
                                            {"E10", "900"}})
            m_library.AddCopy(pszBarcode, "B1", {{"DEWCLASS", pszClass}});
    }
    ~CMonthStatFixture() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    // A loan of copy pszCopy to pszBorrower lent on strLent; the loan
    // record's own sex and year when given.
    void Loan(const char* pszCopy, const char* pszBorrower, const CText& strLent, const char* pszSex = "",
              const char* pszYear = "")
    {
        m_library.AddLoan(pszCopy, pszBorrower, CDate(1, 12, 2024),
                          {{"LENT", strLent}, {"SEX", pszSex}, {"SCHYEAR", pszYear}});
    }
    // A history record: returned on strActual (empty: a renewal).
    void History(const char* pszCopy, const char* pszBorrower, const CText& strSent, const CText& strActual,
                 const CText& strRenewed)
    {
        CLLoanhis history;
        CTestLibrary::AddRecord(history,
                                {{"BARCODE", pszCopy}, {"BORRCODE", pszBorrower}, {"SENT", strSent},
                                 {"ACTUAL", strActual}, {"RENEWDATE", strRenewed}, {"DUEDATE", strSent}},
                                {});
    }

    void Open(UINT nTemplate = IDD_MONTHSTAT)
    {
        m_pDlg = std::make_unique<CMonthStatisticDlg>(nTemplate, nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    void Click(int nID) { GetDlgItemAs<CButton>(m_pDlg.get(), nID)->Click(); }
    bool Checked(int nID) { return m_pDlg->IsDlgButtonChecked(nID) == BST_CHECKED; }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    CComboBox& List(int nID) { return *GetDlgItemAs<CComboBox>(m_pDlg.get(), nID); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_250_FORMAT); }
    // Sets the period's lists (years as numbers) as the user picks them.
    void Period(int nFromMonth, int nFromYear, int nToMonth, int nToYear)
    {
        List(IDC_250_FROM_MONTH).SetCurSel(nFromMonth - 1);
        List(IDC_250_FROM_YEAR).SetCurSel(nFromYear - 1990);
        List(IDC_250_TO_MONTH).SetCurSel(nToMonth - 1);
        List(IDC_250_TO_YEAR).SetCurSel(nToYear - 1990);
        m_pDlg->Check();
    }
    void Numeric(bool bNumeric) { List(IDC_250_CLASSES).SetCurSel(bNumeric ? 1 : 0); }
    // Loans and/or Renewals checked, both restrictions All.
    void Include(bool bLoans, bool bRenewals)
    {
        if (Checked(IDC_250_LOANS) != bLoans)
            Click(IDC_250_LOANS);
        if (Checked(IDC_250_RENEWALS) != bRenewals)
            Click(IDC_250_RENEWALS);
    }

    // The count of a month's row (GetCount with day 0: the total), through
    // the model; -1 when the month or the row is missing.
    int Count(int nMonth, int nYear, const char* pszClass, int nDay = 0, const char* pszKind = nullptr)
    {
        const auto& months = m_pDlg->GetMonths();
        for (int i = 0; i < months.GetSize(); ++i)
        {
            if (months[i]->GetMonth() != nMonth || months[i]->GetYear() != nYear)
                continue;
            const auto& rows = months[i]->GetRows();
            for (int r = 0; r < rows.GetSize(); ++r)
                if (rows[r]->GetClassification() == CText(pszClass))
                    return nDay == 0 ? rows[r]->GetTotal(pszKind) : rows[r]->GetCount(nDay, pszKind);
        }
        return -1;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CMonthStatisticDlg> m_pDlg;
};

} // namespace kel250test
