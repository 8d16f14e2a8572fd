// Lookup combos filled from fixture tables, and the lookup edit: each fills
// from its table, selects by code and answers the code, its description and
// fields of the selected record.
#include "KelDlg/FindDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LLucodes.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <vector>

namespace lookupcombotest
{

namespace
{

constexpr UINT IDD_COMBOS = 59201;
constexpr UINT IDD_LOOKUP_FIND_TEST = 59202;
constexpr int IDC_RLCAT = 1001;
constexpr int IDC_PAYMETHOD = 1002;
constexpr int IDC_BORRTYPE = 1003;
constexpr int IDC_ROLL = 1004;
constexpr int IDC_FREQ = 1005;
constexpr int IDC_LOOKUP = 1006;
constexpr int IDC_LOOKUP_DESC = 1007;
constexpr int IDC_LOOKUP_BUTTON = 1008;

// The static IDC_LOOKUP_DESC starts empty and is filled by the lookup edit, and the button
// IDC_LOOKUP_BUTTON opens its find list. Both are tied to the edit by number in InitDialog.
const DLGITEM s_aItems[] = {
    {.nID = IDC_RLCAT, .nKind = DLG_COMBO, .pszText = "Loan category", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_PAYMETHOD, .nKind = DLG_COMBO, .pszText = "Payment method", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_BORRTYPE, .nKind = DLG_COMBO, .pszText = "Borrower type", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_ROLL, .nKind = DLG_COMBO, .pszText = "Department", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_FREQ, .nKind = DLG_COMBO, .pszText = "Unit", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_LOOKUP, .nKind = DLG_EDIT, .pszText = "Category"},
    {.nID = IDC_LOOKUP_DESC, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_LOOKUP_BUTTON, .nKind = DLG_BUTTON, .pszText = "Search"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_reg(IDD_COMBOS, "Combos", s_aItems);

class CCombosDlg : public CQorDlg
{
public:
    // 'Q' is the code type the payment combo lists; the fixture stores its payment methods under
    // the same TYPE.
    CCombosDlg() : CQorDlg(IDD_COMBOS), m_cbPayMethod('Q')
    {
        MapMessage(WM_LOOKUP_CHANGED, &CCombosDlg::OnLookupChanged);
        MapCommand(IDC_LOOKUP_BUTTON, BN_CLICKED, &CCombosDlg::OnSearch);
    }

    // Ties the controls of the template to the members, so that filling a member shows in the
    // dialog. m_edLookup must be tied before InitDialog sets it up.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_RLCAT, m_cbRLCat);
        DDX_Control(pDX, IDC_PAYMETHOD, m_cbPayMethod);
        DDX_Control(pDX, IDC_BORRTYPE, m_cbBorrType);
        DDX_Control(pDX, IDC_ROLL, m_cbRoll);
        DDX_Control(pDX, IDC_FREQ, m_cbFreq);
        DDX_Control(pDX, IDC_LOOKUP, m_edLookup);
    }

    // The base goes first, because the settings below work on a control that has to exist. The
    // view is opened before the edit gets it, as the edit seeks codes there; it stays a member so
    // that it lasts as long as the edit.
    int InitDialog() override
    {
        if (!CQorDlg::InitDialog())
            return 0;
        EXPECT_TRUE(m_loanTypes.Use(0, 1));
        m_edLookup.SetCodeView(&m_loanTypes);
        // Codes are sought in LOANTYPE, and DESC of the record found goes to the static
        // IDC_LOOKUP_DESC: code "B" shows "Overnight".
        m_edLookup.SetCodeField("LOANTYPE");
        m_edLookup.SetDescField("DESC");
        m_edLookup.SetDescID(IDC_LOOKUP_DESC);
        m_edLookup.SetButton(IDC_LOOKUP_BUTTON);
        m_edLookup.SetFindTemplate(IDD_LOOKUP_FIND_TEST);
        return 1;
    }

    // lParam is the number of the record the edit now stands on, or -1 when it has none; wParam is
    // the edit's control number.
    LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam)
    {
        m_vecChanges.push_back(static_cast<long>(lParam));
        EXPECT_EQ(wParam, static_cast<WPARAM>(IDC_LOOKUP));
        return 0;
    }
    // The edit does not see the click itself: the dialog passes it on, and the edit opens the find
    // list with this dialog as the parent.
    void OnSearch() { m_edLookup.OnButton(this); }

    CRLCatCombo m_cbRLCat;
    CALUCodesCombo m_cbPayMethod;
    CBorrowerTypeCombo m_cbBorrType;
    CRollClassCombo m_cbRoll;
    CFreqCombo m_cbFreq;
    CLookUpEdit m_edLookup;
    CLType m_loanTypes;
    std::vector<long> m_vecChanges; // record numbers of WM_LOOKUP_CHANGED
};

class CLookUpComboTest : public ::testing::Test
{
protected:
    // Fills the tables before a test makes its dialog. Loan category A becomes record 1 and B
    // record 2, numbers the lookup edit test relies on. "POST" has TYPE "D" and stands between the
    // two payment methods, so a combo that ignored the type would list three codes instead of two.
    CLookUpComboTest()
    {
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddLoanCategory("B", "Overnight", {{"LIMITCAT", "2"}});
        CALUCodes codes('Q');
        EXPECT_TRUE(codes.Use(1, 1));
        CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", "CASH"}, {"DESC", "Cash"}}, {});
        CTestLibrary::AddRecord(codes, {{"TYPE", "D"}, {"CODE", "POST"}, {"DESC", "By post"}}, {});
        CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", "CHQ"}, {"DESC", "Cheque"}}, {});
        CLDept depts;
        EXPECT_TRUE(depts.Use(1, 1));
        CTestLibrary::AddRecord(depts, {{"DEPCODE", "SCI"}, {"DESC", "Science"}}, {});
    }

    // Declared first, so the tables are there before the user script and are taken down after it.
    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace

TEST_F(CLookUpComboTest, ResourceLoanCategoriesSelectByCodeAndAnswerIt)
{
    CCombosDlg dlg;
    ASSERT_TRUE(dlg.Create());
    CRLCatCombo& combo = dlg.m_cbRLCat;
    // Fill answers the number of entries, here the fixture's two categories.
    EXPECT_EQ(combo.Fill(), 2);
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetCode(), " ") << "no selection answers a single blank";

    // SelectCode finds the entry by its code, and the answers then come from that entry's record:
    // B is index 1, with description "Overnight" and LIMITCAT "2".
    ASSERT_TRUE(combo.SelectCode("B"));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetCode(), "B");
    EXPECT_EQ(combo.GetDesc(), "Overnight");
    EXPECT_EQ(combo.GetField("LIMITCAT"), "2");

    // The user's own choice in the list is what the combo answers.
    combo.SetCurSel(0);
    EXPECT_EQ(combo.GetCode(), "A");

    // An unknown code does more than fail: it also clears the selection, so the earlier "A" is not
    // left standing as the answer.
    EXPECT_FALSE(combo.SelectCode("Z"));
    EXPECT_EQ(combo.GetCode(), " ");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);

    // Refill keeps the selection.
    ASSERT_TRUE(combo.SelectCode("A"));
    // The new category is stored behind the combo's back; Refill reads the table again, counts
    // three entries and finds "A" by its code.
    m_library.AddLoanCategory("C", "Reference");
    EXPECT_EQ(combo.Refill(), 3);
    EXPECT_EQ(combo.GetCode(), "A");
    dlg.DestroyWindow();
}

TEST_F(CLookUpComboTest, EachComboListsItsOwnCodes)
{
    CCombosDlg dlg;
    ASSERT_TRUE(dlg.Create());

    // One case for each combo: what it lists, in order, then one code to select and the
    // description expected for it.
    struct SCase
    {
        const char* pszName;
        CLookUpCombo* pCombo;
        std::vector<const char*> aCodes; // in list order
        const char* pszSelect;
        const char* pszDesc;
    };
    // The option decides which table the roll combo reads, so it must be set before the loop calls
    // Fill.
    dlg.m_cbRoll.SetOption(1); // departments
    const SCase aCases[] = {
        {"payment methods only", &dlg.m_cbPayMethod, {"CASH", "CHQ"}, "CHQ", "Cheque"},
        {"borrower types by name", &dlg.m_cbBorrType, {"D", "F", "E", "I"}, "F", "Staff"},
        {"roll combo with its option lists departments", &dlg.m_cbRoll, {"SCI"}, "SCI", "Science"},
        {"time units without a table", &dlg.m_cbFreq, {"D", "W", "M", "Y"}, "M", "Months"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // ASSERT stops the test on a wrong count, because the loop below uses the expected count
        // as the bound for GetEntryCode.
        ASSERT_EQ(c.pCombo->Fill(), static_cast<int>(c.aCodes.size()));
        for (int i = 0; i < static_cast<int>(c.aCodes.size()); ++i)
            EXPECT_EQ(c.pCombo->GetEntryCode(i), c.aCodes[i]);
        EXPECT_TRUE(c.pCombo->SelectCode(c.pszSelect));
        EXPECT_EQ(c.pCombo->GetCode(), c.pszSelect);
        EXPECT_EQ(c.pCombo->GetDesc(), c.pszDesc);
    }
    // Special fields by prompt, the field number as the code.
    CQorControl::m_sParams.SetUDBorrPrompt(2, "House");
    // Prompts are stored from index 0 while field numbers start at 1, so the prompt set at index 2
    // belongs to field number 3. The list has 20 entries even though one prompt is set here.
    CUDPromptCombo prompts;
    EXPECT_EQ(prompts.Fill(), 20);
    EXPECT_TRUE(prompts.SelectFieldNumber(3));
    EXPECT_EQ(prompts.GetDesc(), "House");
    EXPECT_EQ(prompts.GetFieldNumber(), 3);

    // A name class answers what the combo shows.
    EXPECT_TRUE(dlg.m_cbBorrType.SelectText(CBorrowerType::GetName('E')));
    // Selecting by the shown name must lead back to the code that GetName was asked for, so combo
    // and name class have to use the same texts.
    EXPECT_EQ(dlg.m_cbBorrType.GetCode(), "E");
    // An unknown borrower type gives an empty name, unlike the article sources below.
    EXPECT_EQ(CBorrowerType::GetName('X'), "");
    // Article sources: an unknown code shows as itself.
    EXPECT_EQ(CArticleSource::GetName('L'), "Library");
    EXPECT_EQ(CArticleSource::GetName('Q'), "Q");
    dlg.DestroyWindow();
}

// Follows the edit through a code found, the same code again, blanks, and a choice from the find
// list. At each step the code, the description, the static text and the messages to the parent
// have to agree.
TEST_F(CLookUpComboTest, LookUpEditSeeksCodeShowsDescriptionAndTellsParent)
{
    CCombosDlg dlg;
    ASSERT_TRUE(dlg.Create());
    CLookUpEdit& edit = dlg.m_edLookup;

    edit.SetCode("B");
    EXPECT_TRUE(edit.IsFound());
    EXPECT_EQ(edit.GetCode(), "B");
    EXPECT_EQ(edit.GetDesc(), "Overnight");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_LOOKUP_DESC), "Overnight");
    EXPECT_EQ(dlg.m_loanTypes.GetString("LOANTYPE"), "B"); // the view stands on it

    edit.SetCode("B"); // no change, no message
    // Six blanks count as no code: the edit and the description are emptied and the parent is
    // told.
    edit.SetCode("      ");
    EXPECT_FALSE(edit.IsFound());
    EXPECT_EQ(edit.GetWindowTextString(), "");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_LOOKUP_DESC), "");
    // Three SetCode calls give two messages: 2 for "B", none for the repeated "B", and -1 for the
    // blanks.
    EXPECT_EQ(dlg.m_vecChanges, (std::vector<long>{2, -1}));

    // The search button's find list: the chosen record's code is taken.
    m_user.OnModal(IDD_LOOKUP_FIND_TEST, [](CWnd* pWnd) -> INT_PTR {
        // This runs inside the button click, in place of the user. A failed cast is reported with
        // EXPECT and answered with IDCANCEL, since an ASSERT cannot return from a lambda that
        // gives a value.
        auto* pFind = dynamic_cast<CFindDlg*>(pWnd);
        EXPECT_NE(pFind, nullptr);
        if (!pFind)
            return IDCANCEL;
        EXPECT_EQ(pFind->GetLineCount(), 2);
        // Description and code stand under the headings the edit was given.
        auto* pList = GetDlgItemAs<CListBox>(pFind, 1000);
        EXPECT_TRUE(pList && pList->GetHeadings() == CText("Loan type\tCode"));
        // Filling the list put the view back on no record, where it stood.
        EXPECT_EQ(pFind->GetIndexView()->RecNo(), -1);
        // Record 1 is category "A", which differs from anything the edit has held so far, so the
        // check after the click proves that the choice was taken.
        EXPECT_TRUE(pFind->SelectRecNo(1));
        // The OK click comes before GetResult, as it is the click that sets the dialog's result.
        GetDlgItemAs<CButton>(pFind, IDOK)->Click();
        return pFind->GetResult();
    });
    // Seeking a code that is not there leaves the view on no record. The handler above expects
    // RecNo to be -1 again after the list was filled.
    EXPECT_FALSE(dlg.m_loanTypes.Seek(dlg.m_loanTypes.Key("Z")));
    // The headings are given before the click, as the find list is built during it.
    edit.SetFindHeadings("Loan type\tCode");
    // The click runs OnSearch, the edit's OnButton and the handler above before it returns, so the
    // chosen code can be checked at once.
    GetDlgItemAs<CButton>(&dlg, IDC_LOOKUP_BUTTON)->Click();
    EXPECT_EQ(edit.GetCode(), "A");
    EXPECT_EQ(edit.GetDesc(), "Standard");
    dlg.DestroyWindow();
}

} // namespace lookupcombotest
