// The stand-in fingerprint monitor "1020" / "1025": reached by number and
// interface, the simulated reader off by default, enrolment on its own
// thread (signalled whatever the outcome), and forgetting a borrower's
// fingers in both tables, whole barcodes only.
#include "outside/FingerprintMonitorComponent.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/FPAware.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LVFFP.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Bounds each wait for an enrolment, so a completion event that never comes fails the test instead
// of hanging it.
constexpr DWORD kWaitMs = 5000;

// The tests reach a monitor through Monitor, start enrolments that end on another thread, and wait
// for the completion event before they read the tables through Fingers. The simulated reader is
// switched on by a static call, not per monitor.
class FingerprintMonitorTest : public CLibraryTest
{
protected:
    // The switch outlasts a monitor, so it is turned off after each test; otherwise the test that
    // expects no reader would depend on the order of the tests.
    void TearDown() override { CFingerprintMonitor::SetSimulatedReader(false); }

    static std::unique_ptr<CQorComponent> Monitor(const char* pszNumber, IFingerprintMonitor*& pMonitor)
    {
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
        // pMonitor points into the returned component, so the caller must keep that component. An
        // unknown number leaves it null.
        pMonitor = pComponent ? static_cast<IFingerprintMonitor*>(pComponent->ConvertTo("IFingerprintMonitor"))
                              : nullptr;
        return pComponent;
    }

    // Fingers on file for a barcode: "kind+finger hint" of each.
    template <class TView>
    static std::vector<std::string> Fingers(const char* pszBarcode)
    {
        TView view;
        view.SetOrderTo(0);
        std::vector<std::string> vec;
        if (!view.Use(0, 1))
            return vec;
        // Each entry is FINGER, a space and HINT, such as "3 Simulated reader, finger 3". Deleted
        // records are passed over, and the barcode is compared for equality.
        for (int b = view.GoTop(); b; b = view.Skip(1))
            if (!view.IsDeleted() && view.GetString("BARCODE") == pszBarcode)
                vec.push_back((view.GetString("FINGER") + " " + view.GetString("HINT")).str());
        return vec;
    }
};

TEST_F(FingerprintMonitorTest, ReaderIsOffUnlessTurnedOn)
{
    IFingerprintMonitor* pMonitor = nullptr;
    auto pComponent = Monitor("1020", pMonitor);
    ASSERT_NE(pMonitor, nullptr);
    EXPECT_FALSE(pMonitor->IsReaderAvailable());
    // Without a reader the enrolment is refused at once, so there is no completion to wait for.
    EXPECT_FALSE(pMonitor->EnrolFinger("1234", 'F', 1, "", true, ""));
    EXPECT_EQ(CFingerprintMonitor::SimulateIdentification("1234"), 0);
    // The monitor made earlier sees the change: the switch is read when it is asked, not when it
    // is created.
    CFingerprintMonitor::SetSimulatedReader(true);
    EXPECT_TRUE(pMonitor->IsReaderAvailable());
}

TEST_F(FingerprintMonitorTest, EnrolmentCompletesOnItsThreadInEachTable)
{
    CFingerprintMonitor::SetSimulatedReader(true);
    for (const char* pszNumber : {"1020", "1025"})
    {
        SCOPED_TRACE(pszNumber);
        IFingerprintMonitor* pMonitor = nullptr;
        auto pComponent = Monitor(pszNumber, pMonitor);
        ASSERT_NE(pMonitor, nullptr);
        ASSERT_TRUE(pMonitor->EnrolFinger("1234", 'F', 3, "", true, ""));
        // A true from EnrolFinger only says that the enrolment has started. The row can be relied
        // on once the event is set.
        ASSERT_TRUE(pMonitor->GetCompletionEvent()->Lock(kWaitMs));
        EXPECT_TRUE(pMonitor->GetCompletionEvent()->IsSet()); // stays signalled
        // Enrolling the same finger again replaces it.
        pMonitor->GetCompletionEvent()->ResetEvent();
        // The event was reset first because it stays set after the first enrolment, and the next
        // wait would otherwise return before this one had finished.
        ASSERT_TRUE(pMonitor->EnrolFinger("1234", 'F', 3, "", true, ""));
        ASSERT_TRUE(pMonitor->GetCompletionEvent()->Lock(kWaitMs));
    }
    // Two enrolments of finger 3 through each number leave a single row in each table.
    EXPECT_EQ(Fingers<CLFP>("1234"), (std::vector<std::string>{"3 Simulated reader, finger 3"}));
    EXPECT_EQ(Fingers<CLVFFP>("1234"), (std::vector<std::string>{"3 Simulated reader, finger 3"}));

    // A cancelled enrolment records nothing, and still signals.
    IFingerprintMonitor* pMonitor = nullptr;
    auto pComponent = Monitor("1020", pMonitor);
    // The flag is up before the enrolment starts. The thread may read it until the event is set,
    // so the pointer is taken back only after the wait.
    bool bCancel = true;
    pMonitor->SetCancelFlag(&bCancel);
    ASSERT_TRUE(pMonitor->EnrolFinger("1234", 'F', 5, "", true, ""));
    ASSERT_TRUE(pMonitor->GetCompletionEvent()->Lock(kWaitMs));
    pMonitor->SetCancelFlag(nullptr);
    // Still only finger 3; the cancelled finger 5 was not added.
    EXPECT_EQ(Fingers<CLFP>("1234").size(), 1u);

    EXPECT_TRUE(pMonitor->DeleteFinger("1234", 'F', 3));
    // A second removal finds nothing and says so.
    EXPECT_FALSE(pMonitor->DeleteFinger("1234", 'F', 3));
    EXPECT_TRUE(Fingers<CLFP>("1234").empty());
}

TEST_F(FingerprintMonitorTest, ForgettingABorrowerClearsBothTablesForThatBarcodeOnly)
{
    // One barcode is the beginning of the other, so a removal that matched by prefix would also
    // take the fingers of 1234.
    for (const char* pszBarcode : {"123", "1234"})
    {
        CFPBorr fingers;
        CLibraryBuilder::AddRecord(fingers, {{"BARCODE", pszBarcode}, {"KIND", "F"}, {"FINGER", "1"}}, {});
        CVFFPBarcode veins;
        CLibraryBuilder::AddRecord(veins, {{"BARCODE", pszBarcode}, {"FINGER", "2"}}, {});
    }
    IFingerprintMonitor* pMonitor = nullptr;
    auto pComponent = Monitor("1020", pMonitor);
    ASSERT_NE(pMonitor, nullptr);
    pMonitor->RemoveBorrowerFingers("123");
    EXPECT_TRUE(Fingers<CLFP>("123").empty());
    EXPECT_TRUE(Fingers<CLVFFP>("123").empty());
    EXPECT_EQ(Fingers<CLFP>("1234").size(), 1u);
    EXPECT_EQ(Fingers<CLVFFP>("1234").size(), 1u);
}

} // namespace
