// CPluginEntry and CPluginList: the plug-ins of a download site's plug-in
// list "Plugins.ini", one record each:
//   PLUGIN = "010" {DESC = "..." FLAG = "..." OBSOLETE = "..." PRIORITY = "..."}
// A plug-in's name is its build number and also the name of its folder on
// the site and under .\PLUGINS\, so only names of decimal digits are taken;
// any other is left out and kept in GetRejected, for the update log. A name
// listed twice keeps its first record.
#pragma once

#include "IniRecordFile.h"

#include <map>
#include <memory>
#include <vector>

class CPluginEntry : public CObject
{
public:
    CText m_strName;
    CText m_strDescription;
    CText m_strFlag;         // copied into the download marker
    bool m_bPresent = false; // the local folder holds a marker
};

class CPluginList : public CIniRecordFile
{
public:
    CPluginList() = default;
    explicit CPluginList(const CText& strText) { Parse(strText); }
    explicit CPluginList(CInternetFile* pFile) { ReadFile(pFile); }

    void Parse(const CText& strText) override;

    // Enumeration in name order: the first entry (null when empty), then the
    // following ones until null.
    CPluginEntry* First();
    CPluginEntry* Next();
    [[nodiscard]] CPluginEntry* Find(const char* pszName);
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_mapEntries.size()); }
    // The names the list left out, in text order.
    [[nodiscard]] const std::vector<CText>& GetRejected() const { return m_vecRejected; }

    // True for a name of one or more decimal digits.
    [[nodiscard]] static bool IsPluginName(const CText& strName);

private:
    std::map<std::string, std::unique_ptr<CPluginEntry>> m_mapEntries;
    std::map<std::string, std::unique_ptr<CPluginEntry>>::iterator m_itNext = m_mapEntries.end();
    std::vector<CText> m_vecRejected;
};
