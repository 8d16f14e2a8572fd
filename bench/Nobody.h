// The user service of a benchmark nobody stands at: every box is a fault
// of the run, counted and answered as a closed box is.
#pragma once

#include "win/User.h"

#include <atomic>
#include <cstdio>

namespace bench
{
class CNobody : public IUserService
{
public:
    int MessageBox(HWND, const char* pszText, const char*, UINT) override
    {
        std::fprintf(stderr, "message box: %s\n", pszText ? pszText : "");
        ++nBoxes;
        return IDCANCEL;
    }
    void MessageBeep(UINT) override {}
    void PlaySound(const char*) override {}
    INT_PTR RunModal(const CModalRequest&) override
    {
        ++nBoxes;
        return IDCANCEL;
    }
    std::atomic<int> nBoxes{0};
};
} // namespace bench
