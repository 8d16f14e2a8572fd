// A plug-in for the end-to-end test: a module library with one menu
// component, built only as its own library (KEL_PLUGIN_TEST_MODULE), never
// into the test program.
#ifdef KEL_PLUGIN_TEST_MODULE
#include "KELCPNT/DlgComponent.h"

namespace
{
class CPluginTestComponent : public CDlgComponent
{
public:
    CPluginTestComponent() : CDlgComponent("7599", 66, nullptr, 2, true) {}
    CText GetAliasPart(unsigned nIndex, unsigned nPart) override
    {
        static const char* const kParts[] = {"System", "Utilities", "Plug-in delivered by the update"};
        return nIndex == 0 && nPart < 3 ? CText(kParts[nPart]) : CText();
    }
    unsigned GetAliasPosition(unsigned nIndex) override { return nIndex == 0 ? 77 : 0xFFFFFFFF; }
};
} // namespace

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new CPluginTestComponent : nullptr;
}
#endif
