// The fixture library of the loan activity worksheet tests. Today is
// 1 May 2024; the runs count March 2024.
//
// Locations: FIC Fiction, RF Reference (a code shorter than the field, so
// stored padded), JUN Junior, AUD Audio, and one without a code (left out
// of the lists).
// Copies (location, class): C1 FIC " 823.9"; C2 RF "100"; C3 JUN "A12";
// C4 JUN ""; C5 AUD "500"; C6 no location "300".
// Loans (lent): C1 10/03; C2 15/03; C3 20/02 (outside); C6 10/03.
// History: C4 lent 05/03, back 09/03; C3 renewed 12/03 (not back); C5 lent
// 10/03, back 11/03; C2 lent 01/02, back 05/02 (outside).
#pragma once

#include "CollectionTitleAdd.h"
#include "Kel218Ids.h"
#include "LoanWorksheetDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLocatn.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kel218test
{

inline CText Day(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CLoanWorksheetFixture : public ::testing::Test
{
protected:
    CLoanWorksheetFixture()
    {
        m_library.SetToday(1, 5, 2024);
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL218_LAYOUT_SOURCE_DIR, m_library, {"LASWKR01.ZMT"});
        CLLocatn locations;
        for (auto [pszCode, pszDesc] : {std::pair{"FIC", "Fiction"}, {"RF", "Reference"}, {"JUN", "Junior"},
                                        {"AUD", "Audio"}, {"", "Nowhere"}})
            CTestLibrary::AddRecord(locations, {{"LOCATION", pszCode}, {"DESC", pszDesc}}, {});
        int nTitle = 0;
        for (auto [pszCopy, pszLocation, pszClass] :
             {std::tuple{"C1", "FIC", " 823.9"}, {"C2", "RF", "100"}, {"C3", "JUN", "A12"}, {"C4", "JUN", ""},
              {"C5", "AUD", "500"}, {"C6", "", "300"}})
        {
            const std::string strBrlk = "T00000" + std::to_string(nTitle++);
            m_library.AddTitle(strBrlk.c_str(), (std::string("Title ") + pszCopy).c_str());
            m_library.AddCopy(pszCopy, strBrlk.c_str(), {{"LOCATION", pszLocation}, {"DEWCLASS", pszClass}});
        }
        Loan("C1", Day(10, 3, 2024));
        Loan("C2", Day(15, 3, 2024));
        Loan("C3", Day(20, 2, 2024));
        Loan("C6", Day(10, 3, 2024));
        History("C4", Day(5, 3, 2024), Day(9, 3, 2024), "");
        History("C3", Day(1, 2, 2024), "", Day(12, 3, 2024));
        History("C5", Day(10, 3, 2024), Day(11, 3, 2024), "");
        History("C2", Day(1, 2, 2024), Day(5, 2, 2024), "");
    }

    ~CLoanWorksheetFixture() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    void Loan(const char* pszCopy, const CText& strLent)
    {
        m_library.AddLoan(pszCopy, "P1", CDate(1, 6, 2024), {{"LENT", strLent}});
    }

    static void History(const char* pszCopy, const CText& strSent, const CText& strActual, const CText& strRenewed)
    {
        CLLoanhis history;
        CTestLibrary::AddRecord(history,
                                {{"BARCODE", pszCopy}, {"BORRCODE", "P1"}, {"SENT", strSent}, {"ACTUAL", strActual},
                                 {"RENEWDATE", strRenewed}},
                                {});
    }

    void Open()
    {
        m_pDlg = std::make_unique<CLoanWorksheetDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }

    // Names collection k through its title button and the title dialog.
    void Name(int k, const char* pszTitle)
    {
        m_user.OnModal(IDD_COLLECTIONTITLE, [pszTitle](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_218_TITLE_EDIT, pszTitle);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return IDOK;
        });
        GetDlgItemAs<CButton>(m_pDlg.get(), kCollectionIds[k - 1].nTitle)->Click();
    }

    // Moves the location shown as pszDesc into collection k.
    void Put(const char* pszDesc, int k)
    {
        ASSERT_GE(m_pDlg->Unassigned().SelectString(-1, pszDesc), 0) << pszDesc;
        GetDlgItemAs<CButton>(m_pDlg.get(), kCollectionIds[k - 1].nInclude)->Click();
    }

    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_218_FORMAT); }
    bool PrintEnabled() { return m_pDlg->GetDlgItem(IDC_218_PRINT)->IsWindowEnabled(); }

    // The worksheet's nonzero cells, row by row: "800:CAT1=1,CAT4=1 ...".
    std::string Grid()
    {
        CLoanWorksheetTemp& table = *m_pDlg->Worksheet();
        std::string str;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            std::string strRow;
            for (int n = 1; n <= 12; ++n)
                if (const long nCount = table.GetLong(("CAT" + std::to_string(n)).c_str()))
                    strRow += (strRow.empty() ? "" : ",") + ("CAT" + std::to_string(n)) + "=" + std::to_string(nCount);
            if (!strRow.empty())
                str += (str.empty() ? "" : " ") + table.GetString("CLASSIF", 1).str() + ":" + strRow;
        }
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CLoanWorksheetDlg> m_pDlg;
};

} // namespace kel218test
