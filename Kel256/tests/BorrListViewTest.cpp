// The borrower selection views over the fixture borrowers: which borrowers
// each set of criteria lets through, in the barcode class and in the name
// class.
#include "BorrowerFixture.h"

#include "BorrListBarcode.h"
#include "BorrListName.h"

#include "VUMAX32/LBorrow.h"

#include <functional>
#include <string>
#include <utility>

using namespace kel256test;

namespace
{

CDate D(int d, int m, int y)
{
    return CDate(d, m, y);
}

const std::vector<int> s_aPrompts02{0, 2};
const std::vector<int> s_aPrompt0{0};
const std::vector<CText> s_aNoCategories;
const std::vector<CText> s_aYearLong{"Y"};

struct SCase
{
    const char* pszWhy;
    std::function<void(CBorrListBarcode&)> fnBarcode;
    std::function<void(CBorrListName&)> fnName;
    const char* pszBarcodeClass;
    const char* pszNameClass;
    bool bFullView = true;
    // The filter is switched on through an empty category array unless the
    // case says otherwise, so that the criteria apply in both classes.
    bool bActivate = true;
};

#define BOTH(call) [](CBorrListBarcode& v) { v.call; }, [](CBorrListName& v) { v.call; }

// A1 D 7A/7 S code S1, expiry 31/12/2024, start 1/1/2024, born 2010, contact
// BROWN, prompts 1 red and 5 X; A2 D 7B/8 S, no expiry, start 1/3/2024,
// born 2011, contact CARTER, prompt 3 blue; B1 F 7CX/10 Y member of A1,
// expiry 1/3/2025, prompt 1 Green; B2 E 7D/11 Y code S4, its own master; C1
// no type, 7A/9; C2 I, no group, category Z.
const SCase s_aCases[] = {
    {"filter on with nothing that activates it: every record", BOTH(SetBorrowerTypes(1, 1, 1, 1)),
     "A1 A2 B1 B2 C1 C2", "A1 A2 B1 B2 C1 C2", true, false},
    {"an empty type is never listed while the filter is on", BOTH(SetBorrowerTypes(1, 1, 1, 1)), "A1 A2 B1 B2 C2",
     "A1 A2 B1 B2 C2"},
    {"students only", BOTH(SetBorrowerTypes(1, 0, 0, 0)), "A1 A2", "A1 A2"},
    {"roll class 7A to 7C admits 7B and 7CX, not 7D", BOTH(SetGroupRange(1, 1, "7A", "7C")), "A1 A2 B1",
     "A1 A2 B1"},
    {"years 8 to 10 admit 8 and 10, not 7 or 11", BOTH(SetGroupRange(2, 1, "8", "10")), "A2 B1", "A2 B1"},
    {"empty year bounds admit only an empty year", BOTH(SetGroupRange(2, 1, "", "")), "C2", "C2"},
    {"a group range switched off restricts nothing", BOTH(SetGroupRange(1, 0, "7A", "7A")), "A1 A2 B1 B2 C2",
     "A1 A2 B1 B2 C2"},
    {"the category list", BOTH(SetCategoryList(&s_aYearLong)), "B1 B2", "B1 B2"},
    {"a contact range without a full view rejects all", BOTH(SetContactRange(true, "BROWN", "BROWN")), "", "",
     false},
    {"a contact range read through the full view", BOTH(SetContactRange(true, "BR", "BZ")), "A1", "A1"},
    {"expiry with Calculate: an empty expiry is the start plus the membership length",
     [](CBorrListBarcode& v) { v.SetExpiryRange(D(1, 3, 2025), D(1, 3, 2025), 1); },
     [](CBorrListName& v) { v.SetExpiryRange(D(1, 3, 2025), D(1, 3, 2025)); }, "A2 B1", "B1"},
    {"expiry without Calculate",
     [](CBorrListBarcode& v) { v.SetExpiryRange(D(1, 1, 2024), D(31, 12, 2024), 0); },
     [](CBorrListName& v) { v.SetExpiryRange(D(1, 1, 2024), D(31, 12, 2024)); }, "A1", "A1"},
    {"the name class applies expiry only with both dates",
     [](CBorrListBarcode&) {}, [](CBorrListName& v) { v.SetExpiryRange(D(1, 1, 2024), CDate()); }, "A1 A2 B1 B2 C2",
     "A1 A2 B1 B2 C2"},
    {"membership start; an empty start is refused", BOTH(SetStartRange(D(1, 2, 2024), D(31, 3, 2024))), "A2", "A2"},
    {"barcode prefix range: an upper bound A admits A2", BOTH(SetBarcodeRange("A", "A")), "A1 A2", "A1 A2"},
    {"no student code overrides dates, barcode, prompts and family role",
     [](CBorrListBarcode& v) {
         v.SetNoStudentCode(1);
         v.SetBarcodeRange("Z", "Z");
         v.SetExpiryRange(D(1, 1, 1990), D(1, 1, 1990), 0);
         v.SetBirthRange(D(1, 1, 1990), D(1, 1, 1990));
         v.SetMasterMember(0, 1);
         v.SetUserPrompts("NOPE\r\n", "", &s_aPrompt0);
     },
     [](CBorrListName& v) {
         v.SetNoStudentCode(1);
         v.SetBarcodeRange("Z", "Z");
         v.SetExpiryRange(D(1, 1, 1990), D(1, 1, 1990));
         v.SetBirthRange(D(1, 1, 1990), D(1, 1, 1990));
         v.SetMasterMember(0, 1);
         v.SetUserPrompts("NOPE\r\n", "", &s_aPrompt0);
     },
     "A2 B1 C2", "A2 B1 C2"},
    {"no student code keeps types, group and contact",
     [](CBorrListBarcode& v) {
         v.SetNoStudentCode(1);
         v.SetBorrowerTypes(1, 1, 0, 0);
         v.SetGroupRange(1, 1, "7A", "7C");
         v.SetContactRange(true, "C", "C");
     },
     [](CBorrListName& v) {
         v.SetNoStudentCode(1);
         v.SetBorrowerTypes(1, 1, 0, 0);
         v.SetGroupRange(1, 1, "7A", "7C");
         v.SetContactRange(true, "C", "C");
     },
     "A2", "A2"},
    {"prompt 5 range", BOTH(SetPrompt5Range(true, "X", "X")), "A1", "A1"},
    {"birth dates; an empty birth date is refused", BOTH(SetBirthRange(D(1, 1, 2011), D(31, 12, 2011))), "A2", "A2"},
    {"masters only: a blank master or one's own barcode", BOTH(SetMasterMember(1, 0)), "A1 A2 B2 C2", "A1 A2 B2 C2"},
    {"members only", BOTH(SetMasterMember(0, 1)), "B1", "B1"},
    {"masters and members together: everybody, as without either", BOTH(SetMasterMember(1, 1)), "A1 A2 B1 B2 C2",
     "A1 A2 B1 B2 C2"},
    {"user prompts in list mode: RED or BLUE on prompts 0 and 2, compared in upper case",
     BOTH(SetUserPrompts("red\r\nBLUE\r\n", "", &s_aPrompts02)), "A1 A2", "A1 A2"},
    {"user prompts in range mode", BOTH(SetUserPrompts("B", "C", &s_aPrompts02)), "A2", "A2"},
    {"user prompts without a chosen prompt restrict nothing", BOTH(SetUserPrompts("RED\r\n", "", nullptr)),
     "A1 A2 B1 B2 C2", "A1 A2 B1 B2 C2"},
};

class CBorrListViewTest : public CBorrowerFixture
{
};

} // namespace

TEST_F(CBorrListViewTest, CriteriaSelectTheFixtureBorrowers)
{
    CBorrFBarcode fullBarcode;
    CBorrFName fullName;
    ASSERT_TRUE(fullBarcode.Use(0));
    ASSERT_TRUE(fullName.Use(0));
    CLUdborr prompts;  // open while the views read linked prompts, as in the dialog
    ASSERT_TRUE(prompts.Use(0));
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        CBorrListBarcode barcode;
        CBorrListName name;
        ASSERT_TRUE(barcode.Use(0));
        ASSERT_TRUE(name.Use(0));
        if (c.bActivate)
        {
            barcode.SetCategoryList(&s_aNoCategories);
            name.SetCategoryList(&s_aNoCategories);
        }
        if (c.bFullView)
        {
            barcode.SetFullView(&fullBarcode);
            name.SetFullView(&fullName);
        }
        c.fnBarcode(barcode);
        c.fnName(name);
        barcode.SetFilter(1);
        name.SetFilter(1);
        EXPECT_EQ(Delivered(barcode), c.pszBarcodeClass) << "barcode class";
        EXPECT_EQ(Delivered(name), c.pszNameClass) << "name class";
    }
}

TEST_F(CBorrListViewTest, SwitchedOffAbortedAndNewViews)
{
    CBorrListName name;
    ASSERT_TRUE(name.Use(0));
    name.SetBorrowerTypes(0, 1, 0, 0);
    name.SetFilter(1);
    EXPECT_EQ(Delivered(name), "B1");
    // A new view starts with no criteria and the filter off.
    std::unique_ptr<CDBViewOuter> pNew(name.NewView());
    ASSERT_NE(dynamic_cast<CBorrListName*>(pNew.get()), nullptr);
    ASSERT_TRUE(pNew->Use(0));
    EXPECT_EQ(Delivered(*pNew), "A1 A2 B1 B2 C1 C2");
    name.SetFilter(0);
    EXPECT_EQ(Delivered(name), "A1 A2 B1 B2 C1 C2");
    bool bAbort = true;
    name.SetAbortPtr(&bAbort);
    EXPECT_EQ(Delivered(name), "");
}

TEST_F(CBorrListViewTest, TheNameClassReadsTheFullRecordThroughBorrFName)
{
    CBorrFName full;
    ASSERT_TRUE(full.Use(0));
    CBorrListName name;
    ASSERT_TRUE(name.Use(0));
    ASSERT_TRUE(FindSurname(name, "ADAMS"));
    EXPECT_EQ(name.GetString("BorrFName->CONTACT"), CText());  // no full view yet
    EXPECT_TRUE(name.GetDate("BorrFName->EXPIRY").IsEmpty());
    name.SetFullView(&full);
    EXPECT_EQ(name.GetString("BorrFName->CONTACT"), CText("BROWN"));
    EXPECT_EQ(name.GetDate("BorrFName->EXPIRY"), D(31, 12, 2024));
    EXPECT_EQ(name.GetString("SURNAME"), CText("ADAMS"));
}

namespace
{

// The barcodes a view delivers, in its order.
std::string InOrder(CDBViewOuter& view)
{
    std::string str;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        str += (str.empty() ? "" : " ") + view.GetString("BARCODE", 1).str();
    return str;
}

// Sets the same group range and types on both views and switches their
// filters on; the first walks by group.
template <class TView>
void SetGroup(TView& grouped, TView& whole, int nKind, const CText& strKey, bool bStudentsAndStaff)
{
    for (TView* pView : {&grouped, &whole})
    {
        pView->SetBorrowerTypes(1, 1, !bStudentsAndStaff, !bStudentsAndStaff);
        pView->SetGroupRange(nKind, 1, strKey, strKey);
        pView->SetFilter(1);
    }
    grouped.WalkByGroup();
}

// Every group below walked both ways, in both classes: the same borrowers
// in the same order.
template <class TView>
void ExpectGroupWalksAsWholeWalks()
{
    // Roll class keys as the group table gives them (padded to 30) and
    // shorter ones, which admit several groups by their prefix.
    const std::pair<int, const char*> aGroups[] = {{1, "7A"}, {1, "7B"}, {1, "7CX"}, {1, "7C"}, {1, "7"},
                                                   {1, ""},   {2, "7"},  {2, "10"},  {3, "S"},  {3, "Y"}};
    TView grouped;
    TView whole;
    ASSERT_TRUE(grouped.Use(0));
    ASSERT_TRUE(whole.Use(0));
    for (const bool bStudentsAndStaff : {false, true})
        for (const auto& [nKind, pszKey] : aGroups)
        {
            SCOPED_TRACE(std::to_string(nKind) + " '" + pszKey + (bStudentsAndStaff ? "' students and staff" : "'"));
            const bool bPadded = nKind == 1 && std::string(pszKey).size() > 1;
            SetGroup(grouped, whole, nKind, bPadded ? CText(pszKey).Pad(30) : CText(pszKey), bStudentsAndStaff);
            EXPECT_EQ(InOrder(grouped), InOrder(whole));
        }
}

} // namespace

// A view walked by group, as the member lists of a layout that loops over
// the groups walk it, lists for each group what the same view walked
// through the whole table lists; a borrower deleted after the first
// group's walk is passed over by the next.
TEST_F(CBorrListViewTest, AViewWalkedByGroupListsWhatTheWholeWalkLists)
{
    // Two more in roll class 7A, before and after its others by name.
    Add("D1", "D", "AARON", "Al", "7A", "7", "S", "", "", "", "", "", "");
    Add("D2", "F", "YOUNG", "Yo", "7A", "12", "S", "", "", "", "", "", "");
    {
        SCOPED_TRACE("barcode class");
        ExpectGroupWalksAsWholeWalks<CBorrListBarcode>();
    }
    {
        SCOPED_TRACE("name class");
        ExpectGroupWalksAsWholeWalks<CBorrListName>();
    }

    CBorrListName grouped;
    CBorrListName whole;
    ASSERT_TRUE(grouped.Use(0));
    ASSERT_TRUE(whole.Use(0));
    const CText strKey = CText("7A").Pad(30);
    SetGroup(grouped, whole, 1, strKey, false);
    EXPECT_EQ(InOrder(grouped), "D1 A1 D2");  // C1, 7A without a type, never
    CBorrBarcode borrower;
    ASSERT_TRUE(borrower.Use(1));
    ASSERT_TRUE(borrower.Seek(borrower.Key("D1")));
    borrower.Delete();
    borrower.Close();
    SetGroup(grouped, whole, 1, strKey, false);
    EXPECT_EQ(InOrder(grouped), "A1 D2");
    EXPECT_EQ(InOrder(whole), "A1 D2");
    // A step other than to the next record is the engine's, from where the
    // view stands.
    ASSERT_TRUE(grouped.GoTop());
    EXPECT_FALSE(grouped.Skip(2));
    ASSERT_TRUE(grouped.GoTop());
    EXPECT_TRUE(grouped.Skip(1));
    EXPECT_EQ(grouped.GetString("BARCODE", 1), CText("D2"));
    EXPECT_FALSE(grouped.Skip(1));
    EXPECT_TRUE(grouped.IsEof());
}

namespace
{

// The group range and filter of one group, as the dialog sets them for each
// group of a layout's loop; the other criteria stay as they are.
template <class TView>
void ToGroup(TView& view, const char* pszRollClass)
{
    const CText strKey = CText(pszRollClass).Pad(30);
    view.SetGroupRange(1, 1, strKey, strKey);
    view.SetFilter(1);
}

// Two roll classes whose borrowers, in name order, the type filter refuses
// and lets through in turn (two of one name among them), walked group after
// group from one reading of the view (the criteria set once), then with one
// of them deleted, then with each kind of criterion changed between two
// groups: each walk lists what the whole walk lists.
template <class TView>
void ExpectAlternatingGroupsAsWholeWalks(const std::function<void(TView&)>& fnExpiry)
{
    TView grouped;
    TView whole;
    ASSERT_TRUE(grouped.Use(0));
    ASSERT_TRUE(whole.Use(0));
    for (TView* pView : {&grouped, &whole})
        pView->SetBorrowerTypes(1, 1, 0, 0);
    grouped.WalkByGroup();
    const std::pair<const char*, const char*> aWalks[] = {
        {"8Y", "H2 H4"}, {"8Z", "G1 G1A G3 G5"}, {"8Y", "H2 H4"}, {"7A", "A1"}, {"8Z", "G1 G1A G3 G5"}};
    for (const auto& [pszClass, pszWant] : aWalks)
    {
        SCOPED_TRACE(pszClass);
        ToGroup(grouped, pszClass);
        ToGroup(whole, pszClass);
        EXPECT_EQ(InOrder(grouped), pszWant);
        EXPECT_EQ(InOrder(whole), pszWant);
    }
    // A borrower deleted since the reading is passed over (and recalled for
    // the next class's turn).
    {
        CBorrBarcode borrower;
        ASSERT_TRUE(borrower.Use(1));
        ASSERT_TRUE(borrower.Seek(borrower.Key("G1A")));
        const long nRecNo = borrower.RecNo();
        borrower.Delete();
        ToGroup(grouped, "8Z");
        EXPECT_EQ(InOrder(grouped), "G1 G3 G5");
        EXPECT_TRUE(borrower.Recall(nRecNo));
    }
    // A criterion changed between two groups judges the next walk.
    struct SChange
    {
        const char* pszWhy;
        std::function<void(TView&)> fnChange;
        const char* pszWant;  // roll class 8Z
    };
    const SChange aChanges[] = {
        {"externals only", [](TView& v) { v.SetBorrowerTypes(0, 0, 1, 0); }, "G2"},
        {"every type", [](TView& v) { v.SetBorrowerTypes(1, 1, 1, 1); }, "G1 G1A G2 G3 G4 G5"},
        {"born in 2012", [](TView& v) { v.SetBirthRange(D(1, 1, 2012), D(31, 12, 2012)); }, "G2 G4"},
        {"expiring in 2026", fnExpiry, "G4"},
        {"masters only", [](TView& v) { v.SetMasterMember(1, 0); }, "G4"},
    };
    for (const SChange& change : aChanges)
    {
        SCOPED_TRACE(change.pszWhy);
        ToGroup(grouped, "8Y");
        (void)InOrder(grouped);
        for (TView* pView : {&grouped, &whole})
        {
            change.fnChange(*pView);
            ToGroup(*pView, "8Z");
        }
        EXPECT_EQ(InOrder(grouped), change.pszWant);
        EXPECT_EQ(InOrder(whole), change.pszWant);
    }
}

} // namespace

TEST_F(CBorrListViewTest, GroupsWalkedFromOneReadingListWhatTheWholeWalkLists)
{
    // barcode, type, surname: in name order each class alternates between a
    // student or staff member and an external or institution.
    Add("G1", "D", "MOORE", "Al", "8Z", "8", "S", "", "", Day(1, 3, 2025), "", Day(1, 1, 2011), "");
    Add("G2", "E", "MORRIS", "Bo", "8Z", "8", "S", "", "G1", Day(1, 3, 2025), "", Day(2, 2, 2012), "");
    Add("G3", "F", "MOSS", "Cy", "8Z", "8", "S", "", "G1", Day(1, 3, 2025), "", Day(1, 1, 2011), "");
    Add("G4", "I", "MUIR", "Di", "8Z", "8", "S", "", "", Day(1, 3, 2026), "", Day(3, 3, 2012), "");
    Add("G5", "D", "MURPHY", "Ed", "8Z", "8", "S", "", "G1", Day(1, 3, 2025), "", Day(1, 1, 2011), "");
    // The same name as G1: the same key in the name order.
    Add("G1A", "D", "MOORE", "Al", "8Z", "8", "S", "", "G1", Day(1, 3, 2025), "", Day(1, 1, 2011), "");
    Add("H1", "E", "MABEY", "Fi", "8Y", "8", "S", "", "", "", "", "", "");
    Add("H2", "D", "MACE", "Gus", "8Y", "8", "S", "", "", "", "", "", "");
    Add("H3", "E", "MADDOX", "Hal", "8Y", "8", "S", "", "", "", "", "", "");
    Add("H4", "F", "MAGEE", "Ivy", "8Y", "8", "S", "", "", "", "", "", "");
    CBorrFBarcode full;
    ASSERT_TRUE(full.Use(0));
    {
        SCOPED_TRACE("barcode class");
        ExpectAlternatingGroupsAsWholeWalks<CBorrListBarcode>([&full](CBorrListBarcode& v) {
            v.SetFullView(&full);
            v.SetExpiryRange(D(1, 1, 2026), D(31, 12, 2026), 0);
        });
    }
    {
        SCOPED_TRACE("name class");
        ExpectAlternatingGroupsAsWholeWalks<CBorrListName>(
            [](CBorrListName& v) { v.SetExpiryRange(D(1, 1, 2026), D(31, 12, 2026)); });
    }
}

namespace
{

// One case's criteria on a view walked by roll class from one reading and
// on a view walked whole, group after group: the same borrowers in the
// same order.
template <class TView>
void ExpectCaseByGroup(const SCase& c, const std::function<void(TView&)>& fnCase, CDBView* pFull)
{
    TView grouped;
    TView whole;
    ASSERT_TRUE(grouped.Use(0));
    ASSERT_TRUE(whole.Use(0));
    for (TView* pView : {&grouped, &whole})
    {
        if (c.bActivate)
            pView->SetCategoryList(&s_aNoCategories);
        if (c.bFullView)
            pView->SetFullView(pFull);
        fnCase(*pView);
    }
    grouped.WalkByGroup();
    for (const char* pszClass : {"7A", "7B", "7CX", "7D", ""})
    {
        SCOPED_TRACE(pszClass);
        ToGroup(grouped, pszClass);
        ToGroup(whole, pszClass);
        EXPECT_EQ(InOrder(grouped), InOrder(whole));
    }
}

} // namespace

// The reading that a walk by group begins with judges as the view's filter
// does under every criterion: from the borrowers' own columns, or through
// a walk of the view where the criteria read linked records (the prompts).
TEST_F(CBorrListViewTest, AWalkByGroupJudgesAsTheFilterUnderEveryCriterion)
{
    CBorrFBarcode fullBarcode;
    CBorrFName fullName;
    ASSERT_TRUE(fullBarcode.Use(0));
    ASSERT_TRUE(fullName.Use(0));
    CLUdborr prompts;
    ASSERT_TRUE(prompts.Use(0));
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        {
            SCOPED_TRACE("barcode class");
            ExpectCaseByGroup<CBorrListBarcode>(c, c.fnBarcode, &fullBarcode);
        }
        {
            SCOPED_TRACE("name class");
            ExpectCaseByGroup<CBorrListName>(c, c.fnName, &fullName);
        }
    }
}
