#include "testing/OffThreadPrinter.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "outside/ReportPrinter.h"
#include "win/Wnd.h"

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace
{

// How long the asking thread may take before the dialog's thread counts as
// having been waited for; generous for a loaded machine.
constexpr auto kWait = std::chrono::seconds(20);

class CAskingPrinter : public CQorComponent, public IReportPrinter
{
public:
    CAskingPrinter(COffThreadPrinter::Ask fnAsk, bool& bInTime)
        : CQorComponent("401", 1, false), m_fnAsk(std::move(fnAsk)), m_bInTime(bInTime)
    {
    }

    void* ConvertTo(const char* pszName) override
    {
        // The cast matters because the caller gets a void pointer: IReportPrinter is the second
        // base, so its address differs from that of the component.
        if (pszName && std::strcmp(pszName, "IReportPrinter") == 0)
            return static_cast<IReportPrinter*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void Run() override
    {
        // SetDatabase must have been called before this, as the thread uses m_pDB.
        std::promise<void> done;
        std::future<void> future = done.get_future();
        std::thread asking([&] {
            m_fnAsk(*m_pDB);
            done.set_value();
        });
        // The result is settled before any message is handled. A function done in 2 seconds gives
        // true; one that needs this thread uses up all 20, gives false and can finish only in the
        // pumping below.
        m_bInTime = future.wait_for(kWait) == std::future_status::ready;
        (void)PumpMessagesUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                20000);
        // The thread works on this function's locals by reference, so it must end before Run
        // returns.
        asking.join();
        m_bSucceeded = 1;
    }
    void SetDatabase(IReportDatabase* pReportDB) override { m_pDB = pReportDB; }
    CText SetReportFile(const char*) override { return {}; }
    CText SetReportPrefix(const char*) override { return {}; }
    // The printer takes ownership of the output and has no use for it.
    void AddOutput(CQorComponent* pOutput) override { delete pOutput; }

private:
    IReportDatabase* m_pDB = nullptr;
    COffThreadPrinter::Ask m_fnAsk;
    bool& m_bInTime;
};

class COutput : public CQorComponent
{
public:
    COutput() : CQorComponent("406", 1, false) {}
    void* ConvertTo(const char* pszName) override
    {
        if (pszName && (std::strcmp(pszName, "IReportOutput") == 0 || std::strcmp(pszName, "IReadReportBuffer") == 0))
            return this;
        return CQorComponent::ConvertTo(pszName);
    }
    CText GetAliasPart(const char*, unsigned nIndex, unsigned nPart) override
    {
        return nIndex == 0 && nPart == 0 ? CText("Printer (variable pitch)") : CText();
    }
};

} // namespace

COffThreadPrinter::COffThreadPrinter(Ask fnAsk)
{
    CMenuComponents::RegisterFactory("406", [] { return new COutput; });
    // The factory keeps a pointer to this object, which is why the destructor has to replace it.
    CMenuComponents::RegisterFactory("401", [this, fnAsk = std::move(fnAsk)] { return new CAskingPrinter(fnAsk, m_bInTime); });
}

COffThreadPrinter::~COffThreadPrinter()
{
    CMenuComponents::RegisterFactory("406", {});
    CReportPrinter::Register();
}
