// Components 154, 155, 156 and the dialogs that run a worker, with their
// workers, as the host sees them: number, menu place, position, the rights
// they ask for and the builds they are meant for.
#include "circfiles/154Component.h"
#include "circfiles/155Component.h"
#include "circfiles/156Component.h"
#include "circfiles/1001Component.h"
#include "circfiles/1002Component.h"
#include "circfiles/162Component.h"
#include "circfiles/172Component.h"
#include "circfiles/175Component.h"
#include "circfiles/176Component.h"

#include "QORDB32/Permission.h"
#include "testing/ReportFrameRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Checks what the components report about themselves, without opening a dialog or starting a
// worker. The first test hands the three file dialogs to the shared CheckFrameRow; the second
// compares its own table field by field, because it mixes dialogs with workers that are not
// CDlgComponent. Both work from tables, so a new component is added as a row.
TEST(CCircFilesComponentsTest, NumberMenuPlaceAndRights)
{
    const struct
    {
        std::shared_ptr<CDlgComponent> pComponent;
        const char* pszNumber;
        const char* pszItem;
        unsigned nPosition;
    } aCases[] = {
        {std::make_shared<C154Component>(), "154", "Resource Loan Category", 15},
        {std::make_shared<C155Component>(), "155", "Borrower Loan Category", 20},
        {std::make_shared<C156Component>(), "156", "Calendar", 25},
    };
    // The three differ only in number, item and position. They must ask for modify, delete and
    // add, and for no other right.
    for (const auto& c : aCases)
        CheckFrameRow(*c.pComponent,
                      {.pszNumber = c.pszNumber,
                       .vecAliases = {{"Circulation", "File", c.pszItem, c.nPosition}},
                       .nRights = CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd,
                       .bOnlyTheseRights = true});
}

// The dialogs that run a worker and their two workers, which have no menu
// place of their own.
TEST(CCircFilesComponentsTest, WorkerDialogsAndWorkers)
{
    // Held as CQorComponent, the base that dialogs and workers share. Flags of 66 mark the dialog
    // rows and 1 the worker rows, and the checks below take what else to expect from that value.
    const struct
    {
        std::shared_ptr<CQorComponent> pComponent;
        const char* pszNumber;
        int nFlags;
        const char* pszMenu;
        const char* pszSubmenu;
        const char* pszItem;
        unsigned nPosition;
        unsigned nRights;
        unsigned nBuildMask;
    } aCases[] = {
        {std::make_shared<C162Component>(), "162", 66, "System", "Utilities", "Inquiry Processing", 5,
         CPermission::RightAdd, 0},
        {std::make_shared<C172Component>(), "172", 66, "Circulation", "Utilities", "Set statistics", 20, 0, 0x120},
        {std::make_shared<C175Component>(), "175", 66, "Circulation", "Global Change", "Membership expiry", 40, 0, 0},
        {std::make_shared<C176Component>(), "176", 66, "Circulation", "Global Change", "Textbook", 45, 0, 0x22},
        {std::make_shared<C1001Component>(), "1001", 1, "", "", "", CDlgComponent::NoPosition, 0, 0},
        {std::make_shared<C1002Component>(), "1002", 1, "", "", "", CDlgComponent::NoPosition, 0, 0},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszNumber);
        CQorComponent& component = *c.pComponent;
        EXPECT_STREQ(component.GetID(), c.pszNumber);
        EXPECT_EQ(component.GetFlags(), c.nFlags);
        EXPECT_EQ(component.m_nDialog, c.nFlags == 66 ? 1 : 0);
        auto* pDialog = dynamic_cast<CDlgComponent*>(&component);
        // The class has to agree with the flags: a row with 66 must be a CDlgComponent and a row
        // with 1 must not.
        EXPECT_EQ(pDialog != nullptr, c.nFlags == 66);
        // A dialog's parts are asked for by index and part alone, while the base call also takes
        // an alias name, given here as empty. The lambda hides the difference so that the same
        // checks serve both kinds.
        const auto Part = [&](unsigned nIndex, unsigned nPart) {
            return pDialog ? pDialog->GetAliasPart(nIndex, nPart) : component.GetAliasPart("", nIndex, nPart);
        };
        const auto Position = [&](unsigned nIndex) {
            return pDialog ? pDialog->GetAliasPosition(nIndex) : component.GetAliasPosition("", nIndex);
        };
        EXPECT_EQ(Part(0, 0), c.pszMenu);
        EXPECT_EQ(Part(0, 1), c.pszSubmenu);
        EXPECT_EQ(Part(0, 2), c.pszItem);
        EXPECT_EQ(Position(0), c.nPosition);
        // Index 1 must be empty and without a position: a dialog here has exactly one menu place,
        // and asking past it ends the list.
        EXPECT_EQ(Part(1, 2), "");
        EXPECT_EQ(Position(1), CDlgComponent::NoPosition);
        EXPECT_EQ(component.m_Permission.GetNeeded(), c.nRights);
        EXPECT_EQ(component.m_nBuildMask, c.nBuildMask);
    }
}
