// The device probes by name; see DeviceProbes.h.
#include "KELCPNT/DeviceProbes.h"

#include "QORDB32/QorException.h"
#include "QORDB32/Text.h"

#include <map>
#include <mutex>
#include <string>

namespace {

constexpr unsigned IDS_DEVICE_CANNOT_BE_ASKED = 9754; // "The device %s cannot be asked here"

struct SProbes
{
    std::mutex mutex;
    std::map<std::string, deviceprobes::Probe> map;
};

SProbes& Probes()
{
    static SProbes probes;
    return probes;
}

} // namespace

void deviceprobes::Register(const char* pszName, Probe pfnProbe)
{
    SProbes& probes = Probes();
    std::lock_guard lock(probes.mutex);
    probes.map[pszName ? pszName : ""] = pfnProbe;
}

bool deviceprobes::Answers(const char* pszName)
{
    const std::string strName = pszName ? pszName : "";
    Probe pfnProbe = nullptr;
    {
        SProbes& probes = Probes();
        std::lock_guard lock(probes.mutex);
        const auto it = probes.map.find(strName);
        if (it != probes.map.end())
            pfnProbe = it->second;
    }
    // Asked outside the lock: a probe may take its time with the device.
    if (!pfnProbe)
    {
        const CText strFormat(IDS_DEVICE_CANNOT_BE_ASKED, true);
        throw CQorException(4, CText().Format(strFormat.c_str(), strName.c_str()).c_str(), "");
    }
    return pfnProbe();
}
