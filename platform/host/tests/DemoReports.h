// What the tests over every report dialog share: the demo library with the
// shipped layouts, a report component run by its number, and the boxes the
// user was shown along the way.
#pragma once

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "testing/DemoLibrary.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <filesystem>
#include <memory>
#include <string>

namespace hosttest
{

// Builds the demo library in the library's home, as the demo's operator,
// with every layout the program ships.
inline void BuildDemoWithShippedLayouts(CTestLibrary& library)
{
    namespace fs = std::filesystem;
    library.SetOperator("DEMO", 1, CDemoLibrary::OperatorGroup);
    CDemoLibrary::Build();
    CQorControl::m_sParams.Reset();
    std::error_code ec;
    fs::create_directories(fs::path(library.GetHome()) / "RZEMAR", ec);
    for (const auto& entry : fs::directory_iterator(fs::path(KEL_SOURCE_DIR) / "RZEMAR", ec))
        fs::copy_file(entry.path(), fs::path(library.GetHome()) / "RZEMAR" / entry.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
}

// Runs the report component of that number on this thread with every right,
// its dialog met by the scripted user; false when no loaded module has it.
inline bool RunReportComponent(const char* pszNumber)
{
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
    if (!pComponent)
        return false;
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    (void)pComponent->Do(true);
    return true;
}

// The texts of the message boxes the user was shown, each in brackets.
inline std::string ShownBoxes(const CScriptedUser& user)
{
    std::string strBoxes;
    for (const auto& box : user.MessageBoxes())
        strBoxes += " [" + box.strText + "]";
    return strBoxes;
}

} // namespace hosttest
