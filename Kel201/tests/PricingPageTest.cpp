// The Ordering tab's Pricing sub-page: the timing the issues per year give,
// the default formula, the cost per year, the ISSN check and how an issues
// per year the list does not offer is shown.
#include "PeriodicalFixture.h"

#include "PerSubs.h"
#include "PricingPage.h"

using namespace kel201test;

namespace
{

class CPricingPageTest : public CPeriodicalTest
{
protected:
    // A periodical without any timing or formula yet.
    long AddBare(const char* pszCode, const CFieldValues& aMore = {})
    {
        CFieldValues aFields = {{"FORMULA", ""}, {"TIMEUNIT", ""}, {"UNITS", "0"}, {"ISSUES", ""}, {"UNIT1", ""}};
        for (const auto& field : aMore)
            aFields.push_back(field);
        return AddPeriodical(pszCode, "Bare", aFields);
    }
    CPricingPage& OpenPricing()
    {
        Open();
        m_pDlg->OnTab(IDC_TAB_ORDERING);
        EXPECT_EQ(m_pDlg->GetOrderingPage()->GetShownSubPage(), IDC_SUBTAB_PRICING);
        return *m_pDlg->GetOrderingPage()->GetPricingPage();
    }
    void SetIssues(CPricingPage& page, const char* pszIssues)
    {
        page.GetIssuesCombo().ClearSelection();
        page.GetIssuesCombo().SetWindowText(pszIssues);
    }
    bool Save()
    {
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        return m_pDlg->GetState() == CFileMainDlg::StateBrowse;
    }
    std::string Timing(const char* pszCode)
    {
        std::string str = PeriodicalField(pszCode, "TIMEUNIT").str() + "|" + PeriodicalField(pszCode, "ISSUES").str() +
                          "|" + PeriodicalField(pszCode, "UNITS").str();
        for (const char* pszName : {"UNIT1", "UNIT2", "UNIT3", "UNIT4", "UNIT5"})
            str += "|" + PeriodicalField(pszCode, pszName).str();
        return str;
    }
};

} // namespace

TEST_F(CPricingPageTest, IssuesPerYearGiveTheTiming)
{
    struct SCase
    {
        const char* pszIssues;
        const char* pszWant; // TIMEUNIT|ISSUES|UNITS|UNIT1..UNIT5
    };
    const SCase aCases[] = {
        {"1", "Y|U|1|||||"},          {"365", "D|U|1|||||"},           {"400", "D|U|1|||||"},
        {"12", "M|U|1|||||"},         {"24", "M|I|2|1|15|||"},         {"36", "M|I|3|10|20|30||"},
        {"48", "M|I|4|7|14|21|28|"},  {"60", "M|I|5|6|12|18|24|30"},   {"52", "W|U|1|||||"},
        {"104", "W|I|2|0|4|||"},      {"156", "W|I|3|0|2|5||"},        {"208", "W|I|4|0|2|4|6|"},
        {"260", "W|I|5|1|2|3|4|5"},   {"26", "W|U|2|||||"},            {"6", "M|U|2|||||"},
        {"4", "M|U|3|||||"},          {"3", "M|U|4|||||"},             {"2", "M|U|6|||||"},
        {"0", "||0|||||"},
    };
    std::vector<long> aRecNos;
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        aRecNos.push_back(AddBare(("T" + std::to_string(i)).c_str()));
    CPricingPage& page = OpenPricing();
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(aCases[i].pszIssues);
        ASSERT_TRUE(m_pDlg->GoTo(aRecNos[i]));
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        SetIssues(page, aCases[i].pszIssues);
        EXPECT_TRUE(Save());
        const std::string strCode = "T" + std::to_string(i);
        EXPECT_EQ(Timing(strCode.c_str()), aCases[i].pszWant);
        EXPECT_EQ(PeriodicalField(strCode.c_str(), "SUBNO"), aCases[i].pszIssues);
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 0u) << "0 issues derive nothing and say nothing";
}

TEST_F(CPricingPageTest, AnUnknownFrequencyOnlySaysSoAndAnExistingTimingIsKept)
{
    AddBare("T1");
    AddBare("T2", {{"TIMEUNIT", "W"}, {"UNITS", "2"}, {"ISSUES", "U"}});
    AddBare("T3", {{"UNITS", "3"}});
    CPricingPage& page = OpenPricing();

    Click(*m_pDlg, IDC_FM_EDITSAVE);
    SetIssues(page, "10");
    page.SetDlgItemText(IDC_PRICE_COMMENT, "Ten a year");
    m_user.ExpectMessageBox(
        "Unable to calculate periodcial delivery details.  Please set these parameters on the setup tab page.", IDOK,
        "Setup", MB_OK);
    EXPECT_TRUE(Save());
    EXPECT_EQ(Timing("T1"), "||0|||||");
    EXPECT_EQ(PeriodicalField("T1", "SUBNO"), "10");
    EXPECT_EQ(PeriodicalField("T1", "COMMENT"), "Ten a year") << "the rest is saved";

    for (const char* pszCode : {"T2", "T3"})
    {
        SCOPED_TRACE(pszCode);
        Click(*m_pDlg, IDC_NEXT);
        const std::string strBefore = Timing(pszCode);
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        SetIssues(page, "12");
        EXPECT_TRUE(Save());
        EXPECT_EQ(Timing(pszCode), strBefore);
    }
}

TEST_F(CPricingPageTest, ABlankFormulaGetsTheDefaultOfTheBuild)
{
    AddBare("T1");
    AddBare("T2", {{"FORMULA", "Vol <VOL>"}});
    CPricingPage& page = OpenPricing();
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    SetIssues(page, "12");
    EXPECT_TRUE(Save());
    EXPECT_EQ(PeriodicalField("T1", "FORMULA"), "<YR4> <ISS>");
    Click(*m_pDlg, IDC_NEXT);
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_TRUE(Save());
    EXPECT_EQ(PeriodicalField("T2", "FORMULA"), "Vol <VOL>") << "a formula is kept";

    CQorComponent::m_nCurrentBuild |= 0x200;
    EXPECT_EQ(CPeriodicalDetailsDlg::DefaultFormula(), "<YR4>\xE5\xB9\xB4\xE7\xAC\xAC<ISS>\xE6\x9C\x9F");
}

TEST_F(CPricingPageTest, CostPerYearFollowsTheCostPerIssue)
{
    AddBare("T1", {{"SUBSCOST", "10.00"}, {"SUBNO", "7"}});
    CPricingPage& page = OpenPricing();
    EXPECT_EQ(page.GetIssuesCombo().GetCurSel(), -1);
    EXPECT_EQ(page.GetIssuesCombo().GetWindowTextString(), "7") << "a number the list does not offer";
    EXPECT_EQ(page.GetDlgItemText(IDC_PRICE_COST_YEAR), "10.00");
    EXPECT_TRUE(GetDlgItemAs<CEdit>(&page, IDC_PRICE_ISSN)->IsReadOnly());
    EXPECT_FALSE(page.GetIssuesCombo().IsWindowEnabled());

    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_FALSE(GetDlgItemAs<CEdit>(&page, IDC_PRICE_ISSN)->IsReadOnly());
    SetIssues(page, "");
    page.SetDlgItemText(IDC_PRICE_COST_ISSUE, "4.50");
    page.OnCostChange();
    EXPECT_EQ(page.GetDlgItemText(IDC_PRICE_COST_YEAR), "10.00") << "no issues per year: unchanged";
    ASSERT_TRUE(page.GetIssuesCombo().SelectCode("12"));
    page.OnCostChange();
    EXPECT_EQ(page.GetDlgItemText(IDC_PRICE_COST_YEAR), "54.00");
    EXPECT_TRUE(Save());
    EXPECT_EQ(PeriodicalField("T1", "SUBSCOST"), "54.00");
    EXPECT_EQ(PeriodicalField("T1", "COSTISSUE"), "4.50");
}

TEST_F(CPricingPageTest, TheIssnMustBeBlankOrEightOrNineLong)
{
    AddBare("T1");
    CPricingPage& page = OpenPricing();
    struct SCase
    {
        const char* pszISSN;
        bool bSaved;
    };
    // The box takes at most the field's 9 characters, so 10 cannot be typed.
    const SCase aCases[] = {{"  ", true},      {"1234567", false}, {"12345678", true},
                            {"1234-5678", true}, {" 1234567", false}, {" 12345678", true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszISSN);
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEdit);
        page.SetDlgItemText(IDC_PRICE_ISSN, c.pszISSN);
        if (!c.bSaved)
            m_user.ExpectMessageBox("ISSN is incorrect length.", IDOK, "Periodicals", MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(Save(), c.bSaved);
        if (!c.bSaved)
        {
            EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(IDC_PRICE_ISSN));
            m_pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
        }
        else
            EXPECT_EQ(PeriodicalField("T1", "ISSN"), CText(c.pszISSN).AllTrim().Left(9));
    }
}
