// The fixture library of the reservations list tests: borrowers of two
// categories with loan rules and one without, four titles with copies on
// the shelf and on loan, and a dialog opened on it; reservations are added
// by each test. Today is 15 May 2024.
#pragma once

#include "Kel295Ids.h"
#include "ReservationListDlg.h"
#include "ReservationTempView.h"
#include "ReservedOnLoanView.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kel295test
{

inline CText Day(int nDay, int nMonth, int nYear)
{
    return CTestLibrary::Day(nDay, nMonth, nYear);
}

class CReservationFixture : public ::testing::Test
{
protected:
    CReservationFixture()
    {
        m_library.SetToday(15, 5, 2024);
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL295_LAYOUT_SOURCE_DIR, m_library, {"RESRVL01.ZMT", "RESRVL02.ZMT", "RESRVL03.ZMT", "RESRVL04.ZMT", "RESRVL51.ZMT"});
        // barcode, category, surname
        for (auto [pszBarcode, pszCategory, pszSurname] :
             {std::tuple{"B1", "A", "Adams"}, {"B2", "A", "Brown"}, {"B3", "Z", "Clark"}, {"L1", "A", "Lee"},
              {"L2", "A", "Moss"}})
            m_library.AddBorrower(pszBarcode, {{"BORRCAT", pszCategory}, {"SURNAME", pszSurname}, {"GIVENNAME", "Al"}});
        m_library.AddDueDateRule("A", "A", 14);
        for (auto [pszTitle, pszName] : {std::pair{"T1", "First title"}, {"T2", "Second title"}, {"T3", "Third title"},
                                         {"T4", "Fourth title"}})
            m_library.AddTitle(pszTitle, pszName);
        // copy, title, status; on loan to, due
        struct SCopy
        {
            const char* pszCopy;
            const char* pszTitle;
            const char* pszStatus;
            const char* pszLoan;
            int nDueDay;
        };
        for (const SCopy& c : {SCopy{"C11", "T1", "A", "", 0}, {"C12", "T1", "M", "L1", 20}, {"C13", "T1", "D", "", 0},
                               {"C14", "T1", "", "", 0}, {"C21", "T2", "A", "L1", 10}, {"C22", "T2", "A", "L2", 3},
                               {"C31", "T3", "A", "", 0}, {"C41", "T4", "A", "L2", 12}})
        {
            m_library.AddCopy(c.pszCopy, c.pszTitle, {{"STATUS", c.pszStatus}});
            if (*c.pszLoan)
                m_library.AddLoan(c.pszCopy, c.pszLoan, CDate(c.nDueDay, 6, 2024));
        }
    }
    ~CReservationFixture() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    // A reservation of a title (pszCopy empty) or of a copy.
    void Reserve(const char* pszBorrower, const char* pszTitle, const char* pszCopy, const CText& strStart,
                 const CText& strEnd, bool bAvailable = false)
    {
        m_library.AddReservation(pszBorrower, pszTitle,
                                 {{"BARCODE", pszCopy}, {"STARTDATE", strStart}, {"ENDDATE", strEnd},
                                  {"AVAIL", bAvailable ? "T" : "F"}});
    }

    void Open()
    {
        m_pDlg = std::make_unique<CReservationListDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_295_FORMAT); }

    // The records a list view lets through, in its order, as
    // "borrower copy status loan-borrower loan-name due rank".
    static std::vector<std::string> Lines(CDBViewOuter* pView)
    {
        std::vector<std::string> vec;
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
        {
            std::string str;
            for (const char* pszField : {"BORRCODE", "BARCODE", "STATUS", "LOANCODE", "LOANNAME"})
                str += pView->GetString(pszField).str() + "|";
            const CDate dDue = pView->GetDate("DUEDATE");
            str += (dDue.IsEmpty() ? std::string() : dDue.Export(-2).str()) + "|" + std::to_string(pView->GetLong("RANK"));
            vec.push_back(str);
        }
        return vec;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CReservationListDlg> m_pDlg;
};

} // namespace kel295test
