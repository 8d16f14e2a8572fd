// The fine statistics dialog over the fixture ledger: which entries the
// "FINESTAT" view delivers for each set of restrictions and what "CRITERIA"
// answers; Print without a format; an empty selection; the dialog after a
// report; the printer's threads answered during a run while the dialog's
// thread does not pump its messages.
#include "FineStatFixture.h"

#include "FineStatDlg.h"
#include "FineStatView.h"
#include "Kel640Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "outside/ReportPrinter.h"

#include "KelRept/ReportInterfaces.h"
#include "testing/OffThreadPrinter.h"
#include "win/Wnd.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

using namespace kel640test;

namespace
{

class CFineStatDlgTest : public CFineStatFixture
{
protected:
    CFineStatDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    void Fill(const std::map<int, const char*>& mapFields)
    {
        for (auto [nID, pszText] : mapFields)
            m_dlg.SetDlgItemText(nID, pszText);
    }
    CFineStatView& View() { return *static_cast<CFineStatView*>(m_dlg.GetView(kFineStatAlias)); }
    bool PrintEnabled() { return m_dlg.GetDlgItem(IDC_640_PRINT)->IsWindowEnabled(); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(&m_dlg, IDC_640_FORMAT); }

    CPermission m_permission;
    CFineStatDlg m_dlg{nullptr, &m_permission};
};

struct SCase
{
    const char* pszWhy;
    std::map<int, const char*> mapFields;
    const char* pszEntries;   // letters of the entries delivered, sorted; "" nothing to print
    const char* pszCriteria;
};

// Entries: a B1 5A RED ADAMS 01/03; b B2 5B BLUE BROWN 15/03; c B3 6C CARTER
// 31/03; d B4 (no roll class) DAVIS 10/04; e B9 (no borrower) 20/03; f B2
// undated; g B10 5C GREEN EVANS 05/03.
const SCase s_aCases[] = {
    {"no restriction: the filter stays off, the whole ledger", {}, "abcdefg", ""},
    {"roll class to-bound compares two characters; trimmed, but shown as typed",
     {{IDC_640_ROLL_TO, " 5B "}}, "abf", "Roll class: to  5B "},
    {"roll class from-bound 5B refuses 5A and entries without a roll class",
     {{IDC_640_ROLL_FROM, "5B"}}, "bcfg", "Roll class: from 5B "},
    {"fine dates include both ends; an undated entry is refused",
     {{IDC_640_DATE_FROM, "01/03/2024"}, {IDC_640_DATE_TO, "15/03/2024"}}, "abg",
     "Fine date: from 01/03/2024 to 15/03/2024"},
    {"barcode compares whole texts: B10 is above B1",
     {{IDC_640_BARCODE_FROM, "B1"}, {IDC_640_BARCODE_TO, "B1"}}, "a", "Borrower Barcode: from B1 to B1"},
    {"barcode from-bound; a fine without a borrower record still has its barcode",
     {{IDC_640_BARCODE_FROM, "B2"}}, "bcdef", "Borrower Barcode: from B2 "},
    {"barcode bounds are used as typed: a trailing blank keeps B1 out",
     {{IDC_640_BARCODE_FROM, "B1 "}, {IDC_640_BARCODE_TO, "B1 "}}, "", "Borrower Barcode: from B1  to B1 "},
    {"name prefix; a fine without a borrower has no name and is refused",
     {{IDC_640_NAME_TO, "B"}}, "abf", "Borrower Name: to B"},
    {"groups on lines of their own, in their order",
     {{IDC_640_NAME_FROM, "E"}, {IDC_640_ROLL_FROM, "5A"}, {IDC_640_ROLL_TO, "5C"}, {IDC_640_DATE_TO, "31/03/2024"}},
     "g", "Roll class: from 5A to 5C\r\nFine date: to 31/03/2024\r\nBorrower Name: from E "},
    {"a from-bound above the to-bound selects nothing",
     {{IDC_640_ROLL_FROM, "6"}, {IDC_640_ROLL_TO, "5"}}, "", "Roll class: from 6 to 5"},
};

} // namespace

TEST_F(CFineStatDlgTest, RestrictionsSelectTheLedgerEntriesAndDescribeThemselves)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Fill(c.mapFields);
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText(c.pszCriteria));
        if (*c.pszEntries == 0)
            m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(m_dlg.PreReport(), *c.pszEntries != 0);
        EXPECT_EQ(Delivered(View()), c.pszEntries);
        EXPECT_EQ(View().GetFilter(), c.mapFields.empty() ? 0 : 1);
        m_dlg.PostReport();
        EXPECT_EQ(View().GetFilter(), 0);
        EXPECT_EQ(Delivered(View()), "abcdefg");
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText());
    }
    // Names the dialog leaves to the base.
    EXPECT_EQ(m_dlg.Retrieve("PREFIX"), CText("FSTATR"));
    EXPECT_EQ(m_dlg.Retrieve("criteria"), CText());
    m_dlg.DestroyWindow();
}

TEST_F(CFineStatDlgTest, PrintWaitsForAFormatAndAnEmptySelectionPrintsNothing)
{
    std::atomic<int> nPrinters{0};
    CMenuComponents::RegisterFactory("401", [&] {
        ++nPrinters;
        return new CReportPrinter;
    });
    ASSERT_TRUE(m_dlg.Create());
    EXPECT_EQ(Formats().GetCount(), 1);
    EXPECT_EQ(Formats().GetLayoutNumber(0), CText("01"));
    EXPECT_TRUE(PrintEnabled()) << "the first format at opening";
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_640_ROLL_FROM)->IsWindowEnabled());

    // Without a format Print is off, and the run itself refuses.
    Formats().SetCurSel(-1);
    Fill({{IDC_640_ROLL_FROM, "6"}, {IDC_640_ROLL_TO, "5"}});
    EXPECT_FALSE(PrintEnabled());
    m_user.ExpectMessageBox("No report format selected!", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    m_dlg.OnReport();
    EXPECT_EQ(View().GetFilter(), 0) << "nothing may be prepared without a format";

    // A format chosen: Print comes on; nothing passes, so nothing is printed
    // and the dialog keeps the user's choices for a corrected run.
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    EXPECT_TRUE(PrintEnabled());
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    GetDlgItemAs<CButton>(&m_dlg, IDC_640_PRINT)->Click();
    EXPECT_EQ(nPrinters.load(), 0);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_640_ROLL_FROM), CText("6"));
    EXPECT_EQ(Formats().GetCurSel(), 0);
    EXPECT_TRUE(PrintEnabled());
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_640_ROLL_TO)->IsWindowEnabled());

    // Clear empties the restrictions and keeps the format.
    GetDlgItemAs<CButton>(&m_dlg, IDC_640_CLEAR)->Click();
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_640_ROLL_FROM), CText());
    EXPECT_EQ(Formats().GetCurSel(), 0);

    // Without the print right Print stays off.
    m_permission.SetRights(0);
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    EXPECT_FALSE(PrintEnabled());
    m_dlg.DestroyWindow();
    CReportPrinter::Register();
}

TEST_F(CFineStatDlgTest, ThePrintersThreadsAreAnsweredWithoutTheDialogsThread)
{
    // What a thread of the printer asks and reads while the dialog's thread
    // waits for the report without handling its messages.
    struct SAsked
    {
        CText strCriteria, strPrefix, strLayout, strLowerCase, strOther;
        std::string strEntries;
    } asked;
    COffThreadPrinter printer([&](IReportDatabase& db) {
        asked.strCriteria = db.Retrieve("CRITERIA");
        asked.strPrefix = db.Retrieve("PREFIX");
        asked.strLayout = db.Retrieve("layout");
        asked.strLowerCase = db.Retrieve("criteria");
        asked.strOther = db.Retrieve("TOTAL");
        if (CDBViewOuter* pView = db.GetDBFile(kFineStatAlias))
            asked.strEntries = Delivered(*pView);
    });
    ASSERT_TRUE(m_dlg.Create());
    Fill({{IDC_640_DATE_FROM, "01/03/2024"}, {IDC_640_DATE_TO, "15/03/2024"}});
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    GetDlgItemAs<CButton>(&m_dlg, IDC_640_PRINT)->Click();

    EXPECT_TRUE(printer.AnsweredInTime()) << "a question waited for the dialog's thread";
    EXPECT_EQ(asked.strCriteria, CText("Fine date: from 01/03/2024 to 15/03/2024"));
    EXPECT_EQ(asked.strPrefix, CText("FSTATR"));
    EXPECT_EQ(asked.strLayout, CText("01"));
    EXPECT_EQ(asked.strLowerCase, CText());
    EXPECT_EQ(asked.strOther, CText());
    EXPECT_EQ(asked.strEntries, "abg");
    // After the run the dialog answers from its (cleared) fields again.
    EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText());
    EXPECT_EQ(View().GetFilter(), 0);
    m_dlg.DestroyWindow();
}
