// Checking and saving a periodical from its tabs: the Periodical tab's
// resource, subscription and item-code checks, the Setup tab's checks and
// its arrival days.
#include "PeriodicalFixture.h"

#include "PeriodicalPage.h"

#include "KelDlg/LookUpCombo.h"
#include "VUMAX32/LMultipl.h"

using namespace kel201test;

namespace
{

// The five arrival combos in order, first to fifth, for weekly and for monthly timing. They are
// listed because the ids have a gap: 1103 is followed by 1108.
constexpr int aWeekdayIDs[5] = {1103, 1108, 1109, 1110, 1111};
constexpr int aMonthDayIDs[5] = {1114, 1115, 1116, 1117, 1118};

class CPeriodicalSaveTest : public CPeriodicalTest
{
protected:
    CPeriodicalPage& Page() { return *m_pDlg->GetPeriodicalPage(); }
    CSetupPage& SetupPage() { return *m_pDlg->GetSetupPage(); }
    // Edit() and Save() press the same button, and the dialog's state decides what the press does.
    // Save() therefore needs an edit under way; while browsing it would start one and return
    // false.
    void Edit()
    {
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEdit);
    }
    // Save pressed; true when the dialog went back to browsing.
    bool Save()
    {
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        return m_pDlg->GetState() == CFileMainDlg::StateBrowse;
    }
    CLookUpCombo& Combo(int nID) { return *GetDlgItemAs<CLookUpCombo>(&SetupPage(), nID); }
    // Gives 0 when no window has the focus, so a lost focus fails against a real control id and
    // does not crash.
    int FocusID()
    {
        CWnd* pFocus = CWnd::GetFocus();
        return pFocus ? pFocus->GetDlgCtrlID() : 0;
    }
};

} // namespace

TEST_F(CPeriodicalSaveTest, PeriodicalTabRefusesAPartResourceAndALibrarySubscriptionWithoutResource)
{
    m_library.AddTitle("0000010", "A part");
    CLMultipl parts;
    // Makes 0000010, the resource linked to P1, a part of 0000009, which is what the first case is
    // refused for.
    CLibraryBuilder::AddRecord(parts, {{"OWNER", "0000009"}, {"OWNED", "0000010"}}, {});
    AddPeriodical("P1", "Alpha", {{"BRLK", "0000010"}});
    AddPeriodical("P2", "Beta");
    AddSubscription("P2", 0, {{"BORRCODE", "B1"}});
    AddSubscription("P2", 1, {});
    AddPeriodical("P3", "Gamma");
    // Neither P2 nor P3 has a resource. P2 must be refused for its subscriptions, while P3, whose
    // single one carries a DISSCODE, is saved.
    AddSubscription("P3", 0, {{"DISSCODE", "SCI-001"}});
    Open();

    struct SCase
    {
        const char* pszCode;
        const char* pszMessage; // null: saved
    };
    const SCase aCases[] = {
        {"P1", "The resource title is part of another resource. Please choose a  title that is not part of another "
               "resource."},
        {"P2", "At least one existing subscription requires this periodical to be linked to a catalogued resource."},
        {"P3", nullptr},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszCode);
        // Next moves forward through the file, so the cases must stay in the order in which it
        // meets the records.
        while (m_pDlg->GetPerCode().AllTrim() != c.pszCode)
            Click(*m_pDlg, IDC_NEXT);
        Edit();
        // The note is the marker: still empty in the table after a refusal, "Changed" after a
        // save.
        Page().SetDlgItemText(IDC_PER_NOTES, "Changed");
        if (c.pszMessage)
            m_user.ExpectMessageBox(c.pszMessage, IDOK, "Periodicals", MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(Save(), c.pszMessage == nullptr);
        EXPECT_EQ(PeriodicalField(c.pszCode, "NOTE"), c.pszMessage ? "" : "Changed");
        // A refused save leaves the dialog editing. Cancelling brings it back to browsing, where
        // Next can look for the following case.
        if (c.pszMessage)
            m_pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
}

TEST_F(CPeriodicalSaveTest, AnEqualItemCodeAsksOnceAndABeginningAsksNothing)
{
    // Two records share "ABC" so that a check asking once per match would ask twice and be caught
    // by the message count.
    AddPeriodical("P1", "Alpha", {{"ITEMCODE", "ABC"}});
    AddPeriodical("P2", "Beta", {{"ITEMCODE", "ABC"}});
    AddPeriodical("P3", "Gamma", {{"ITEMCODE", "XYZ"}});
    Open();
    while (m_pDlg->GetPerCode().AllTrim() != "P3")
        Click(*m_pDlg, IDC_NEXT);
    const char* pszQuestion = "Another entry with this Itemcode already exists.  Are you sure you want to continue?";

    // No keeps the editing with the entry as typed.
    Edit();
    Page().SetDlgItemText(IDC_PER_ITEMCODE, "ABC");
    m_user.ExpectMessageBox(pszQuestion, IDNO, "Duplicate Itemcode", MB_YESNO);
    EXPECT_FALSE(Save());
    EXPECT_EQ(Page().GetDlgItemText(IDC_PER_ITEMCODE), "ABC");
    EXPECT_EQ(PeriodicalField("P3", "ITEMCODE"), "XYZ");

    // Yes saves; the question came once for two other periodicals.
    m_user.ExpectMessageBox(pszQuestion, IDYES, "Duplicate Itemcode", MB_YESNO);
    // Needs no new Edit(), because the No above left the dialog editing with "ABC" still typed.
    // The count of 2 below is one question for each of the two saves.
    EXPECT_TRUE(Save());
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
    EXPECT_EQ(PeriodicalField("P3", "ITEMCODE"), "ABC");

    // "AB" only begins the stored "ABC": no question.
    Edit();
    Page().SetDlgItemText(IDC_PER_ITEMCODE, "AB");
    EXPECT_TRUE(Save());
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
    EXPECT_EQ(PeriodicalField("P3", "ITEMCODE"), "AB");

    // Its own item code is no duplicate.
    Edit();
    EXPECT_TRUE(Save());
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
}

TEST_F(CPeriodicalSaveTest, SetupTabChecksInOrder)
{
    struct SCase
    {
        const char* pszName;
        const char* pszFormula;
        const char* pszUnit;     // code of the unit combo, "" none
        bool bPerUnit;
        const char* pszUnits;
        int nDays;               // arrival days chosen
        const char* pszMessage;  // null: saved
        int nFocus;              // the control given the focus, 0 unchecked
    };
    // Each refused case gets past the earlier checks and fails at one. With units "1" and no unit
    // chosen, just the missing unit is left to complain about. Units "0" are refused with a
    // formula but pass without one. Six issues per unit are refused, while five with five days
    // chosen are saved. Three issues with two days are refused, two with two weekdays are saved.
    const SCase aCases[] = {
        {"units not a number", "<ISS>", "M", false, "", 0, "Units between issues must be an integer",
         IDC_SETUP_UNITS},
        {"issues not a number", "<ISS>", "M", true, "", 0, "Issues between units must be an integer",
         IDC_SETUP_UNITS},
        {"blank formula passes with 0 units", "", "", false, "0", 0, nullptr, 0},
        {"units below one", "<ISS>", "M", false, "0", 0, "Units between Issues must be one or more.",
         IDC_SETUP_UNITS},
        {"no unit of time", "<ISS>", "", false, "1", 0, "Unit of time must be set.", IDC_SETUP_UNIT},
        {"six issues per unit", "<ISS>", "M", true, "6", 5,
         "The number of issues per unit of time must be less than 5", IDC_SETUP_UNIT},
        {"five issues per unit", "<ISS>", "M", true, "5", 5, nullptr, 0},
        {"fewer days than issues", "<ISS>", "M", true, "3", 2,
         "The number of issues per unit is greater than the selected arrival times", 0},
        {"weekly days counted", "<ISS>", "W", true, "2", 2, nullptr, 0},
    };
    // One record for each case, found again by its record number, so that what one case saves
    // cannot affect the next.
    std::vector<long> aRecNos;
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        aRecNos.push_back(AddPeriodical(("C" + std::to_string(i)).c_str(), "Alpha"));
    Open();
    m_pDlg->OnTab(IDC_TAB_SETUP);
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const SCase& c = aCases[i];
        SCOPED_TRACE(c.pszName);
        // Starts the message count afresh, so that the check after the save sees 1 or 0 for this
        // case alone.
        m_user.ClearRecords();
        ASSERT_TRUE(m_pDlg->GoTo(aRecNos[i]));
        Edit();
        SetupPage().SetDlgItemText(IDC_SETUP_FORMULA, c.pszFormula);
        if (*c.pszUnit)
            ASSERT_TRUE(Combo(IDC_SETUP_UNIT).SelectCode(c.pszUnit));
        else
            Combo(IDC_SETUP_UNIT).ClearSelection();
        // Clears the radio buttons from the first id to the second and checks the one given last,
        // so exactly one way of counting is chosen.
        SetupPage().CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT,
                                 c.bPerUnit ? IDC_SETUP_ISSUES_PER_UNIT : IDC_SETUP_UNITS_BETWEEN);
        SetupPage().SetDlgItemText(IDC_SETUP_UNITS, c.pszUnits);
        // The weekday combos serve "W" alone; the other units, and no unit at all, use the
        // month-day ones.
        const int* pDays = std::string(c.pszUnit) == "W" ? aWeekdayIDs : aMonthDayIDs;
        // Chooses codes 1 to nDays and clears the rest: 2 days give "1" and "2" and three empty
        // combos. This i counts combos and hides the case index, which is no longer needed in this
        // pass.
        for (int i = 0; i < 5; ++i)
            if (i < c.nDays)
                ASSERT_TRUE(Combo(pDays[i]).SelectCode(CText(std::to_string(i + 1)).c_str()));
            else
                Combo(pDays[i]).ClearSelection();
        if (c.pszMessage)
            m_user.ExpectMessageBox(c.pszMessage, IDOK, "Periodicals", MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(Save(), c.pszMessage == nullptr);
        EXPECT_EQ(m_user.MessageBoxCount(), c.pszMessage ? 1u : 0u);
        if (c.nFocus)
        {
            EXPECT_EQ(FocusID(), c.nFocus);
        }
        if (c.pszMessage)
            m_pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
}

TEST_F(CPeriodicalSaveTest, SetupSaveSortsTheArrivalDaysWithTheEmptyOnesLast)
{
    // Only the combos the units show can be chosen: the rest stay empty.
    struct SCase
    {
        const char* pszUnit;
        bool bPerUnit;
        const char* aDays[5]; // codes chosen in the five combos, "" none
        const char* pszWant;  // ISSUES|UNIT1|..|UNIT5
    };
    const SCase aCases[] = {
        {"W", true, {"5", "1", "3", "", ""}, "I|1|3|5||"},
        {"W", false, {"4", "", "", "", ""}, "U|4||||"},
        {"M", true, {"28", "7", "14", "", ""}, "I|7|14|28||"},
        {"M", false, {"15", "", "", "", ""}, "U|15||||"},
        // Another unit leaves the arrival pattern as it was.
        {"Y", false, {"", "", "", "", ""}, "I|2||||"},
    };
    std::vector<long> aRecNos;
    // The records start with a pattern of their own, so a day that was sorted or cleared shows as
    // a change, and the "Y" case has something to keep.
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        aRecNos.push_back(AddPeriodical(("C" + std::to_string(i)).c_str(), "Alpha",
                                        {{"ISSUES", "I"}, {"UNIT1", "2"}, {"TIMEUNIT", "W"}, {"UNITS", "1"}}));
    Open();
    m_pDlg->OnTab(IDC_TAB_SETUP);
    for (std::size_t n = 0; n < std::size(aCases); ++n)
    {
        const SCase& c = aCases[n];
        const std::string strCode = "C" + std::to_string(n);
        SCOPED_TRACE(std::string(c.pszUnit) + (c.bPerUnit ? " per unit" : " between"));
        ASSERT_TRUE(m_pDlg->GoTo(aRecNos[n]));
        Edit();
        ASSERT_TRUE(Combo(IDC_SETUP_UNIT).SelectCode(c.pszUnit));
        SetupPage().CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT,
                                 c.bPerUnit ? IDC_SETUP_ISSUES_PER_UNIT : IDC_SETUP_UNITS_BETWEEN);
        // Counts the days chosen, to be used as the issues per unit: 5, 1, 3 makes "3". The Setup
        // checks refuse more issues than days, so the two must agree. Between issues the units are
        // simply 1.
        int nDays = 0;
        for (const char* pszDay : c.aDays)
            nDays += *pszDay ? 1 : 0;
        // The units first: a change of them lays the arrival combos out again.
        SetupPage().SetDlgItemText(IDC_SETUP_UNITS, CText(std::to_string(c.bPerUnit ? nDays : 1)).c_str());
        // Here "M" selects the month-day combos and the rest use the weekday ones; for "Y" that
        // just means clearing five of them.
        const int* pIDs = std::string(c.pszUnit) == "M" ? aMonthDayIDs : aWeekdayIDs;
        for (int i = 0; i < 5; ++i)
        {
            if (*c.aDays[i])
                ASSERT_TRUE(Combo(pIDs[i]).SelectCode(c.aDays[i]));
            else
                Combo(pIDs[i]).ClearSelection();
        }
        SetupPage().SetDlgItemText(IDC_SETUP_NEXT_ISSUE, "12");
        ASSERT_TRUE(Save());
        // Joins the six fields with five bars whatever they hold, so an empty day in the wrong
        // place shows up in the comparison.
        std::string strGot = PeriodicalField(strCode.c_str(), "ISSUES").str();
        for (const char* pszName : {"UNIT1", "UNIT2", "UNIT3", "UNIT4", "UNIT5"})
            strGot += "|" + PeriodicalField(strCode.c_str(), pszName).str();
        EXPECT_EQ(strGot, c.pszWant);
        // The unit is saved in all the cases, "Y" included, where the arrival pattern itself is
        // left alone.
        EXPECT_EQ(PeriodicalField(strCode.c_str(), "TIMEUNIT"), c.pszUnit);
        EXPECT_EQ(PeriodicalField(strCode.c_str(), "NXTISSNUM"), "12");
    }
}
