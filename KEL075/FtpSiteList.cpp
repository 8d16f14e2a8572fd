/*
 * Turns site list text into an ordered list of download sites and writes a single site back in the
 * same syntax. Parse places each record by its ranking as it reads, and First and Next then walk
 * the result with one shared cursor.
 */
#include "FtpSiteList.h"

CText CFtpSite::Format(const CText& strPassword) const
{
    CText strPort;
    strPort.FromInt(m_nPort);
    return CText("FTPSERVER = ") + "\"" + m_strServer + "\" {" + "PORT = " + "\"" + strPort + "\" " + "USERNAME = " +
           "\"" + m_strUserName + "\" " + "PASSWORD = " + "\"" + strPassword + "\" }";
}

void CFtpSiteList::Parse(const CText& strText)
{
    for (const SRecord& r : Records(strText, "FTP"))
    {
        auto pSite = std::make_unique<CFtpSite>();
        // The server stands before the brace, so its search begins at the start word.
        pSite->m_strServer = GetText(strText, r.nStart, r.nEnd, "FTPSERVER");
        pSite->m_nPort = GetNumber(strText, r.nOpen, r.nEnd, "PORT");
        pSite->m_strUserName = GetText(strText, r.nOpen, r.nEnd, "USERNAME");
        pSite->m_strPassword = GetText(strText, r.nOpen, r.nEnd, "PASSWORD");
        pSite->m_nRanking = GetNumber(strText, r.nOpen, r.nEnd, "RANKING");
        pSite->m_strDescription = GetText(strText, r.nOpen, r.nEnd, "DESC");
        if (pSite->m_nRanking == -1)
            pSite->m_nRanking = 0;
        // In a list ranked 1, 3, 0 a new 2 goes before the 3, a new 3 after the old one, and a new
        // 0 to the end.
        auto itAt = m_vecSites.end();
        if (pSite->m_nRanking != 0 && !m_vecSites.empty())
            for (auto it = m_vecSites.begin(); it != m_vecSites.end(); ++it)
                if ((*it)->m_nRanking == 0 || (*it)->m_nRanking > pSite->m_nRanking)
                {
                    itAt = it;
                    break;
                }
        m_vecSites.insert(itAt, std::move(pSite));
    }
}

CFtpSite* CFtpSiteList::First()
{
    m_nCursor = 0;
    return m_vecSites.empty() ? nullptr : m_vecSites[0].get();
}

CFtpSite* CFtpSiteList::Next()
{
    // Adding to the cursor, not subtracting from the size, keeps an empty list from wrapping below
    // zero.
    if (m_nCursor + 1 >= m_vecSites.size())
    {
        m_nCursor = m_vecSites.size();
        return nullptr;
    }
    return m_vecSites[++m_nCursor].get();
}
