// CLanguage: the active language name, a process-wide setting.
#include "QORDB32/Language.h"

#include <cstring>
#include <mutex>
#include <string>

namespace
{
std::mutex g_mutex;                   // guards g_strLanguage
std::string g_strLanguage = "English";
} // namespace

CText CLanguage::GetActiveLanguage()
{
    std::lock_guard lock(g_mutex);
    return CText(g_strLanguage);
}

bool CLanguage::SetActiveLanguage(const char* pszName)
{
    // The name becomes part of a folder path: it must not climb out of it.
    if (!pszName || !*pszName || std::strpbrk(pszName, "/\\:") || std::strstr(pszName, ".."))
        return false;
    std::lock_guard lock(g_mutex);
    g_strLanguage = pszName;
    return true;
}
