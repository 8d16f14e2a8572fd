// Contract fee rules: the day bands turned into a formula (every example of
// the bands and the invalid texts, in one table), a stored band text
// translated again on save when the formula row is hidden, the amount never
// shown surviving edits, and the add refusals.
#include "CircFilesTestSupport.h"

#include "circfiles/ContractFeeRuleDlg.h"

#include "VUMAX32/LContfee.h"
#include "VUMAX32/LLucodes.h"

using namespace circfilestest;

namespace
{

using Dlg = CContractFeeRuleDlg;

// One band text and the formula it must become.
struct SBandCase
{
    const char* pszBands;
    const char* pszFormula; // "" for an invalid band text
};

// Each "days:expression" becomes IIF(D<=days,expression,rest), and the rest is built from the
// bands that follow. A band with + supplies the last rest without a condition; when there is none,
// the last expression is used twice. In the first row D=10 fails D<=7, passes D<=14 and gives F*2,
// while D=20 falls through to F*3.
const SBandCase s_aBandCases[] = {
    {"7:F,14:F*2,15+:F*3", "IIF(D<=7,F,IIF(D<=14,F*2,F*3))"},
    {"7:F,14:F*2", "IIF(D<=7,F,IIF(D<=14,F*2,F*2))"},
    {"7:1.5", "IIF(D<=7,1.5,1.5)"},
    {"+:D*2", "D*2"},
    {"7:F,14:F+1", "IIF(D<=7,F,F+1)"},         // the second band holds +, so it closes the list
    {"7", "IIF(D<=7,,)"},                      // a band without a colon: an empty expression
    {"7:F,15+:F*3,30:F", "IIF(D<=7,F,F*3)"},   // text after a closing band is ignored
    {"7:F,14:F*2   ", "IIF(D<=7,F,IIF(D<=14,F*2,F*2))"}, // trailing blanks
    {"14:F,7:F", ""},                          // days not increasing
    {"7:F,7:F*2", ""},                         // days repeated
    {"7:F, 14:F", ""},                         // a blank
    {"7:f", ""},                               // lower case
    {"7:F%2", ""},                             // a character outside the expression's set
    {"7a:F", ""},                              // a character outside the days' set
    {":F", ""},                                // no days
};

} // namespace

// Needs no dialog or table, because the translation is called as a static function on the text
// alone.
TEST(CContractFeeRuleTranslateTest, BandTextsBecomeNestedConditionals)
{
    for (const SBandCase& c : s_aBandCases)
    {
        SCOPED_TRACE(c.pszBands);
        EXPECT_EQ(Dlg::TranslateUserFormula(c.pszBands), c.pszFormula);
    }
}

namespace
{

// Gives every test the borrower category S and two resource categories, KIT and VID, in that
// order. Fee rules are left to each test, so a test that adds none starts with an empty file.
class CContractFeeRuleDlgTest : public CCircFileTest
{
protected:
    CContractFeeRuleDlgTest()
    {
        m_library.AddBorrowerCategory("S", "Students");
        CLLucodes codes;
        CTestLibrary::AddRecord(codes, {{"TYPE", "A"}, {"CODE", "KIT"}, {"DESC", "Science kits"}}, {});
        CLLucodes more;
        CTestLibrary::AddRecord(more, {{"TYPE", "A"}, {"CODE", "VID"}, {"DESC", "Videos"}}, {});
    }
};

struct SStoredFee
{
    std::string strUserForm, strFormula;
    double dLoan, dDayEarly;
};

SStoredFee StoredFee(const char* pszCfrc)
{
    CLContfee fees;
    EXPECT_TRUE(fees.Use(0, 1));
    if (!fees.Seek(fees.Key("S", pszCfrc)))
        return {"<none>", "", 0, 0};
    return {fees.GetString("USERFORM").str(), fees.GetString("FORMULA").str(), fees.GetDouble("MOLOAN"),
            fees.GetDouble("MODAYEARLY")};
}

} // namespace

// The hidden rows must not cost the record anything: the formula is worked out again from the band
// text, and the early amount stays as it was stored.
TEST_F(CContractFeeRuleDlgTest, HiddenFormulaIsTranslatedAgainAndTheEarlyAmountSurvives)
{
    // With this value the dialog hides the formula row; the test of the add refusals sets "T" and
    // finds the row visible.
    m_library.SetParameter("FeeFormula", "0");
    {
        // The block ends the table object before the dialog is created. The formula "stale" does
        // not match the band text, so a save that left it alone would show up below.
        CLContfee fees;
        CTestLibrary::AddRecord(fees,
                                {{"BORRCAT", "S"},
                                 {"CFRC", "KIT"},
                                 {"MOLOAN", "2.50"},
                                 {"MODAYEARLY", "0.75"},
                                 {"USERFORM", "7:F,14:F*2"},
                                 {"FORMULA", "stale"}},
                                {});
    }
    Dlg dlg(nullptr, "S", &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetCaption(), "Students: Contract fee rule: BLC: Circulation: Kel");
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CFRC), "KIT Science kits");
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_FORMULA)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_DAYEARLY)->IsWindowVisible());
    // Two rounds, because the second edit starts from what the first save left in the dialog and
    // on file. An amount lost in the first save would not come back in the second.
    for (const char* pszLoan : {"3.00", "4.00"})
    {
        // The same button starts the edit and saves it: from browsing, the first click goes to
        // edit and the second saves and returns to browsing.
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(Dlg::IDC_LOAN, pszLoan);
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    }
    const SStoredFee fee = StoredFee("KIT");
    EXPECT_EQ(fee.strUserForm, "7:F,14:F*2");
    // "7:F" gives IIF(D<=7,F,...) and "14:F*2", the last band, fills the rest with
    // IIF(D<=14,F*2,F*2).
    EXPECT_EQ(fee.strFormula, "IIF(D<=7,F,IIF(D<=14,F*2,F*2))");
    EXPECT_DOUBLE_EQ(fee.dLoan, 4.0);
    EXPECT_DOUBLE_EQ(fee.dDayEarly, 0.75);
    dlg.DestroyWindow();
}

// A change log that cannot be opened: the save writes nothing.
TEST_F(CContractFeeRuleDlgTest, ASaveWithoutItsChangeLogWritesNothing)
{
    {
        // Only the loan amount is given, since it is the one value compared after the refused
        // save.
        CLContfee fees;
        CTestLibrary::AddRecord(fees, {{"BORRCAT", "S"}, {"CFRC", "KIT"}, {"MOLOAN", "2.50"}}, {});
    }
    Dlg dlg(nullptr, "S", &m_permission);
    ASSERT_TRUE(dlg.Create());
    {
        // The refusal lasts as long as this object, so it covers the start of the edit and the
        // save, and ends before the file is read again.
        const CRefusedChangeLog refused("LContfee");
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(Dlg::IDC_LOAN, "9.00");
        Click(dlg, IDC_FM_EDITSAVE);
        // The dialog goes back to browsing even though nothing was written, so its state alone
        // does not tell that a save succeeded.
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    }
    EXPECT_DOUBLE_EQ(StoredFee("KIT").dLoan, 2.5);
    dlg.DestroyWindow();
}

// Follows one rule from an empty file through a refused add, an add, an invalid and a valid band
// text, a refused duplicate and the deletion. Each step relies on the state left by the one
// before, so their order matters.
TEST_F(CContractFeeRuleDlgTest, InvalidBandsBeepAndAddRefusals)
{
    m_library.SetParameter("FeeFormula", "T");
    // Expected before Create, because the dialog announces an empty file while it is being
    // created.
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
    Dlg dlg(nullptr, "S", &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_FORMULA)->IsWindowVisible());

    // Makes a handler that picks a row in the add dialog and presses OK. The row is captured by
    // value, since the handler runs after this call has returned.
    auto choose = [](int nItem) {
        return [nItem](CWnd* pWnd) -> INT_PTR {
            auto* pAdd = static_cast<CQorDlg*>(pWnd);
            GetDlgItemAs<CComboBox>(pAdd, Dlg::IDC_CFRC)->SetCurSel(nItem);
            GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
            // A refused add leaves the dialog open and is ended here with IDCANCEL; an accepted
            // one passes on its own result.
            return pAdd->IsOpen() ? IDCANCEL : pAdd->GetResult();
        };
    };
    // -1 clears the selection, so OK finds no category and the add is refused. The file still has
    // no rule, and the state stays empty.
    m_user.OnModal(CAddContractRuleDlg::IDD, choose(-1));
    m_user.ExpectMessageBox("'Contract fee resource category' must be non-blank.", IDOK, "Add",
                            MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);

    // Row 1 is VID, the second of the two categories, as the text shown after the add confirms.
    m_user.OnModal(CAddContractRuleDlg::IDD, choose(1));
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CFRC), "VID Videos");
    // The days fall from 14 to 7, so the text cannot be translated. The save is refused with a
    // beep and no message box, stays in edit and puts the focus on the formula.
    dlg.SetDlgItemText(Dlg::IDC_FORMULA, "14:F,7:F");
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(m_user.Beeps().size(), 1u);
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(Dlg::IDC_FORMULA));
    EXPECT_EQ(StoredFee("VID").strUserForm, "");
    dlg.SetDlgItemText(Dlg::IDC_FORMULA, "+:D*2");
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(StoredFee("VID").strFormula, "D*2");

    // The same row again, now that VID has its rule, is refused as a duplicate.
    m_user.OnModal(CAddContractRuleDlg::IDD, choose(1));
    m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    // Deleting the only rule leaves the file empty, so the confirmation is followed by the same
    // message as at the start.
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
    Click(dlg, IDC_FM_DELETE);
    EXPECT_EQ(StoredFee("VID").strUserForm, "<none>");
    dlg.DestroyWindow();
}
