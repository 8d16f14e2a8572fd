#include "testing/PdfReport.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

CPdfReport::CPdfReport(const std::string& strModuleFolder, const CTestLibrary& library, const char* pszFile)
    : m_processor(strModuleFolder, "Kel402"),
      m_outputs(strModuleFolder, "Kel406"),
      m_strPdf((std::filesystem::path(library.GetHome()) / pszFile).string())
{
    m_printer.PrintToPdf(m_strPdf).AcceptSetup();
}

std::string CPdfReport::GetError() const
{
    return m_processor.GetError() + (m_processor.GetError().empty() ? "" : "; ") + m_outputs.GetError();
}

std::vector<std::string> CPdfReport::Lines() const
{
    return FoldedLines(Text("-layout"));
}

std::string CPdfReport::Text(const char* pszMode) const
{
    return RunTool(std::string("pdftotext ") + pszMode + " '" + m_strPdf + "' - 2>&1");
}

std::vector<std::string> ComboEntries(const CComboBox& combo)
{
    std::vector<std::string> vecLayouts;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CText str;
        combo.GetLBText(i, str);
        vecLayouts.push_back(str.str());
    }
    return vecLayouts;
}

void ExpectNoMessageBoxes(const CScriptedUser& user)
{
    for (const auto& box : user.MessageBoxes())
        ADD_FAILURE() << "unexpected message: " << box.strText;
}

void RunReportComponent(const char* pszModule, GetMenuComponentFn pfnEntry, const char* pszNumber)
{
    CMenuComponents::RegisterModule(pszModule, pfnEntry);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
    EXPECT_NE(pComponent, nullptr) << pszNumber;
    if (pComponent)
    {
        pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
        pComponent.reset();
    }
    CMenuComponents::UnregisterModule(pfnEntry);
}
