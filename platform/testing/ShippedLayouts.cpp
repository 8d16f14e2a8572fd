/*
 * Copies the named layout files into the RZEMAR folder under the library's home; a missing source
 * or an existing target throws std::filesystem::filesystem_error.
 */
#include "testing/ShippedLayouts.h"

#include "testing/Library.h"

#include <filesystem>

void CopyShippedLayouts(const std::string& strSourceFolder, const CTestLibrary& library,
                        std::initializer_list<const char*> layouts)
{
    for (const char* pszLayout : layouts)
        std::filesystem::copy_file(std::filesystem::path(strSourceFolder) / pszLayout,
                                   std::filesystem::path(library.GetHome()) / "RZEMAR" / pszLayout);
}
