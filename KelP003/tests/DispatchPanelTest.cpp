// The dispatch page lists each dispatched item as four TAB-separated fields in
// the order added, takes its larger template with build bit 2, and the desk
// keeps its borrower and empties its list when the borrower changes.
#include "CirculateDlgTestSupport.h"

#include "desk/DispatchPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"

using namespace desktest;

namespace
{

// Reads a list box back as plain strings, top to bottom, so tests can compare whole lines. The
// first two tests use the panel class without a desk, checking its line format and its template
// choice. The last opens a real desk and changes the borrower under a filled list.
std::vector<std::string> Lines(CListBox& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CText strLine;
        list.GetText(i, strLine);
        lines.push_back(strLine.str());
    }
    return lines;
}

TEST(DispatchPanelTest, AddLineAppendsFourTabSeparatedFieldsInOrder)
{
    CDispatchPanel panel(nullptr, CCirculateDlg::MODE_DISPATCH, nullptr, nullptr);
    ASSERT_TRUE(panel.Create(nullptr));
    CDate dFirst(14, 3, 2027);
    CDate dSecond(2, 4, 2027);
    panel.AddLine("C1", &dFirst, "500 SMI", "Rivers");
    panel.AddLine("C2", &dSecond, "821 JON", "Poems\tand songs");

    const std::vector<std::string> lines = Lines(panel.m_lbDispatched);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "C1\t" + dFirst.Export(-2).str() + "\t500 SMI\tRivers");
    // A TAB inside the title is kept as it is, so only the first three TABs of a line separate
    // fields.
    EXPECT_EQ(lines[1], "C2\t" + dSecond.Export(-2).str() + "\t821 JON\tPoems\tand songs");
    // With no borrower the field holds ten blanks, not an empty string.
    EXPECT_EQ(panel.m_sBorrower, "          ");
}

TEST(DispatchPanelTest, TemplateFollowsBuildBitTwo)
{
    // The build number is shared static state, so it is saved here and put back at the end. The
    // checks are EXPECT, which lets a failing test still reach the restore.
    const unsigned nOld = CQorComponent::m_nCurrentBuild;
    CQorComponent::m_nCurrentBuild = nOld & ~2u;
    EXPECT_EQ(CDispatchPanel::TemplateId(), 5726u);
    CQorComponent::m_nCurrentBuild = nOld | 2u;
    EXPECT_EQ(CDispatchPanel::TemplateId(), 5731u);
    CQorComponent::m_nCurrentBuild = nOld;
}

class CDispatchDeskTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddBorrower("B1");
        m_library.AddBorrower("B2");
    }
};

TEST_F(CDispatchDeskTest, DeskKeepsTheBorrowerAndEmptiesTheListWhenItChanges)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_DISPATCH);
    CDispatchPanel* pPanel = desk.GetDispatchPanel();
    ASSERT_NE(pPanel, nullptr);
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    EXPECT_EQ(pPanel->m_sBorrower, "B1");

    CDate dReturn(14, 3, 2027);
    pPanel->AddLine("C1", &dReturn, "500 SMI", "Rivers");
    desk.SetBorrower("B2");
    EXPECT_EQ(pPanel->m_lbDispatched.GetCount(), 0);

    // The list is filled again so that the next count of zero proves that clearing the borrower
    // empties it too.
    pPanel->AddLine("C1", &dReturn, "500 SMI", "Rivers");
    desk.SetBorrower("");
    EXPECT_EQ(desk.GetBorrowerState(), 0);
    EXPECT_EQ(pPanel->m_lbDispatched.GetCount(), 0);
    EXPECT_EQ(pPanel->m_sBorrower, "          ");
}

} // namespace
