// The dialog component's run: its main dialog is handed to the runner and
// the run succeeds; without a dialog the run fails with the class's reason;
// a device condition offers it only while the device answers.
#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/DeviceProbes.h"
#include "QORDB32/QorException.h"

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

namespace {

int s_nProbeAnswer = 0; // 1 answers, 0 does not, -1 cannot be asked

bool ScriptedProbe()
{
    if (s_nProbeAnswer < 0)
        throw CQorException(4, "the device cannot be asked", "");
    return s_nProbeAnswer == 1;
}

// A component offered only with a device is runnable exactly while the
// device's probe says it answers; a probe that throws, or a device nobody
// registered, makes the question throw.
TEST(CDlgComponentTest, OfferedOnlyWhileItsDeviceAnswers)
{
    deviceprobes::Register("test device", &ScriptedProbe);
    CMenuProbe component;
    EXPECT_TRUE(component.IsRunnable());
    std::string strDevice;
    EXPECT_FALSE(component.GetDeviceCondition(strDevice));
    component.OfferOnlyWithDevice("test device");
    ASSERT_TRUE(component.GetDeviceCondition(strDevice));
    EXPECT_EQ(strDevice, "test device");
    for (const int nAnswer : {1, 0, 1})
    {
        s_nProbeAnswer = nAnswer;
        EXPECT_EQ(component.IsRunnable(), nAnswer == 1);
    }
    s_nProbeAnswer = -1;
    EXPECT_THROW((void)component.IsRunnable(), CQorException);
    CMenuProbe unknown;
    unknown.OfferOnlyWithDevice("no such device");
    EXPECT_THROW((void)unknown.IsRunnable(), CQorException);
}

} // namespace
