// The fixture library of the loan statistics by gender tests: borrowers of
// both genders (and without one) in scholastic years 7, 10, K and none,
// copies in every kind of classification, and a dialog opened on it; loans
// and history records are added by each test. Today is 15 May 2024.
#pragma once

#include "GenderStatDlg.h"
#include "GenderStatTemp.h"
#include "Kel174Ids.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace kel174test
{

inline CText Day(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CGenderStatFixture : public ::testing::Test
{
protected:
    CGenderStatFixture()
    {
        m_library.SetToday(15, 5, 2024);
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL174_LAYOUT_SOURCE_DIR, m_library, {"GSTATR01.ZMT"});
        // barcode, sex, scholastic year
        for (auto [pszBarcode, pszSex, pszYear] :
             {std::tuple{"F7", "F", "7"}, {"M7", "M", "7"}, {"F10", "F", "10"}, {"MK", "M", "K"}, {"F0", "F", ""},
              {"N7", "", "7"}, {"X7", "X", "7"}})
            m_library.AddBorrower(pszBarcode, {{"SEX", pszSex}, {"SCHYEAR_CODE", pszYear}});
        // barcode, class
        for (auto [pszBarcode, pszClass] : {std::pair{"C099", "099"}, {"C100", "100"}, {"C950", "950"},
                                            {"CF", "F123"}, {"CE", ""}, {"C823", "823.9"}})
            m_library.AddCopy(pszBarcode, "B1", {{"DEWCLASS", pszClass}});
    }
    ~CGenderStatFixture() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    void Loan(const char* pszCopy, const char* pszBorrower, const CText& strLent)
    {
        m_library.AddLoan(pszCopy, pszBorrower, CDate(1, 12, 2024), {{"LENT", strLent}});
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

    void Open()
    {
        m_pDlg = std::make_unique<CGenderStatDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    void Click(int nID) { GetDlgItemAs<CButton>(m_pDlg.get(), nID)->Click(); }
    bool Checked(int nID) { return m_pDlg->IsDlgButtonChecked(nID) == BST_CHECKED; }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    CComboBox& List(int nID) { return *GetDlgItemAs<CComboBox>(m_pDlg.get(), nID); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_174_FORMAT); }
    // The dates (display form) and Loans and/or Renewals.
    void Choose(const char* pszFrom, const char* pszTo, bool bLoans, bool bRenewals)
    {
        Set(IDC_174_FROM, pszFrom);
        Set(IDC_174_TO, pszTo);
        if (Checked(IDC_174_LOANS) != bLoans)
            Click(IDC_174_LOANS);
        if (Checked(IDC_174_RENEWALS) != bRenewals)
            Click(IDC_174_RENEWALS);
    }

    // The table after asking for "GENDER", as the layout reads it: per
    // gender and class the columns that show ("TEXT_COUNTn" not empty) and
    // the total, "0 1 0 0 = 1".
    std::map<std::string, std::string> Table()
    {
        std::map<std::string, std::string> map;
        CDBViewOuter* pGenders = m_pDlg->GetDBFile("GENDER");
        for (int bOn = pGenders->GoTop(); bOn; bOn = pGenders->Skip(1))
        {
            CDBViewOuter* pRows = m_pDlg->GetDBFile("CLASSIFICATION");
            for (int b = pRows->GoTop(); b; b = pRows->Skip(1))
            {
                std::string str;
                for (int i = 1; i <= kYearColumns; ++i)
                    if (const CText strCount = pRows->GetString(("TEXT_COUNT" + std::to_string(i)).c_str());
                        !strCount.IsEmpty())
                        str += strCount.str() + " ";
                str += "= " + std::to_string(pRows->GetLong("TOTAL_COUNT"));
                map[pGenders->GetString("SEX").str() + "|" + pRows->GetString("CLASSN", 0).str()] = str;
            }
        }
        return map;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CGenderStatDlg> m_pDlg;
};

} // namespace kel174test
