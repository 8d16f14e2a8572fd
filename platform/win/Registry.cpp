// The registry's stand-in; see Registry.h.
#include "win/Registry.h"

#include "win/App.h"
#include "win/Profile.h"

#include <strings.h>

std::string CRegistryKey::InstallationFile()
{
    return GetProgramFolder() + "/registry.ini";
}

bool CRegistryKey::Open(const std::string& strRoot, const std::string& strPath, const std::string& strFile)
{
    m_strFile = strFile;
    m_strSection = strRoot + "\\" + strPath;
    // A key holds at least one value line, or it is not there.
    if (profile::ReadSection(m_strFile, m_strSection).empty())
    {
        m_strSection.clear();
        return false;
    }
    return true;
}

std::optional<std::string> CRegistryKey::QueryString(const std::string& strValue) const
{
    if (m_strSection.empty())
        return std::nullopt;
    for (const auto& [strName, strText] : profile::ReadSection(m_strFile, m_strSection))
        if (strcasecmp(strName.c_str(), strValue.c_str()) == 0)
            return strText;
    return std::nullopt;
}
