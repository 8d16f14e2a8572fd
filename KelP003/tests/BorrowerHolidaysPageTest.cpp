// The Other page's Holidays sub-page, driven by the scripted user through
// the frame's toolbar: the periods of the borrower shown only, adding one
// (a one-day period; the dates the add dialog refuses), editing it (a
// start after the end refused) and deleting it, and the toolbar and
// default button each state of the page gives the frame.
#include "borrowers/AddHolidayDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerHolidaysPage.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerOtherPage.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrhol.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using CFrame = CBorrowerMainDlg;
using H = CBorrowerHolidaysPage;
using O = CBorrowerOtherPage;

class CBorrowerHolidaysPageTest : public CLibraryTest
{
protected:
    void SetUp() override { m_permission.SetRights(CPermission::RightAll); }

    // Opens the frame on pszBarcode with the Holidays sub-page shown.
    void RunPage(const char* pszBarcode, const std::function<void(CFrame&, H&)>& fn)
    {
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&](CWnd* pWnd) -> INT_PTR {
            auto& frame = *static_cast<CFrame*>(pWnd);
            Click(frame, CFrame::IDC_ORDER_BARCODE);
            Show(frame, pszBarcode);
            Click(frame, CBorrowerDetailsDlg::IDC_THUMB_OTHER);
            CBorrowerOtherPage& other = *frame.GetOtherPage();
            Click(other, O::IDC_THUMB_HOLIDAYS);
            fn(frame, *other.GetHolidaysPage());
            return IDCANCEL;
        });
        CFrame frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static void Show(CFrame& frame, const char* pszBarcode)
    {
        frame.SetDlgItemText(IDC_FM_FINDEDIT, pszBarcode);
        Click(frame, IDC_FM_FIND);
        EXPECT_EQ(frame.GetView()->GetString("BARCODE"), pszBarcode);
    }
    static bool Enabled(CWnd& wnd, int nID) { return wnd.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    // The toolbar as "Add Edit Delete default" flags, e.g. "A-- A".
    static std::string Toolbar(CFrame& frame)
    {
        std::string str;
        str += Enabled(frame, IDC_FM_ADD) ? 'A' : '-';
        str += Enabled(frame, IDC_FM_EDITSAVE) ? 'E' : '-';
        str += Enabled(frame, IDC_FM_DELETE) ? 'D' : '-';
        const int nDef = frame.GetDefID();
        str += nDef == IDC_FM_ADD ? " A" : nDef == IDC_FM_FIND ? " F" : nDef == IDC_FM_EDITSAVE ? " E" : " ?";
        return str;
    }
    static std::vector<std::string> Lines(H& page)
    {
        std::vector<std::string> lines;
        auto* pList = GetDlgItemAs<CListBox>(page.GetFindDlg(), 2013);
        for (int n = 0; pList && n < pList->GetCount(); ++n)
        {
            CText str;
            pList->GetText(n, str);
            lines.push_back(str.str());
        }
        return lines;
    }
    static void AddPeriod(const char* pszBarcode, const CDate& start, const CDate& end)
    {
        CLBorrhol holidays;
        CTestLibrary::AddRecord(holidays, {{"BORRCODE", pszBarcode}, {"START", start.DtoS()}, {"END", end.DtoS()}}, {});
    }
    // The add dialog answered with the two dates typed, then OK pressed
    // (once per pair; a refused pair leaves it open for the next).
    void AnswerAdd(const std::vector<std::pair<const char*, const char*>>& vecTries)
    {
        m_user.OnModal(IDD_ADD_HOLIDAY, [vecTries](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CAddHolidayDlg*>(pWnd);
            for (const auto& [pszStart, pszEnd] : vecTries)
            {
                pDlg->SetDlgItemText(CAddHolidayDlg::IDC_START, pszStart);
                pDlg->SetDlgItemText(CAddHolidayDlg::IDC_END, pszEnd);
                Click(*pDlg, IDOK);
            }
            return pDlg->GetResult();
        });
    }

    CPermission m_permission;
    CScriptedUser m_user;
};

// A borrower without periods: nothing to edit or delete, Add the default.
// A one-day period is added through the dialog (after its refusals), shown
// for editing, saved and then deleted.
TEST_F(CBorrowerHolidaysPageTest, AddsAOneDayPeriodAndDeletesIt)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    m_user.ExpectMessageBox("Start date must be entered", IDOK, std::string("Add"), MB_OK | MB_ICONEXCLAMATION);
    m_user.ExpectMessageBox("End date must be entered", IDOK, std::string("Add"));
    m_user.ExpectMessageBox("End date must be later than start date", IDOK, std::string("Add"));
    m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"), MB_YESNO | MB_ICONQUESTION);
    RunPage("100", [&](CFrame& frame, H& page) {
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(Toolbar(frame), "A-- A");
        AnswerAdd({{"", "01/07/2027"}, {"01/07/2027", ""}, {"02/07/2027", "01/07/2027"}, {"01/07/2027", "01/07/2027"}});
        Click(frame, IDC_FM_ADD);
        ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(Toolbar(frame), "-E- E");
        EXPECT_EQ(page.GetDlgItemText(H::IDC_START), "01/07/2027");
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&page, H::IDC_START)->IsReadOnly());
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(Toolbar(frame), "AED F");
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&page, H::IDC_START)->IsReadOnly());
        EXPECT_EQ(Lines(page), std::vector<std::string>{"01/07/2027\t01/07/2027"});
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse); // the borrower was never edited

        Click(frame, IDC_FM_DELETE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_TRUE(Lines(page).empty());
        EXPECT_EQ(Toolbar(frame), "A-- A");
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 4u);
    CDBViewOuter log(CChangeLog::Definition());
    ASSERT_TRUE(log.Use(0, 1));
    std::vector<std::string> titles;
    for (int bOn = log.GoTop(); bOn && !log.IsEof(); bOn = log.Skip(1))
        if (log.GetString("TYPE") == "O" && log.GetString("FNAME") == "LBORRHOL")
            titles.push_back(log.GetString("DATA").str());
    EXPECT_EQ(titles, std::vector<std::string>(3, "100 01/07/2027 01/07/2027")); // add, save, delete
}

// The page's save refuses a start after the end and stays editing.
TEST_F(CBorrowerHolidaysPageTest, SaveRefusesAStartAfterTheEnd)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    AddPeriod("100", CDate(1, 7, 2027), CDate(10, 7, 2027));
    m_user.ExpectMessageBox("End date must be later than start date", IDOK, std::string("Borrower"),
                            MB_OK | MB_ICONEXCLAMATION);
    RunPage("100", [&](CFrame& frame, H& page) {
        EXPECT_EQ(Toolbar(frame), "AED F");
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        page.SetDlgItemText(H::IDC_END, "30/06/2027");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(H::IDC_END));
        page.SetDlgItemText(H::IDC_END, "12/07/2027");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
    });
    CLBorrhol holidays;
    ASSERT_TRUE(holidays.Use(0, 1));
    ASSERT_TRUE(holidays.GoTop());
    EXPECT_EQ(holidays.GetDate("END"), CDate(12, 7, 2027));
}

// Each borrower shows his own periods only; a longer barcode's are not his.
TEST_F(CBorrowerHolidaysPageTest, AnotherBorrowerShowsOnlyHisPeriods)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    Library().AddBorrower("1000", {{"SURNAME", "Baker"}});
    Library().AddBorrower("200", {{"SURNAME", "Cole"}});
    AddPeriod("100", CDate(1, 7, 2027), CDate(10, 7, 2027));
    AddPeriod("100", CDate(1, 12, 2027), CDate(2, 12, 2027));
    AddPeriod("1000", CDate(5, 5, 2027), CDate(6, 5, 2027));
    RunPage("100", [&](CFrame& frame, H& page) {
        EXPECT_EQ(Lines(page), (std::vector<std::string>{"01/07/2027\t10/07/2027", "01/12/2027\t02/12/2027"}));
        Show(frame, "1000");
        EXPECT_EQ(Lines(page), std::vector<std::string>{"05/05/2027\t06/05/2027"});
        EXPECT_EQ(page.GetDlgItemText(H::IDC_START), "05/05/2027");
        Show(frame, "200");
        EXPECT_TRUE(Lines(page).empty());
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(page.GetDlgItemText(H::IDC_START), "");
        EXPECT_EQ(Toolbar(frame), "A-- A");
    });
}

} // namespace
