// A module for the extension's tests: loaded by the real kel, it registers
// a page handler that writes the address and the title it gets, each ended
// by a line feed, to the file KEL_TEST_PAGE_FILE names, and catalogues
// every page.
#include "win/WebHandOver.h"

#include <cstdlib>
#include <fstream>

namespace {

const int s_nHandler = RegisterWebPageHandler([](const std::string& strUrl, const std::string& strTitle) {
    const char* pszFile = std::getenv("KEL_TEST_PAGE_FILE");
    if (!pszFile)
        return false;
    std::ofstream(pszFile, std::ios::app) << strUrl << '\n' << strTitle << '\n';
    return true;
});

} // namespace
