// The borrower list dialog over the fixture borrowers: Print's rule, what
// PreReport hands the views and PostReport clears, the work tables, the
// report's questions (views by name, CRITERIA, INCLUDING, NAME, ADDRESS),
// the prompt restriction and the fingerprint edits.
#include "BorrowerFixture.h"

#include "BorrListBarcode.h"
#include "BorrListName.h"
#include "BorrowerListDlg.h"
#include "Kel256Ids.h"
#include "LBorrLst.h"
#include "LBorrPer.h"

#include "KelDlg/FPAware.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"
#include "win/Wnd.h"

#include <QAbstractButton>
#include <QWidget>

#include <fstream>
#include <functional>
#include <map>
#include <thread>

using namespace kel256test;

namespace
{

// The longest wait, in milliseconds, for a posted fingerprint code to reach both barcode edits.
// The wait ends earlier once both have it.
constexpr unsigned kWaitMs = 10000;

// Drives a real dialog through its controls. A test usually opens it, makes choices, calls
// PreReport to turn them into restrictions, reads the views and the answers of Retrieve, and may
// call PostReport to reset the choices. Views are asked for by name, and some follow the record
// another view or table stands on, so the order of calls matters.
class CBorrowerListDlgTest : public CBorrowerFixture
{
protected:
    CBorrowerListDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // A failed assertion here leaves only this helper, not the test that called it. In a loop the
    // previous window must be destroyed before the next call, because the new dialog is
    // constructed before the old object is released.
    void Open(const char* pszPrefix = kBorrowerListPrefix)
    {
        m_pDlg = std::make_unique<CBorrowerListDlg>(pszPrefix, nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    // On a check box a second click takes the tick away again; the Print test uses this to drop
    // the staff type.
    void Click(int nID) { GetDlgItemAs<CButton>(m_pDlg.get(), nID)->Click(); }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    bool Visible(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowVisible(); }
    CText Text(int nID) { return m_pDlg->GetDlgItemText(nID); }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_256_FORMAT); }
    CListBox& List(int nID) { return *GetDlgItemAs<CListBox>(m_pDlg.get(), nID); }
    CCheckListBox& Prompts() { return *GetDlgItemAs<CCheckListBox>(m_pDlg.get(), IDC_256_PROMPTS); }
    // Asking for a view can do work: a group table is filled on request, and a members view is set
    // to the group the table stands on at that moment. The result is dereferenced unchecked, so
    // the name must be one the dialog serves.
    CDBViewOuter& View(const char* pszName) { return *m_pDlg->GetDBFile(pszName); }
    // A student, All, contact All and a format: Print may be pressed.
    void ChooseTheMinimum()
    {
        // The prompt 5 group is clicked only when it shows, which depends on the label set before
        // Open. The student type is a toggle, so this is meant for a freshly opened dialog.
        Click(IDC_256_STUDENT);
        Click(IDC_256_ALL);
        Click(IDC_256_CONTACT_ALL);
        if (Visible(IDC_256_PROMPT5_GROUP))
            Click(IDC_256_PROMPT5_ALL);
        Formats().ChooseLayout("01");
    }

    // Declared before m_pDlg and so destroyed after it: the dialog is given this object's address.
    CPermission m_permission;
    std::unique_ptr<CBorrowerListDlg> m_pDlg;
};

} // namespace

// Runs the same steps with and without a prompt 5 label, so that a hidden prompt 5 group is shown
// not to hold Print back.
TEST_F(CBorrowerListDlgTest, PrintFollowsTheChoicesAndPrompt5WithoutALabelIsHidden)
{
    for (const char* pszPrompt5 : {"Sport", ""})
    {
        SCOPED_TRACE(pszPrompt5);
        // Index 4 is prompt 5. The label has to be set before Open, when the dialog decides
        // whether to show the group.
        CQorControl::m_sParams.SetUDBorrPrompt(4, pszPrompt5);
        Open();
        const bool bPrompt5 = *pszPrompt5 != 0;
        EXPECT_EQ(Visible(IDC_256_PROMPT5_GROUP), bPrompt5);
        EXPECT_EQ(Visible(IDC_256_PROMPT5_FROM), bPrompt5);
        if (bPrompt5)
            EXPECT_EQ(Text(IDC_256_PROMPT5_GROUP), CText("Sport"));
        // Opening: the first format and All chosen, the range edits disabled.
        EXPECT_EQ(Formats().GetSelectedNumber(), CText("01"));
        for (int nID : {IDC_256_ALL, IDC_256_CONTACT_ALL})
            EXPECT_EQ(m_pDlg->IsDlgButtonChecked(nID), 1) << nID;
        for (int nID : {IDC_256_RANGE, IDC_256_CONTACT_RANGE})
            EXPECT_EQ(m_pDlg->IsDlgButtonChecked(nID), 0) << nID;
        EXPECT_FALSE(Enabled(IDC_256_RANGE_FROM));
        struct SStep
        {
            const char* pszWhy;
            std::function<void()> fn;
            bool bPrint;
        };
        // The steps build on one another: each starts from the choices the earlier ones left. The
        // last click on staff removes the only type, so Print goes off although both ranges are
        // filled.
        const SStep aSteps[] = {
            {"a type and a format, All everywhere", [&] { Click(IDC_256_STAFF); Formats().ChooseLayout("01"); }, true},
            {"Range with an empty From", [&] { Click(IDC_256_RANGE); }, false},
            {"Range with a From", [&] { Set(IDC_256_RANGE_FROM, "A"); }, true},
            {"contact Range with an empty From", [&] { Click(IDC_256_CONTACT_RANGE); }, false},
            {"contact From", [&] { Set(IDC_256_CONTACT_FROM, "B"); }, true},
            {"no type", [&] { Click(IDC_256_STAFF); }, false},
        };
        for (const SStep& step : aSteps)
        {
            step.fn();
            EXPECT_EQ(Enabled(IDC_256_PRINT), step.bPrint) << step.pszWhy;
        }
        // The range edits follow their own radio buttons and stay enabled even while Print is off.
        EXPECT_TRUE(Enabled(IDC_256_RANGE_FROM));
        EXPECT_TRUE(Enabled(IDC_256_CONTACT_TO));
        // Disabling the dialog also switches off the controls under the enable rule, the range
        // edits included, though their ranges are chosen.
        m_pDlg->EnableWindow(0);
        for (int nID : {IDC_256_FORMAT, IDC_256_ALL, IDC_256_STUDENT, IDC_256_RANGE_FROM, IDC_256_CONTACT_FROM,
                        IDC_256_CATEGORIES})
            EXPECT_FALSE(Enabled(nID)) << nID;
        EXPECT_TRUE(Enabled(IDC_256_BARCODE_FROM));  // not the enable rule's
        m_pDlg->EnableWindow(1);
        // Enabling applies the rule anew instead of switching everything on: the chosen range gets
        // its edits back, while prompt 5's From stays off in both rounds.
        EXPECT_TRUE(Enabled(IDC_256_RANGE_FROM));
        EXPECT_FALSE(Enabled(IDC_256_PROMPT5_FROM));
        m_pDlg->DestroyWindow();
    }
}

// Fills only the From fields, so that each To found after PreReport must have been taken from its
// From.
TEST_F(CBorrowerListDlgTest, PreReportDefaultsTheToFieldsAndPostReportClearsAllButDatesCategoriesAndTypes)
{
    Open();
    ChooseTheMinimum();
    Click(IDC_256_RANGE);
    Set(IDC_256_RANGE_FROM, "A");
    Click(IDC_256_CONTACT_RANGE);
    Set(IDC_256_CONTACT_FROM, "CARTER");
    // The From values describe borrower A2: contact CARTER, start 1 March 2024, birth 1 January
    // 2011. The expiry is not in the record and matches only through Calculate.
    Set(IDC_256_EXPIRY_FROM, "01/03/2025");
    Set(IDC_256_START_FROM, "01/03/2024");
    Set(IDC_256_BIRTH_FROM, "01/01/2011");
    // The blanks around the code have to be trimmed before it is used as a barcode bound, and the
    // trimmed text must show in the edit.
    Set(IDC_256_BARCODE_FROM, "  A2 ");
    Click(IDC_256_CALCULATE);
    List(IDC_256_CATEGORIES).SetSel(0);
    Click(IDC_256_MASTERSONLY);
    ASSERT_TRUE(m_pDlg->PreReport());
    for (auto [nFrom, nTo] : {std::pair{IDC_256_RANGE_FROM, IDC_256_RANGE_TO}, {IDC_256_CONTACT_FROM, IDC_256_CONTACT_TO},
                              {IDC_256_EXPIRY_FROM, IDC_256_EXPIRY_TO}, {IDC_256_START_FROM, IDC_256_START_TO},
                              {IDC_256_BIRTH_FROM, IDC_256_BIRTH_TO}})
        EXPECT_EQ(Text(nTo), Text(nFrom)) << nTo;
    EXPECT_EQ(Text(IDC_256_BARCODE_FROM), CText("A2"));
    EXPECT_EQ(Text(IDC_256_BARCODE_TO), CText("A2"));
    EXPECT_EQ(m_pDlg->GetCategories(), std::vector<CText>{CText("S")});
    // Every restriction together selects Ben BAKER (A2), whose expiry is
    // calculated from his start in barcode order only.
    EXPECT_EQ(Delivered(View("BORROWERBARCODE")), "A2");
    EXPECT_EQ(Delivered(View("BORROWERNAME")), "");
    m_pDlg->PostReport();
    for (int nID : {IDC_256_RANGE_FROM, IDC_256_RANGE_TO, IDC_256_CONTACT_FROM, IDC_256_CONTACT_TO,
                    IDC_256_BARCODE_FROM, IDC_256_BARCODE_TO, IDC_256_BIRTH_FROM, IDC_256_BIRTH_TO})
        EXPECT_EQ(Text(nID), CText()) << nID;
    // Both All and Range are off afterwards, unlike at opening, so the next report needs a new
    // choice.
    for (int nID : {IDC_256_ALL, IDC_256_RANGE, IDC_256_CONTACT_ALL, IDC_256_MASTERSONLY, IDC_256_RESTRICT_PROMPTS})
        EXPECT_EQ(m_pDlg->IsDlgButtonChecked(nID), 0) << nID;
    EXPECT_EQ(m_pDlg->IsDlgButtonChecked(IDC_256_STUDENT), 1) << "which borrowers stays chosen";
    // A negative selection means no format is chosen, which alone keeps Print disabled.
    EXPECT_LT(Formats().GetCurSel(), 0);
    EXPECT_FALSE(Enabled(IDC_256_RANGE_FROM));
    EXPECT_FALSE(Enabled(IDC_256_PRINT));
    EXPECT_EQ(Text(IDC_256_EXPIRY_FROM), CText("01/03/2025"));
    // This To was never typed: the value PreReport filled in is kept along with the From. Birth
    // dates, by contrast, were cleared above.
    EXPECT_EQ(Text(IDC_256_EXPIRY_TO), CText("01/03/2025"));
    EXPECT_EQ(Text(IDC_256_START_TO), CText("01/03/2024"));
    EXPECT_EQ(m_pDlg->IsDlgButtonChecked(IDC_256_CALCULATE), 1);
    // GetSel gives a positive number for a selected line, so category S is still chosen.
    EXPECT_GT(List(IDC_256_CATEGORIES).GetSel(0), 0);
    m_pDlg->DestroyWindow();
}

TEST_F(CBorrowerListDlgTest, TheReportsQuestions)
{
    Open();
    ChooseTheMinimum();
    // With the student from ChooseTheMinimum, all four types are now ticked. C1 has no type and
    // still drops out, so class 7A lists A1 alone and year 9 is missing from the table.
    Click(IDC_256_STAFF);
    Click(IDC_256_EXTERNAL);
    Click(IDC_256_INSTITUTION);
    ASSERT_TRUE(m_pDlg->PreReport());
    // The types come in a fixed order with Students first, not in the order of the clicks.
    EXPECT_EQ(m_pDlg->Retrieve("INCLUDING"), CText("Including Students, Staff, External, Institutions"));
    EXPECT_EQ(m_pDlg->Retrieve("DATE"), CText("01/05/2024"));
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("All records"));
    EXPECT_EQ(m_pDlg->Retrieve("PREFIX"), CText("BORRWL"));  // the base's

    // Groups: one record per roll class; years right-aligned, 9 before 10;
    // a category without a description; two group lists in one run.
    CDBViewOuter* pGroups = m_pDlg->GetDBFile("ROLLCLASSES");
    // The same table serves the roll classes, years and categories, so records of several group
    // lists can stand in it together.
    ASSERT_EQ(pGroups, m_pDlg->GetGroupTable());
    std::vector<std::string> vecKeys;
    for (int bOn = pGroups->GoTop(); bOn; bOn = pGroups->Skip(1))
        vecKeys.push_back(pGroups->GetString("KEY", 1).str());
    // The empty key comes from institution C2, which has no roll class. It sorts first.
    EXPECT_EQ(vecKeys, (std::vector<std::string>{"", "7A", "7B", "7CX", "7D"}));
    ASSERT_TRUE(pGroups->GoTop());
    EXPECT_EQ(Delivered(View("ROLLCLASSMEMBERSNAME")), "C2");
    ASSERT_TRUE(pGroups->Skip(1));
    EXPECT_EQ(Delivered(View("ROLLCLASSMEMBERSBARCODE")), "A1");
    // Asked for their effect alone: each call brings its own groups into the table, beside the
    // roll classes already there.
    m_pDlg->GetDBFile("SCHOLASTICYEARS");
    m_pDlg->GetDBFile("BORROWERCATEGORIES");
    std::vector<std::string> vecAll;
    for (int bOn = pGroups->GoTop(); bOn; bOn = pGroups->Skip(1))
        vecAll.push_back(pGroups->GetString("KEY", 0).str().substr(0, 10) + "|" + pGroups->GetString("DESC", 1).str());
    // The keys are read with their padding here. A blank sorts before a digit, so "         8"
    // comes before "        10", where unpadded text would put 10 first. C2 lacks both class and
    // year, yet one blank record serves both lists.
    EXPECT_EQ(vecAll, (std::vector<std::string>{"          |", "         7|", "         8|", "        10|",
                                                "        11|", "7A        |", "7B        |", "7CX       |",
                                                "7D        |", "S         |Students", "Y         |Year long",
                                                "Z         |"}));
    // Leaves the table standing on year 10. The members view asked for next takes its group from
    // that position, and B1 is the one borrower in that year.
    for (int bOn = pGroups->GoTop(); bOn; bOn = pGroups->Skip(1))
        if (pGroups->GetString("KEY", 1) == "10")
            break;
    EXPECT_EQ(Delivered(View("SCHOLASTICYEARMEMBERSNAME")), "B1");

    // Names and addresses of the borrower BORROWERNAME stands on.
    CDBViewOuter& names = View("BORROWERNAME");
    struct SPerson
    {
        const char* pszSurname;
        const char* pszName;
        const char* pszAddress;
    };
    // NAME and ADDRESS answer for the borrower the name view stands on. CLARK has no address and
    // gets that of his master ADAMS; DAVIS is his own master and so appears in his own C/- line.
    // Town, suburb and postcode share the last line, and an absent address part leaves no empty
    // line.
    for (const SPerson& p : std::initializer_list<SPerson>{
             {"ADAMS", "Amy ADAMS", "12 High St\r\nUnit 3\r\nNorthside Springfield 4000"},
             {"CLARK", "Cal CLARK\r\nC/- Amy ADAMS", "12 High St\r\nUnit 3\r\nNorthside Springfield 4000"},
             {"DAVIS", "Dot DAVIS\r\nC/- Dot DAVIS", "5 Low Rd\r\nEastside Shelbyville 4100"},
         })
    {
        SCOPED_TRACE(p.pszSurname);
        // The view has to be moved before the questions are asked, as they take no borrower of
        // their own.
        ASSERT_TRUE(FindSurname(names, p.pszSurname));
        EXPECT_EQ(m_pDlg->Retrieve("NAME"), CText(p.pszName));
        EXPECT_EQ(m_pDlg->Retrieve("ADDRESS"), CText(p.pszAddress));
    }
    m_pDlg->PostReport();
    m_pDlg->DestroyWindow();
}

// The roll class table lists the classes of the borrowers the criteria let
// through, and each class's members by name follow it: whether the table
// comes from the notes the name list makes for its walks by group (criteria
// both lists apply alike) or from a walk in barcode order (Calculate gives
// the barcode list an expiry the name list does not read).
TEST_F(CBorrowerListDlgTest, TheRollClassTableListsTheClassesOfTheBorrowersLetThrough)
{
    struct SCase
    {
        const char* pszWhy;
        std::function<void()> fnChoose;
        std::vector<std::string> vecClassMembers;  // "class:members by name"
    };
    // The lambdas read m_pDlg when they are called, after Open, so the table can be built while no
    // dialog exists. In the second case 7CX lies between 7B and 7D as text. In the third, A2's
    // calculated expiry brings class 7B into the table, but the name list does not find him, hence
    // "7B:" without members.
    const SCase aCases[] = {
        {"students only", [] {}, {"7A:A1", "7B:A2"}},
        {"every type, classes 7B to 7D",
         [&] {
             for (int nID : {IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_INSTITUTION, IDC_256_RANGE})
                 Click(nID);
             Set(IDC_256_RANGE_FROM, "7B");
             Set(IDC_256_RANGE_TO, "7D");
         },
         {"7B:A2", "7CX:B1", "7D:B2"}},
        {"students and staff expiring 1/3/2025, Calculate on",
         [&] {
             Click(IDC_256_STAFF);
             Set(IDC_256_EXPIRY_FROM, "01/03/2025");
             m_pDlg->CheckDlgButton(IDC_256_CALCULATE, BST_CHECKED);
         },
         {"7B:", "7CX:B1"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Open();
        ChooseTheMinimum();
        // Replaces the layout chosen by ChooseTheMinimum. Under this one the range 7B to 7D is
        // compared with roll classes, as the second case shows.
        Formats().ChooseLayout("02");
        c.fnChoose();
        ASSERT_TRUE(m_pDlg->PreReport());
        CDBViewOuter* pGroups = m_pDlg->GetDBFile("ROLLCLASSES");
        std::vector<std::string> vecClassMembers;
        for (int bOn = pGroups->GoTop(); bOn; bOn = pGroups->Skip(1))
        {
            // Fetching and walking the members may move the group table. Its position is noted
            // first and restored before KEY is read and the loop skips on.
            const long nRecNo = pGroups->RecNo();
            const std::string strMembers = Delivered(View("ROLLCLASSMEMBERSNAME"));
            ASSERT_TRUE(pGroups->GoTo(nRecNo));
            vecClassMembers.push_back(pGroups->GetString("KEY", 1).str() + ":" + strMembers);
        }
        EXPECT_EQ(vecClassMembers, c.vecClassMembers);
        m_pDlg->PostReport();
        m_pDlg->DestroyWindow();
    }
}

// The family boxes: one ticked lists masters or members only; both ticked
// list masters and members alike, as neither does.
TEST_F(CBorrowerListDlgTest, BothFamilyBoxesListMastersAndMembersAlike)
{
    // A borrower without a master counts as one: A1 and A2 have none and B2 names itself, which
    // leaves B1 as the only member.
    const struct
    {
        std::vector<int> vecClicks;
        const char* pszBarcodes;
    } aCases[] = {
        {{}, "A1 A2 B1 B2"},
        {{IDC_256_MASTERSONLY}, "A1 A2 B2"},
        {{IDC_256_MEMBERSONLY}, "B1"},
        {{IDC_256_MASTERSONLY, IDC_256_MEMBERSONLY}, "A1 A2 B1 B2"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.vecClicks.size());
        Open();
        ChooseTheMinimum();
        Click(IDC_256_STAFF);
        Click(IDC_256_EXTERNAL);
        for (int nID : c.vecClicks)
            Click(nID);
        // Institution C2 and the untyped C1 are outside the three chosen types, so they are absent
        // from every expected list.
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Delivered(View("BORROWERBARCODE")), c.pszBarcodes);
        m_pDlg->PostReport();
        m_pDlg->DestroyWindow();
    }
}

TEST_F(CBorrowerListDlgTest, NameWithAMasterNotOnFile)
{
    Open();
    ChooseTheMinimum();
    CDBViewOuter& names = View("BORROWERNAME");  // no report yet: nothing filtered
    // C1 has no type, so a report's filter would hide this record; the test therefore reads the
    // view before any PreReport. The answer must be the plain name, without a C/- line for the
    // unknown master.
    ASSERT_TRUE(FindSurname(names, "EVANS"));  // master ZZ9 is not on file
    EXPECT_EQ(m_pDlg->Retrieve("NAME"), CText("Eve EVANS"));
    m_pDlg->DestroyWindow();
}

// One choice of restrictions with the text CRITERIA must give. The fields are set first and the
// clicks follow in the order listed.
struct SCriteriaCase
{
    const char* pszWhy;
    // Keyed by control, so the edits are filled in the order of their numbers, not as written in
    // the case.
    std::map<int, const char*> mapFields;
    std::vector<int> vecClicks;
    const char* pszCriteria;
};

TEST_F(CBorrowerListDlgTest, CriteriaText)
{
    CQorControl::m_sParams.SetUDBorrPrompt(0, "Colour");
    CQorControl::m_sParams.SetUDBorrPrompt(2, "Other");
    // Lines show only for restrictions in force, in a fixed order. In the second case the dates,
    // barcode and category are filled in but stay out of the text, because the box for borrowers
    // without a student code is ticked. In the third, a bound without a To reads "From x To x",
    // while the barcode keeps its own "To B".
    const SCriteriaCase aCases[] = {
        {"All with a contact range and one category",
         {{IDC_256_CONTACT_FROM, "A"}, {IDC_256_CONTACT_TO, "C"}},
         {IDC_256_ALL, IDC_256_CONTACT_RANGE},
         "All records\nIncluding loan categories: S\nRestricted by contact name From A To C"},
        {"no student code: range, contact, family role and the exclusion line only",
         {{IDC_256_RANGE_FROM, "A"}, {IDC_256_CONTACT_FROM, "B"}, {IDC_256_EXPIRY_FROM, "01/01/2024"},
          {IDC_256_BARCODE_FROM, "A1"}, {IDC_256_BIRTH_FROM, "01/01/2010"}},
         {IDC_256_RANGE, IDC_256_CONTACT_RANGE, IDC_256_NOSTUDENTCODE, IDC_256_MEMBERSONLY, IDC_256_MASTERSONLY},
         "From A To A\nExcluding borrowers with a student code\nRestricted by contact name From B To B\n"
         "Including Master and member borrowers"},
        {"dates and barcode",
         {{IDC_256_EXPIRY_FROM, "01/01/2024"}, {IDC_256_START_FROM, "01/02/2024"}, {IDC_256_BARCODE_FROM, "A1"},
          {IDC_256_BARCODE_TO, "B"}, {IDC_256_BIRTH_FROM, "01/01/2010"}},
         {IDC_256_ALL, IDC_256_CONTACT_ALL, IDC_256_MEMBERSONLY},
         "All records\nIncluding loan categories: S\nRestricted by expiry dates From 01/01/2024 To 01/01/2024\n"
         "Restricted by membership start dates From 01/02/2024 To 01/02/2024\nRestricted by barcode From A1 To B\n"
         "Restricted by date of birth From 01/01/2010 To 01/01/2010\nIncluding Member borrowers only"},
    };
    for (const SCriteriaCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Open();
        ChooseTheMinimum();
        // Category S is selected in all cases, the second included, where its line must not
        // appear.
        List(IDC_256_CATEGORIES).SetSel(0);
        for (auto [nID, psz] : c.mapFields)
            Set(nID, psz);
        for (int nID : c.vecClicks)
            Click(nID);
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
        // No PostReport is needed: the next round opens a new dialog with its own choices.
        m_pDlg->DestroyWindow();
    }

    // The prompt restriction: list values joined by " or "; a range with
    // equal bounds shows only From.
    Open();
    ChooseTheMinimum();
    Click(IDC_256_RESTRICT_PROMPTS);
    Prompts().Click(0);
    Prompts().Click(1);
    // Values are put in upper case and sorted. GREEN belongs to B1, a staff member, although only
    // students are chosen: the list does not follow the borrower types.
    ASSERT_EQ(List(IDC_256_PROMPT_VALUES).GetCount(), 3);  // BLUE GREEN RED
    List(IDC_256_PROMPT_VALUES).SetSel(0);
    List(IDC_256_PROMPT_VALUES).SetSel(2);
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"),
              CText("All records\nRestricted by user prompt(s) Colour, Other containing BLUE or RED"));
    // A value may stand in either ticked prompt: A1 has red in prompt 1, A2 has blue in prompt 3.
    EXPECT_EQ(Delivered(View("BORROWERNAME")), "A1 A2");
    Click(IDC_256_PROMPT_RANGE);
    Set(IDC_256_PROMPT_FROM, "R");
    // A second PreReport on the same dialog replaces the list values with the range; the remaining
    // choices stand.
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Text(IDC_256_PROMPT_TO), CText("R"));
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("All records\nRestricted by user prompt(s) Colour, Other From R"));
    // The bounds are both R and "red" still passes, so case is ignored and a value beginning with
    // the To text counts as within it.
    EXPECT_EQ(Delivered(View("BORROWERNAME")), "A1");
    m_pDlg->DestroyWindow();
}

TEST_F(CBorrowerListDlgTest, PromptRestriction)
{
    CQorControl::m_sParams.SetUDBorrPrompt(0, "Colour");
    CQorControl::m_sParams.SetUDBorrPrompt(3, "Club");
    Open();
    // Until the restriction is switched on, the prompt list stays empty and disabled.
    EXPECT_EQ(Prompts().GetCount(), 0);
    EXPECT_FALSE(Enabled(IDC_256_PROMPTS));
    EXPECT_FALSE(Visible(IDC_256_PROMPT_FROM));
    Click(IDC_256_RESTRICT_PROMPTS);
    // Of the twenty prompts only the two with a label are offered.
    ASSERT_EQ(Prompts().GetCount(), 2);
    CText strLine;
    Prompts().GetText(1, strLine);
    EXPECT_EQ(strLine, CText("Club"));
    Prompts().Click(1);
    std::vector<int> aPrompts;
    m_pDlg->GetSelectedPrompts(aPrompts);
    EXPECT_EQ(aPrompts, std::vector<int>{3});
    // "abc" and "ABC " of prompt 4 give one value.
    ASSERT_EQ(List(IDC_256_PROMPT_VALUES).GetCount(), 1);
    List(IDC_256_PROMPT_VALUES).GetText(0, strLine);
    EXPECT_EQ(strLine, CText("ABC"));
    List(IDC_256_PROMPT_VALUES).SetSel(0);
    // In list mode the selected values come through GetPromptFrom, each closed by a line break,
    // and there is no To.
    EXPECT_EQ(m_pDlg->GetPromptFrom(), CText("ABC\r\n"));
    EXPECT_EQ(m_pDlg->GetPromptTo(), CText());
    Click(IDC_256_PROMPT_RANGE);
    EXPECT_TRUE(Visible(IDC_256_PROMPT_FROM));
    EXPECT_FALSE(Visible(IDC_256_PROMPT_VALUES));
    Set(IDC_256_PROMPT_FROM, "A");
    // With an empty To, the From value is used for it, and the To edit shows the same text
    // afterwards.
    EXPECT_EQ(m_pDlg->GetPromptTo(), CText("A"));
    EXPECT_EQ(Text(IDC_256_PROMPT_TO), CText("A"));
    // Switching off empties the edits and the values.
    Click(IDC_256_RESTRICT_PROMPTS);
    EXPECT_EQ(Text(IDC_256_PROMPT_FROM), CText());
    EXPECT_EQ(Text(IDC_256_PROMPT_TO), CText());
    EXPECT_EQ(List(IDC_256_PROMPT_VALUES).GetCount(), 0);
    EXPECT_EQ(Prompts().GetCount(), 0);
    EXPECT_EQ(m_pDlg->GetPromptFrom(), CText());
    m_pDlg->DestroyWindow();
}

// A layout over the borrowers without a student code must not leave the
// name view keeping to them in the next report.
TEST_F(CBorrowerListDlgTest, TheNextReportListsBorrowersWithAStudentCodeAgain)
{
    Open();
    ChooseTheMinimum();
    Click(IDC_256_STAFF);
    Click(IDC_256_EXTERNAL);
    ASSERT_TRUE(m_pDlg->PreReport());
    // A1 and B2 have student codes, so A2 and B1 remain. Asking for this view is what sets the
    // flag checked next; no box was clicked.
    EXPECT_EQ(Delivered(View("BORROWERNAMENOSTUDENTCODE")), "A2 B1");
    EXPECT_EQ(m_pDlg->GetBlankStudentCode(), 1);
    // The exclusion line belongs to the check box, so a layout that keeps to these borrowers by
    // itself leaves the text unchanged.
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("All records"));
    m_pDlg->PostReport();
    // PostReport must drop the flag, or the next report would miss A1 and B2 in the lists checked
    // below.
    EXPECT_EQ(m_pDlg->GetBlankStudentCode(), 0);
    // The borrower types stay chosen; the rest is chosen again.
    Click(IDC_256_ALL);
    Click(IDC_256_CONTACT_ALL);
    if (Visible(IDC_256_PROMPT5_GROUP))
        Click(IDC_256_PROMPT5_ALL);
    Formats().ChooseLayout("01");
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Delivered(View("BORROWERNAME")), "A1 A2 B1 B2");
    EXPECT_EQ(Delivered(View("PERIODICALBORROWERNAME")), "A1 A2 B1 B2");
    m_pDlg->DestroyWindow();
}

// The table holds one row for each selected borrower and periodical list they are on. The lists
// are written before Open so that they are on file when the report prepares the table.
TEST_F(CBorrowerListDlgTest, PeriodicalTable)
{
    AddPeriodical("P1", "Bird Watching");
    AddPeriodical("P2", "Car Repair");
    AddToList("P1", "A2", "01");
    AddToList("P2", "A2", "01");
    AddToList("P1", "A1", "02");
    AddToList("P1", "B2", "03");   // outside the selection
    AddToList("P1", "NOONE", "04");
    AddToList("P9", "A1", "01");   // a periodical not on file
    Open();
    ChooseTheMinimum();
    Click(IDC_256_EXTERNAL);  // DAVIS (B2) passes the filter, outside the range
    Click(IDC_256_RANGE);
    Set(IDC_256_RANGE_FROM, "A");
    // BAKER is inside A to B, so the upper bound takes in names that begin with it; CLARK and
    // DAVIS lie beyond.
    Set(IDC_256_RANGE_TO, "B");
    ASSERT_TRUE(m_pDlg->PreReport());
    // The borrower list is asked for before the table is read, as a layout would do; keep this
    // order.
    CDBViewOuter& list = View("PERIODICALBORROWERNAME");
    CLBorrPer& table = *m_pDlg->GetPeriodicalTable();
    std::vector<std::string> vecRows;
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        vecRows.push_back(table.GetString("BORRCODE", 1).str() + " " + table.GetString("PERCODE", 1).str() + " " +
                          table.GetString("PeriodCode->TITLE", 1).str() + "|");
    std::sort(vecRows.begin(), vecRows.end());
    // B2 and the unknown NOONE have no row. P9 is not on file but keeps its row for A1, with an
    // empty title.
    EXPECT_EQ(vecRows, (std::vector<std::string>{"A1 P1 Bird Watching|", "A1 P9 |", "A2 P1 Bird Watching|",
                                                 "A2 P2 Car Repair|"}));
    // Puts the borrower list on A2, so that the periodicals asked for next are limited to his rows
    // in the same table.
    ASSERT_TRUE(FindSurname(list, "BAKER"));
    CDBViewOuter* pPeriodicals = m_pDlg->GetDBFile("BORROWERPERIODICALSNAME");
    EXPECT_EQ(pPeriodicals, &table);
    int nRows = 0;
    // A row of another borrower adds 100, so a total of 2 proves both the number of rows and whose
    // they are.
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        nRows += table.GetString("BORRCODE", 1) == "A2" ? 1 : 100;
    EXPECT_EQ(nRows, 2);
    m_pDlg->DestroyWindow();
}

// Both dialogs exist at the same time here, so their work tables must differ in name or they would
// use the same files.
TEST_F(CBorrowerListDlgTest, TheExportHasItsOwnCaptionAndFiles)
{
    Open(kBorrowerExportPrefix);
    EXPECT_EQ(CText(m_pDlg->GetWindowTextString()), CText("Borrower Details Export: Utilities: System: Kel"));
    // Only the first eight characters are compared; whatever follows them in the name is left
    // open.
    EXPECT_EQ(m_pDlg->GetGroupTable()->GetName().str().substr(0, 8), "LBORRWB1");
    EXPECT_EQ(m_pDlg->GetPeriodicalTable()->GetName().str().substr(0, 8), "LBORRWB2");
    CBorrowerListDlg list(kBorrowerListPrefix, nullptr, &m_permission);
    ASSERT_TRUE(list.Create());
    EXPECT_EQ(CText(list.GetWindowTextString()), CText("Borrower Listing: Reports: Kel"));
    EXPECT_EQ(list.GetGroupTable()->GetName().str().substr(0, 8), "LBORRWL1");
    list.DestroyWindow();
    m_pDlg->DestroyWindow();
}

TEST_F(CBorrowerListDlgTest, AGroupTableThatCannotBeMadeEndsTheDialog)
{
    // Used just to learn the folder in which a table of this name is created.
    CLBorrLst probe;
    probe.SetName("LBORRWL1.D");
    const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / "LBORRWL1.D";
    // A directory takes the name the table's file needs, so creating the file fails.
    std::filesystem::create_directories(dir);
    // A file inside keeps the directory from being removed as an empty one.
    std::ofstream(dir / "keep") << "x";
    // Both answers are scripted before DoModal, which does not return until the dialog ends.
    m_user.ExpectMessageBox("Unable to create/index temporary file", IDOK, "Borrower list", MB_OK | MB_ICONSTOP);
    m_user.AnswerModal(IDD_BORRLIST, IDOK);
    CBorrowerListDlg dlg(kBorrowerListPrefix, nullptr, &m_permission);
    // The failure decides the result: the dialog ends with 3, not with the scripted IDOK.
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    // Cleared away so that the name is free again for a later group table.
    std::filesystem::remove_all(dir);
}

TEST_F(CBorrowerListDlgTest, AFingerprintCodeLandsInTheBarcodeEditsWithoutPrinting)
{
    Open();
    ChooseTheMinimum();
    ASSERT_TRUE(Enabled(IDC_256_PRINT));
    // The code comes from another thread, as from a reader, and join returns before this thread
    // has handled a message. The edits are therefore filled only once the pump below runs.
    std::thread([] { IFPAware::DeliverFingerprint("A2"); }).join();
    // Each edit shows the code selected as it lands (the focus may take the
    // selection away afterwards, as it does from any edit).
    std::map<int, std::pair<int, int>> mapSel;
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            // Keeps the first selection seen for each edit once its text has arrived. Later rounds
            // leave it alone, as a change of focus may already have altered it.
            for (int nID : {IDC_256_BARCODE_FROM, IDC_256_BARCODE_TO})
                if (!mapSel.count(nID) && Text(nID) == "A2")
                {
                    int nStart = -1;
                    int nEnd = -1;
                    GetDlgItemAs<CEdit>(m_pDlg.get(), nID)->GetSel(nStart, nEnd);
                    mapSel[nID] = {nStart, nEnd};
                }
            return mapSel.size() == 2;
        },
        kWaitMs));
    // Handles what is still queued, so that a print started by the code would have happened before
    // the checks below.
    PumpWaitingMessages();
    // From 0 to 2 is the whole of "A2": typing would replace the code.
    EXPECT_EQ(mapSel[IDC_256_BARCODE_FROM], std::make_pair(0, 2));
    EXPECT_EQ(mapSel[IDC_256_BARCODE_TO], std::make_pair(0, 2));
    // Nothing printed: the format is still chosen and the fields kept.
    EXPECT_GE(Formats().GetCurSel(), 0);
    // A finished report would have cleared the format and disabled Print, as PostReport does.
    EXPECT_TRUE(Enabled(IDC_256_PRINT));
    m_pDlg->DestroyWindow();
}

TEST_F(CBorrowerListDlgTest, TheDialogOpensSoundOnTheScreen)
{
    // A label for prompt 5 brings its group onto the screen, so the layout is checked with those
    // controls in place.
    CQorControl::m_sParams.SetUDBorrPrompt(4, "Sport");
    for (const char* pszPrefix : {kBorrowerListPrefix, kBorrowerExportPrefix})
    {
        SCOPED_TRACE(pszPrefix);
        Open(pszPrefix);
        // Fills and enables the prompt list as well, so that the check covers the dialog with the
        // restriction switched on.
        Click(IDC_256_RESTRICT_PROMPTS);
        auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        // An empty result means that no picture was saved.
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, std::string("borrower-list-") + pszPrefix).empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        // Each fault is reported as a failure of its own, so one run shows them all.
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        // Visibility is asked relative to the window, so a button on a hidden parent is passed
        // over. The mnemonic sign is removed first, or "&Help" would not be recognised.
        for (QAbstractButton* pButton : pWindow->findChildren<QAbstractButton*>())
            if (pButton->isVisibleTo(pWindow))
                EXPECT_NE(pButton->text().remove('&'), "Help") << "a Help button with no help behind it shows";
        m_pDlg->DestroyWindow();
    }
}
