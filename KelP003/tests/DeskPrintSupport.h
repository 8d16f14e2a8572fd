// What the desk's printing tests share: the layout processor (Kel402) and
// the printer outputs (Kel406) loaded as the host loads them, the shipped
// layouts copied into the test library, and the text of a printed PDF.
#pragma once

#include "KELCPNT/MenuComponents.h"
#include "testing/Tool.h"

#include <dlfcn.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace deskprinttest
{

// A module library loaded from the build's module folder, its catalogue
// registered for the test's life.
class CLoadedModule
{
public:
    explicit CLoadedModule(const char* pszName)
    {
        const std::string strPath = std::string(KELP003_MODULE_DIR) + "/lib" + pszName + ".so";
        m_hLib = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_hLib)
            m_pfnEntry = reinterpret_cast<GetMenuComponentFn>(dlsym(m_hLib, "GetMenuComponent"));
        if (m_pfnEntry)
            CMenuComponents::RegisterModule(pszName, m_pfnEntry);
    }
    ~CLoadedModule()
    {
        if (m_pfnEntry)
            CMenuComponents::UnregisterModule(m_pfnEntry);
    }
    bool IsLoaded() const { return m_pfnEntry != nullptr; }

private:
    void* m_hLib = nullptr;  // stays loaded: its registrations live as long as the process
    GetMenuComponentFn m_pfnEntry = nullptr;
};

// Copies the shipped layout pszFile into the library's layout folder under
// pszAs (the name the code asks for may differ in case).
inline void CopyLayout(const std::string& strHome, const char* pszFile, const char* pszAs)
{
    std::filesystem::create_directories(std::filesystem::path(strHome) / "RZEMAR");
    std::filesystem::copy_file(std::filesystem::path(KELP003_LAYOUT_SOURCE_DIR) / pszFile,
                               std::filesystem::path(strHome) / "RZEMAR" / pszAs,
                               std::filesystem::copy_options::overwrite_existing);
}

// The lines of a PDF's text, runs of blanks made one, empty lines dropped.
inline std::vector<std::string> PdfLines(const std::string& strPdf)
{
    std::vector<std::string> vec;
    std::istringstream in(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1"));
    std::string strLine;
    while (std::getline(in, strLine))
    {
        std::string strOut;
        for (char c : strLine)
        {
            if (c == '\f' || c == '\r' || c == '\t')
                c = ' ';
            if (c != ' ' || (!strOut.empty() && strOut.back() != ' '))
                strOut += c;
        }
        while (!strOut.empty() && strOut.back() == ' ')
            strOut.pop_back();
        if (!strOut.empty())
            vec.push_back(strOut);
    }
    return vec;
}

} // namespace deskprinttest
