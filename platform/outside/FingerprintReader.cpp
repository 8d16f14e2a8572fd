// The library's fingerprint monitor and its reader; see FingerprintReader.h.
#include "outside/FingerprintReader.h"

#include "KELCPNT/DeviceProbes.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/L2Appl.h"
#include "QORDB32/QorException.h"
#include "outside/FingerprintMonitor.h"

#include <memory>

namespace {

constexpr unsigned IDS_NO_FINGERPRINT_MONITOR = 9755; // "Unable to create fingerprint monitor component"

struct SReaderProbeRegistration
{
    SReaderProbeRegistration() { deviceprobes::Register(FingerprintReaderDevice, &FingerprintReaderAnswers); }
} s_readerProbeRegistration;

} // namespace

const char* FingerprintMonitorNumber()
{
    // A home without the parameter table (no library yet, as when the menu
    // is only listed) has nothing that chooses the second scheme, and
    // opening the table would make the library there.
    if (!CDBViewOuter::TableExists("L2Appl"))
        return "1020";
    try
    {
        CL2Appl appl;
        appl.MustUse(0, 1);
        // A new library has no parameter record yet: the first scheme.
        if (appl.GoTop() && appl.GetBool("FP2"))
            return "1025";
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (const CException&)
    {
    }
    return "1020";
}

bool FingerprintReaderAnswers()
{
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(FingerprintMonitorNumber()));
    auto* pMonitor =
        pComponent ? static_cast<IFingerprintMonitor*>(pComponent->ConvertTo("IFingerprintMonitor")) : nullptr;
    if (!pMonitor)
        throw CQorException(4, CText(IDS_NO_FINGERPRINT_MONITOR, true).c_str(), "");
    return pMonitor->IsReaderAvailable();
}
