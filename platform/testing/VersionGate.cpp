/*
 * Runs one component on database version 2 and then on version 3, with a scripted user who counts
 * and cancels its dialog.
 */
#include "testing/VersionGate.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <memory>

void CheckVersionGate(GetMenuComponentFn pfnEntry, unsigned nEntryIndex, unsigned nTemplate)
{
    CTestLibrary library;
    CScriptedUser user;
    std::unique_ptr<CQorComponent> pComponent(pfnEntry(nEntryIndex));
    ASSERT_NE(pComponent, nullptr);
    // Full rights, so that missing permission is not what prevents the component.
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    int nOpened = 0;
    user.OnModal(nTemplate, [&](CWnd*) -> INT_PTR {
        ++nOpened;
        return IDCANCEL;
    });
    // SetVersion returns the version it replaces. The checks from here on are EXPECT, not ASSERT,
    // so that a failure still reaches the restoring call at the end.
    const int nWas = CQorControl::SetVersion(2);
    EXPECT_TRUE(pComponent->IsPrevented());
    EXPECT_FALSE(pComponent->Do(true));
    EXPECT_EQ(nOpened, 0);
    CQorControl::SetVersion(3);
    EXPECT_FALSE(pComponent->IsPrevented());
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    EXPECT_EQ(nOpened, 1);
    CQorControl::SetVersion(nWas);
}
