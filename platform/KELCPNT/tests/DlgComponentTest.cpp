// The dialog component's run: its main dialog is handed to the runner and
// the run succeeds; without a dialog the run fails with the class's reason.
#include "KELCPNT/DlgComponent.h"

#include <gtest/gtest.h>

namespace {

// Stands for a dialog: the recording runner below only compares the pointer
// and never uses the object.
int s_nDialogToken = 0;
CQorDlg* const TokenDialog = reinterpret_cast<CQorDlg*>(&s_nDialogToken);

class CMenuProbe : public CDlgComponent
{
public:
    CMenuProbe() : CDlgComponent("9301", 66, nullptr, 2, true) {}
    bool m_bHasDialog = true;

protected:
    CQorDlg* NewDialog() override
    {
        if (m_bHasDialog)
            return TokenDialog;
        SetReason("no dialog here");
        return nullptr;
    }
};

CMenuProbe* s_pRunning = nullptr;
CQorDlg* s_pShown = nullptr;
int s_nOpenWhileShown = -1;

void RecordingRunner(CQorDlg* pDlg)
{
    s_pShown = pDlg;
    s_nOpenWhileShown = s_pRunning->GetDecRunning();
}

TEST(CDlgComponentTest, RunShowsTheDialogFromNewDialog)
{
    auto pfnOld = CDlgComponent::SetDialogRunner(&RecordingRunner);
    CMenuProbe probe;
    s_pRunning = &probe;
    EXPECT_TRUE(probe.Do(true));
    EXPECT_EQ(s_pShown, TokenDialog);
    EXPECT_EQ(s_nOpenWhileShown, 1);
    EXPECT_EQ(probe.GetDecRunning(), 0);
    EXPECT_EQ(probe.m_bSucceeded, 1);

    s_pShown = nullptr;
    probe.m_bHasDialog = false;
    EXPECT_TRUE(probe.Do(true));
    EXPECT_EQ(s_pShown, nullptr);
    EXPECT_EQ(probe.m_bSucceeded, 0);
    EXPECT_STREQ(probe.GetReason(), "no dialog here");
    CDlgComponent::SetDialogRunner(pfnOld);
}

TEST(CDlgComponentTest, MenuEntriesDefaultToNone)
{
    CMenuProbe probe;
    EXPECT_EQ(probe.GetAliasPosition(0u), CDlgComponent::NoPosition);
    EXPECT_STREQ(probe.GetAliasPart(0u, 0u), "");
    EXPECT_EQ(probe.m_nDialog, 1);
}

} // namespace
