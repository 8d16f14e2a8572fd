// What the desk's printing tests share: the layout processor (Kel402) and
// the printer outputs (Kel406) loaded as the host loads them, the shipped
// layouts copied into the test library, and the text of a printed PDF.
#pragma once

#include "testing/LoadedModule.h"
#include "testing/Tool.h"

#include <filesystem>
#include <string>
#include <vector>

namespace deskprinttest
{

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
    return FoldedLines(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1"));
}

} // namespace deskprinttest
