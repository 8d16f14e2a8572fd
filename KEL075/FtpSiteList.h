// CFtpSite and CFtpSiteList: the download sites of the site list
// "ftp2.ini" of the reference site, and the one cached site kept in the
// application field FTPSITECHE. A site record is
//   FTPSERVER = "host" {PORT = "21" USERNAME = "u" PASSWORD = "p" RANKING = "1" DESC = "..."}
// The list holds the ranked sites in ascending ranking (equal rankings in
// text order), then the unranked ones (0, or -1) in text order.
#pragma once

#include "IniRecordFile.h"

#include <memory>
#include <vector>

class CFtpSite : public CObject
{
public:
    CText m_strServer;
    int m_nPort = 0;
    CText m_strUserName; // empty: none is passed
    CText m_strPassword; // empty: none is passed
    int m_nRanking = 0;  // 0: unranked
    CText m_strDescription;

    // The cached-site text of the site, with strPassword (the protected
    // form) in place of the password; ranking and description are left out.
    [[nodiscard]] CText Format(const CText& strPassword) const;
};

class CFtpSiteList : public CIniRecordFile
{
public:
    CFtpSiteList() = default;
    explicit CFtpSiteList(const CText& strText) { Parse(strText); }
    explicit CFtpSiteList(CInternetFile* pFile) { ReadFile(pFile); }

    void Parse(const CText& strText) override;

    // The first record (null when empty), the cursor back at it.
    CFtpSite* First();
    // The record after the cursor, or null (the cursor stays at the end).
    CFtpSite* Next();
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_vecSites.size()); }

private:
    std::vector<std::unique_ptr<CFtpSite>> m_vecSites;
    size_t m_nCursor = 0;
};
