// The resource-box report stand-in "289"; see the header.
#include "outside/289ResourceBoxReport.h"

#include "KELCPNT/MenuComponents.h"

#include <cstring>

namespace
{
// Platform text: "No resource box was given to report."
constexpr unsigned IDS_289_NO_BOX = 9180;

// Registers the component under "289" while the program loads; a run then gives success word 1
// when a barcode was set, or 0 and a reason when it is blank. SetBarcode has to come before Run,
// and Post ends the object's life.
struct C289ResourceBoxReportRegistration
{
    C289ResourceBoxReportRegistration() { CResourceBoxReport289::Register(); }
};
const C289ResourceBoxReportRegistration g_registration289ResourceBoxReport;
} // namespace

void CResourceBoxReport289::Register()
{
    CMenuComponents::RegisterFactory("289", [] { return new CResourceBoxReport289; });
}

CResourceBoxReport289::CResourceBoxReport289() : CQorComponent("289", 1, false) {}

void* CResourceBoxReport289::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IResourceBoxReport") == 0)
        return static_cast<IResourceBoxReport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CResourceBoxReport289::SetBarcode(const char* pszBarcode)
{
    // A null barcode becomes empty text, which Run later refuses like a blank one.
    m_sBarcode = CText(pszBarcode ? pszBarcode : "").Left(14);
}

void CResourceBoxReport289::Run()
{
    CQorComponent::Run();
    if (CText(m_sBarcode).AllTrim().IsEmpty())
    {
        m_bSucceeded = 0;
        SetReason(CText(IDS_289_NO_BOX, true).c_str());
        return;
    }
    m_bSucceeded = 1;
}

void CResourceBoxReport289::Post()
{
    CQorComponent::Post();
    // The object is gone after this line, so the base class's Post has to come first.
    delete this;
}
