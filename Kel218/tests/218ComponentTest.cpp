// Component 218 as the host finds it: number, flags, right and menu places.
#include "218Component.h"

#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Permission.h"
#include "testing/ReportFrameRows.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

TEST(C218ComponentTest, TheWorksheetComponentAndItsMenuPlaces)
{
    // Build mask 0: the framework's stays.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "218",
                     .nBuildMask = 0,
                     .vecAliases = {{"Reports", "Circulation Reports", "Loan Activity Worksheet", 45},
                                    {"Circulation", "Reports", "Loan Activity Worksheet", 45}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}
