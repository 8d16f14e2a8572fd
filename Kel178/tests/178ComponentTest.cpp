// Component 178 as the host sees it: number, flag and dialog words, the
// print right, and both menu places.
#include "178Component.h"

#include "QORDB32/Permission.h"
#include "testing/ReportFrameRows.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

TEST(C178ComponentTest, TheCatalogueUpdateNoticesComponent)
{
    // Build mask 0: the framework's, untouched.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "178",
                     .nBuildMask = 0,
                     .vecAliases = {{"Reports", "Circulation Notices", "Catalogue update", 60},
                                    {"Circulation", "Notices", "Catalogue update", 60}}}},
                   1);
}
