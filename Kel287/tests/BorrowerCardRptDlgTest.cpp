// The borrower cards dialog over the fixture borrowers: the card blocks a
// borrower gets, the roll-class lists of one gender, the years ahead of a
// student, the small template, a range typed only in From, Print's
// conditions and the dialog after a run, and a list table that cannot be
// made.
#include "CardFixture.h"

#include "BorrowerCardRptDlg.h"
#include "BorrowerCardView.h"
#include "Kel287Ids.h"
#include "RollBorrowerTemp.h"

#include "KELCPNT/QorComponent.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"
#include "testing/TempTableFile.h"

#include <QWidget>

#include <filesystem>
#include <set>

using namespace kel287test;

namespace
{

// Gives each test its own dialog with all rights, not yet created: the tests call Create
// themselves, and OpenViews before they touch the card view.
class CBorrowerCardRptDlgTest : public CCardFixture
{
protected:
    CBorrowerCardRptDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // Dereferences the dialog's card view, so the views have to be open before the first call.
    CBorrowerCardView& View() { return *m_dlg.GetCardView(); }
    bool Enabled(int nID) { return m_dlg.GetDlgItem(nID)->IsWindowEnabled(); }
    CButton& Button(int nID) { return *GetDlgItemAs<CButton>(&m_dlg, nID); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(&m_dlg, IDC_287_FORMAT); }
    // Puts the borrower view on the borrower with this barcode.
    void StandOn(const char* pszBarcode)
    {
        // Walks the view in its current order and under its current filter, so a borrower who is
        // filtered out counts as not found. That adds a failure but does not end the calling test.
        for (int bOn = View().GoTop(); bOn; bOn = View().Skip(1))
            if (View().GetString("BARCODE") == pszBarcode)
                return;
        ADD_FAILURE() << pszBarcode << " not found";
    }
    // All borrowers of every type, expiring at the end of the year.
    void ChooseAll()
    {
        // A click toggles a type, so this expects all four to be unchecked beforehand.
        for (int nID : {IDC_287_STUDENT, IDC_287_STAFF, IDC_287_EXTERNAL, IDC_287_INSTITUTION})
            Button(nID).Click();
        Button(IDC_287_ALL).Click();
        m_dlg.SetDlgItemText(IDC_287_EXPIRY, "31/12/2024");
    }

    // Declared before the dialog because the dialog's constructor is given its address.
    CPermission m_permission;
    CBorrowerCardRptDlg m_dlg{nullptr, &m_permission};
};

} // namespace

// GetDBFile answers a block name according to the borrower the card view stands on, so the same
// eight names are asked again after each move.
TEST_F(CBorrowerCardRptDlgTest, EachBorrowerGetsTheCardBlocksOfHisOwnType)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    ChooseAll();
    ASSERT_TRUE(m_dlg.PreReport());
    CDBViewOuter* pBorrowers = m_dlg.GetDBFile("BORRNAME");
    CDBViewOuter* pEmpty = m_dlg.GetDBFile("BORRNAMEEMPTY");
    ASSERT_EQ(pBorrowers, &View());
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->RecNo(), -1) << "the empty view stands on nothing";
    EXPECT_FALSE(pEmpty->GoTop()) << "and has nothing";
    const char* apszTypes[] = {"STUDENT", "STAFF", "EXTERNAL", "INSTITUTION"};
    // The number is the index into apszTypes. For B004 it is 1, so STAFFFRONT and STAFFBACK answer
    // the borrower view and the other six names the empty one.
    for (auto [pszBarcode, nType] : {std::pair{"B001", 0}, {"B004", 1}, {"B005", 2}, {"B006", 3}})
    {
        SCOPED_TRACE(pszBarcode);
        StandOn(pszBarcode);
        for (int i = 0; i < 4; ++i)
            for (const char* pszSide : {"FRONT", "BACK"})
                EXPECT_EQ(m_dlg.GetDBFile((std::string(apszTypes[i]) + pszSide).c_str()),
                          i == nType ? pBorrowers : pEmpty)
                    << apszTypes[i] << pszSide;
    }
    // A name the dialog does not know gives null, not the empty view, which keeps the two cases
    // apart.
    EXPECT_EQ(m_dlg.GetDBFile("UNKNOWN"), nullptr);
    m_dlg.PostReport();
    m_dlg.DestroyWindow();
}

// Each letter stands for one borrower, in surname order from a ADAMS to h HILL. The class and
// borrower views are shared by both genders, so the name asked for decides whom they deliver.
TEST_F(CBorrowerCardRptDlgTest, RollClassListsOfOneGender)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    ChooseAll();
    // The table has to be filled by PreReport first. Borrowers d to h have a blank class and so
    // follow their surnames. 5A comes last because it is stored from the first column, while 9 and
    // 10 begin with blanks.
    ASSERT_TRUE(m_dlg.PreReport());
    // Every borrower of the run: the ones without a class first, 9 before 10.
    EXPECT_EQ(Delivered(*m_dlg.GetDBFile("ROLLBORRNAME"), "BORRCODE"), "defghcba");
    // Walks the classes and, for each, the borrowers of that class, closing every class with a
    // bar. The borrower view is asked for again on each step because its content depends on the
    // class the outer view stands on.
    auto lists = [&](const char* pszClasses, const char* pszBorrowers) {
        std::string str;
        CDBViewOuter* pClasses = m_dlg.GetDBFile(pszClasses);
        EXPECT_EQ(pClasses, &m_dlg.GetClassView());
        for (int bOn = pClasses->GoTop(); bOn; bOn = pClasses->Skip(1))
            str += Delivered(*m_dlg.GetDBFile(pszBorrowers), "BORRCODE") + "|";
        return str;
    };
    // Girls: Davis (no class), Clark (9), Adams (5A); Ford has no gender.
    EXPECT_EQ(lists("ROLLCLASS_FEMALE_ONLY", "ROLLBORRNAME_FEMALE_ONLY"), "d|c|a|");
    // The borrower view stays on girls only until PostReport.
    EXPECT_EQ(Delivered(View()), "acd");
    // Asking for the male names switches the same views over: Evans has no class and Brown is in
    // class 10, which makes two groups.
    EXPECT_EQ(lists("ROLLCLASS_MALE_ONLY", "ROLLBORRNAME_MALE_ONLY"), "e|b|");
    m_dlg.PostReport();
    // The filter set for the lists must not outlive the run, so all eight borrowers are back.
    EXPECT_EQ(View().GetFilterActive(), 0);
    EXPECT_EQ(Delivered(View()), "abcdefgh");
    m_dlg.DestroyWindow();
}

// Slot 1 holds the present year and each further slot one year more, until the scholastic year
// passes 12; the slots after that are empty.
TEST_F(CBorrowerCardRptDlgTest, YearsAheadOfAStudent)
{
    Add('y', "Y07", "D", "F", "", "7", "YEAR", "Seven");
    Add('z', "Y11", "D", "F", "", "11", "YEAR", "Eleven");
    Add('t', "Y13", "D", "F", "", "13", "YEAR", "Thirteen");
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    struct SCase
    {
        const char* pszBarcode;
        const char* pszCalendar;   // CALENDAR_YEAR_1 .. 9, joined by "/"
        const char* pszScholastic; // SCHOLASTIC_YEAR_1 .. 9
    };
    // Year 7 fills six slots (7 to 12) and leaves three empty, year 11 fills two, and year 13 is
    // past the end and fills none. Year 0 reaches only 8 in the ninth slot, so nothing is cut off.
    const SCase aCases[] = {
        {"Y07", "2024/2025/2026/2027/2028/2029///", "7/8/9/10/11/12///"},
        {"Y11", "2024/2025///////", "11/12///////"},
        {"Y13", "////////", "////////"},
        {"B004", "2024/2025/2026/2027/2028/2029/2030/2031/2032", "0/1/2/3/4/5/6/7/8"},  // no year: year 0
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszBarcode);
        StandOn(c.pszBarcode);
        std::string strCalendar, strScholastic;
        for (int n = 1; n <= 9; ++n)
        {
            // The separator is added even when the field is empty, so nine slots always give eight
            // slashes and a missing year shows at its place.
            strCalendar += (n > 1 ? "/" : "") + m_dlg.Retrieve(("CALENDAR_YEAR_" + std::to_string(n)).c_str()).str();
            strScholastic +=
                (n > 1 ? "/" : "") + m_dlg.Retrieve(("SCHOLASTIC_YEAR_" + std::to_string(n)).c_str()).str();
        }
        EXPECT_EQ(strCalendar, c.pszCalendar);
        EXPECT_EQ(strScholastic, c.pszScholastic);
    }
    // Only the one character after the prefix counts.
    StandOn("Y07");
    // Slot 2 of a student in year 7 is 8, so the trailing 3 was ignored.
    EXPECT_EQ(m_dlg.Retrieve("SCHOLASTIC_YEAR_23"), CText("8"));
    EXPECT_EQ(m_dlg.Retrieve("CREST_IMAGE_NAME"), CText(".\\IMAGE\\CREST.BMP"));
    EXPECT_EQ(m_dlg.Retrieve("PREFIX"), CText("BCARDR"));
    m_dlg.DestroyWindow();
}

// Fulfils Print's conditions one at a time and checks the button after each, so the order of the
// steps matters. The same dialog then goes through PreReport and PostReport to show what a run
// leaves behind.
TEST_F(CBorrowerCardRptDlgTest, PrintNeedsFormatTypeSelectionAndExpiryAndARunResetsTheDialog)
{
    ASSERT_TRUE(m_dlg.Create());
    EXPECT_EQ(Formats().GetCount(), 2);
    EXPECT_FALSE(Enabled(IDC_287_PRINT));
    EXPECT_FALSE(Enabled(IDC_287_NAME));
    EXPECT_FALSE(Enabled(IDC_287_SKIP));
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Button(IDC_287_STAFF).Click();
    Button(IDC_287_RANGE).Click();
    EXPECT_EQ(Button(IDC_287_NAME).GetCheck(), BST_CHECKED) << "Range selects Name";
    EXPECT_TRUE(Enabled(IDC_287_ROLLCLASS));
    EXPECT_TRUE(Enabled(IDC_287_FROM));
    EXPECT_FALSE(Enabled(IDC_287_PRINT)) << "a range needs a bound";
    m_dlg.SetDlgItemText(IDC_287_FROM, "brown");
    EXPECT_FALSE(Enabled(IDC_287_PRINT)) << "and an expiry date";
    m_dlg.SetDlgItemText(IDC_287_EXPIRY, "31/12/2024");
    EXPECT_TRUE(Enabled(IDC_287_PRINT));
    // The second click takes the type away again while all other conditions still hold, so only
    // the missing type can disable Print.
    Button(IDC_287_STAFF).Click();
    EXPECT_FALSE(Enabled(IDC_287_PRINT)) << "no type";
    Button(IDC_287_STUDENT).Click();
    EXPECT_TRUE(Enabled(IDC_287_PRINT));

    // A range typed only in From: To takes it, and the name keys restrict.
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    // The empty To was filled from From, and "brown" now stands in capitals.
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_287_TO), CText("BROWN"));
    // Type 0 is the range by name, which Range had selected by itself.
    EXPECT_EQ(m_dlg.GetRangeType(), 0);
    EXPECT_EQ(m_dlg.GetBorrowerChoice(), 1);
    // The upper bound admits every name beginning with BROWN, whatever the
    // given name; the key padded to the name's width would end before them.
    EXPECT_EQ(View().GetRestrictLower(), View().Key("BROWN"));
    EXPECT_EQ(View().GetRestrictUpper(), CText("BROWN"));
    EXPECT_TRUE(View().IsFilterActive());
    EXPECT_EQ(Delivered(View()), "b");
    EXPECT_EQ(m_dlg.Retrieve("EXPIRYDATE"), CText("31/12/2024"));

    // Roll class cuts From to ten characters.
    m_dlg.SetDlgItemText(IDC_287_FROM, "ABCDEFGHIJKL");
    // The twelve letters typed lose their last two as soon as the range type changes, not only
    // when Print is clicked.
    Button(IDC_287_ROLLCLASS).Click();
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_287_FROM), CText("ABCDEFGHIJ"));

    m_dlg.PostReport();
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_287_EXPIRY), CText());
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_287_FROM), CText());
    EXPECT_EQ(Button(IDC_287_STUDENT).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Button(IDC_287_RANGE).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Button(IDC_287_NAME).GetCheck(), BST_UNCHECKED);
    // No range type is -1, since 0 already means name.
    EXPECT_EQ(m_dlg.GetRangeType(), -1);
    EXPECT_FALSE(Enabled(IDC_287_NAME));
    EXPECT_FALSE(Enabled(IDC_287_FROM));
    EXPECT_EQ(Formats().GetCurSel(), -1);
    EXPECT_EQ(View().GetRestrictLower(), CText());
    EXPECT_EQ(View().GetFilterActive(), 0);
    m_dlg.DestroyWindow();
}

// The build mask is a static member that other tests read too, so it is saved first and put back
// at the end. The bit is set before the dialog is constructed, and the inner block ends the
// dialog's life before the mask changes back.
TEST_F(CBorrowerCardRptDlgTest, TheSmallTemplateOffersNameAndBarcodeOnly)
{
    const unsigned nBuild = CQorComponent::m_nCurrentBuild;
    CQorComponent::m_nCurrentBuild |= kSmallCardBuild;
    {
        CBorrowerCardRptDlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetTemplateID(), IDD_BCARD_SMALL);
        // Before Range is clicked the selection buttons are disabled in any case. Only after it
        // does a disabled roll class or school year say something about the template.
        GetDlgItemAs<CButton>(&dlg, IDC_287_RANGE)->Click();
        for (int nID : {IDC_287_ROLLCLASS, IDC_287_SCHYEAR})
        {
            EXPECT_FALSE(dlg.GetDlgItem(nID)->IsWindowVisible()) << nID;
            EXPECT_FALSE(dlg.GetDlgItem(nID)->IsWindowEnabled()) << nID;
        }
        EXPECT_TRUE(dlg.GetDlgItem(IDC_287_BARCODE)->IsWindowEnabled());
        dlg.DestroyWindow();
    }
    CQorComponent::m_nCurrentBuild = nBuild;
}

// Learns the path of the list table from a probe, blocks that path with a folder and expects
// Create to fail with one message.
TEST_F(CBorrowerCardRptDlgTest, AListTableThatCannotBeMadeEndsTheDialog)
{
    // A folder where the table's file would go.
    std::string strFile;
    {
        // The probe lives in its own block, so it is gone before the folder takes the place of its
        // file.
        CRollBorrowerTemp probe;
        strFile = TempTableFile(probe, [&probe] { return probe.CreateView(); });
    }
    ASSERT_FALSE(strFile.empty());
    std::filesystem::create_directory(strFile);
    // The expected message has to be announced before Create, which is what brings it up.
    m_user.ExpectMessageBox("Temporary file could not be opened", IDOK, "Borrower Cards", MB_OK | MB_ICONSTOP);
    {
        CBorrowerCardRptDlg dlg(nullptr, &m_permission);
        EXPECT_FALSE(dlg.Create());
    }
    // The folder would otherwise keep later tests from making their list table.
    std::filesystem::remove(strFile);
}

TEST_F(CBorrowerCardRptDlgTest, BothTemplatesOpenSoundOnTheScreen)
{
    const unsigned nBuild = CQorComponent::m_nCurrentBuild;
    for (unsigned nBits : {0u, kSmallCardBuild})
    {
        SCOPED_TRACE(nBits);
        // The bit is cleared from the saved mask and then set only in the second pass, so each
        // pass gets its own template whatever the mask was at the start.
        CQorComponent::m_nCurrentBuild = (nBuild & ~kSmallCardBuild) | nBits;
        CBorrowerCardRptDlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        // The two passes use different names, so the second picture does not replace the first.
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, nBits ? "borrower-cards-small" : "borrower-cards").empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        // Each fault found becomes a failure of its own, so one run reports them all.
        for (const std::string& strFault : screencheck::ControlFaults(pWindow))
            ADD_FAILURE() << strFault;
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        dlg.DestroyWindow();
    }
    CQorComponent::m_nCurrentBuild = nBuild;
}
