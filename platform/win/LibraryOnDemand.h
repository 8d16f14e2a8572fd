// Libraries the platform loads the first time a feature needs them (the FTP
// library, the crypto library, the ODBC driver manager): a program that
// never uses the feature never maps them. A library so loaded stays loaded.
#pragma once

#include <dlfcn.h>

#include <string>

namespace kelwin
{
// Loads pszPath; null when it cannot, strWhyNot then saying so
// ("<pszWhat> <path> cannot be loaded: <why>").
inline void* LoadLibraryOnDemand(const char* pszPath, const char* pszWhat, std::string& strWhyNot)
{
    void* hLib = dlopen(pszPath, RTLD_NOW | RTLD_LOCAL);
    if (!hLib)
    {
        const char* pszWhy = dlerror();
        strWhyNot = std::string(pszWhat) + " " + pszPath + " cannot be loaded: " + (pszWhy ? pszWhy : "unknown error");
    }
    return hLib;
}

// Points pfn at the library's function pszName; false when it has none.
template <typename Fn>
bool BindFunction(void* hLib, const char* pszName, Fn& pfn)
{
    pfn = reinterpret_cast<Fn>(dlsym(hLib, pszName));
    return pfn != nullptr;
}
} // namespace kelwin
