// The site and plug-in lists: ranking order, the reader's rules, duplicate
// plug-ins, refused names, the cached-site text read back, and any bytes
// from a server parsed without a crash.
#include "FtpSiteList.h"
#include "PluginList.h"

#include "win/DataProtection.h"
#include "win/SecureRandom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

// A null ranking leaves the RANKING key out of the record altogether, so the cases can tell a
// missing key from one that holds "0".
std::string Site(const char* pszServer, const char* pszRanking)
{
    std::string str = std::string("FTPSERVER = \"") + pszServer + "\" {PORT = \"21\"";
    if (pszRanking)
        str += std::string(" RANKING = \"") + pszRanking + "\"";
    return str + "}\r\n";
}

// Returns the server names in the order First and Next hand them out. The names are copied, so the
// result stays valid once the local list is gone.
std::vector<std::string> Order(const std::string& strText)
{
    // Braces are needed here: with parentheses the line would declare a function taking a CText
    // named strText instead of building a list.
    CFtpSiteList list{CText(strText)};
    std::vector<std::string> vec;
    for (CFtpSite* p = list.First(); p; p = list.Next())
        vec.push_back(p->m_strServer.str());
    return vec;
}

TEST(SiteListTest, OrdersRankedSitesFirstThenUnrankedInTextOrder)
{
    struct SCase
    {
        std::string strText;
        std::vector<std::string> vecOrder;
    };
    // Positive rankings come first in ascending order; a missing, zero or negative one counts as
    // unranked and keeps its place in the text. In the fourth case r2 (2) and r5 (5) move to the
    // front, and u1 (no key) and u2 ("0") follow as they were written. Equal rankings keep text
    // order too, as a, b, c show.
    const SCase aCases[] = {
        {Site("two", "2") + Site("one", "1") + Site("none", nullptr), {"one", "two", "none"}},
        {Site("a", "1") + Site("b", "1") + Site("c", "1"), {"a", "b", "c"}},
        {Site("minus", "-1") + Site("three", "3") + Site("zero", "0"), {"three", "minus", "zero"}},
        {Site("u1", nullptr) + Site("r5", "5") + Site("u2", "0") + Site("r2", "2"), {"r2", "r5", "u1", "u2"}},
        {"no sites here, nothing that starts a record", {}},
        {"", {}},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Order(c.strText), c.vecOrder) << c.strText;
}

TEST(SiteListTest, ReadsQuotedValuesOfExactKeysOnly)
{
    CFtpSiteList list{CText("FTPSERVER = \"  ftp.example  \" {PORT = 2121 USERNAME = \"user\" password = \"secret\" "
                            "RANKING = \"7 best\" DESC = \"d\"}")};
    CFtpSite* p = list.First();
    ASSERT_NE(p, nullptr);
    // The blanks inside the quotes are trimmed off the server name.
    EXPECT_EQ(p->m_strServer, "ftp.example");
    // Unquoted: the reader takes the next quoted stretch.
    EXPECT_EQ(p->m_nPort, 0);
    // Reading PORT ran on to the quoted user name, which has no digits and so gave 0. USERNAME is
    // still found afterwards, so one key's lookup does not use up the text for the next.
    EXPECT_EQ(p->m_strUserName, "user");
    // A key in lower case is not found.
    EXPECT_EQ(p->m_strPassword, "");
    // The leading digits count and the text behind them is dropped: "7 best" gives 7.
    EXPECT_EQ(p->m_nRanking, 7);
    // Asked twice on purpose: past the last record Next keeps returning null and does not start
    // over.
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
}

TEST(PluginListTest, KeepsTheFirstRecordOfANameAndRefusesNamesThatAreNotBuildNumbers)
{
    // Seven records: "010" and "011" are kept, the second "010" is dropped as a duplicate, and
    // four names are refused, among them a path that climbs out of its folder and an empty name.
    CPluginList list{CText("PLUGIN = \"010\" {DESC = \"first\" FLAG = \"A\" OBSOLETE = \"1\" PRIORITY = \"2\"}\r\n"
                           "PLUGIN = \"010\" {DESC = \"second\" FLAG = \"B\"}\r\n"
                           "PLUGIN = \"999/../../x\" {DESC = \"\"}\r\n"
                           "PLUGIN = \"..\" {}\r\nPLUGIN = \"12a\" {}\r\nPLUGIN = \"\" {}\r\n"
                           "PLUGIN = \"011\" {FLAG = \"C\"}")};
    EXPECT_EQ(list.GetCount(), 2);
    CPluginEntry* p = list.Find("010");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_strDescription, "first");
    EXPECT_EQ(p->m_strFlag, "A");
    // Parsing alone leaves an entry marked as not present.
    EXPECT_FALSE(p->m_bPresent);
    ASSERT_NE(list.Find("011"), nullptr);
    EXPECT_EQ(list.Find("999/../../x"), nullptr);
    // Refused names are kept in text order. The duplicate "010" is not among them, since its name
    // is valid; the empty name is the fourth and is covered by the count.
    const std::vector<CText> vecRejected = list.GetRejected();
    ASSERT_EQ(vecRejected.size(), 4u);
    EXPECT_EQ(vecRejected[0], "999/../../x");
    EXPECT_EQ(vecRejected[1], "..");
    EXPECT_EQ(vecRejected[2], "12a");
    int n = 0;
    for (CPluginEntry* pEntry = list.First(); pEntry; pEntry = list.Next())
        ++n;
    EXPECT_EQ(n, 2);
}

TEST(SiteListTest, CachedSiteTextReadsBackAsOneUnrankedRecordWithItsPasswordProtected)
{
    // mkdtemp overwrites the X characters in place, so it works on the writable copy made below.
    const std::string strKeyFolder = std::filesystem::temp_directory_path() / "kel-list-key-XXXXXX";
    std::string strFolder = strKeyFolder;
    ASSERT_NE(mkdtemp(strFolder.data()), nullptr);
    dataprotection::SetKeyFile(strFolder + "/protect.key");

    CFtpSite site;
    site.m_strServer = "ftp.site";
    site.m_nPort = 2121;
    site.m_strUserName = "user";
    // The quote, the braces and the record keywords would each upset the reader if this password
    // stood in the text as it is.
    site.m_strPassword = "pa\"ss FTP {PLUGIN}";
    site.m_nRanking = 3;
    std::string strProtected;
    ASSERT_TRUE(dataprotection::Protect(site.m_strPassword.str(), strProtected));
    // Format takes the protected password as its argument; site itself still holds the plain one,
    // which the comparison further down relies on.
    const CText strText = site.Format(CText(strProtected));
    // Nothing in the protected form can end a value or start a record.
    for (const char* pszBad : {"\"", "{", "}", "FTP", "PLUGIN"})
        EXPECT_EQ(strProtected.find(pszBad), std::string::npos) << pszBad;

    CFtpSiteList list(strText);
    ASSERT_EQ(list.GetCount(), 1);
    CFtpSite* p = list.First();
    EXPECT_EQ(p->m_strServer, "ftp.site");
    EXPECT_EQ(p->m_nPort, 2121);
    EXPECT_EQ(p->m_strUserName, "user");
    // The site was ranked 3, but the ranking does not come back from the cached text.
    EXPECT_EQ(p->m_nRanking, 0);
    std::string strPlain;
    ASSERT_TRUE(dataprotection::Unprotect(p->m_strPassword.str(), strPlain));
    EXPECT_EQ(strPlain, site.m_strPassword.str());

    // Under another key the text does not open (and a plain one never does).
    dataprotection::SetKeyFile(strFolder + "/other.key");
    std::string strOther;
    std::string strProbe;
    // The folder holds no second key yet, so protecting something first makes sure one is in use.
    // Otherwise the refusal below might come from a missing key and not from a different one.
    ASSERT_TRUE(dataprotection::Protect("x", strProbe));
    EXPECT_FALSE(dataprotection::Unprotect(p->m_strPassword.str(), strOther));
    EXPECT_FALSE(dataprotection::Unprotect("Vmq_73946152", strOther));
    // The key file setting outlives this test, so it is moved off the folder before the folder is
    // deleted.
    dataprotection::SetKeyFile("");
    std::filesystem::remove_all(strFolder);
}

TEST(ListParseTest, AnyBytesGiveRecordsOrNoneWithoutACrash)
{
    const std::string strGood = "FTPSERVER = \"a\" {PORT = \"21\" USERNAME = \"u\"}\r\n"
                                "PLUGIN = \"010\" {DESC = \"d\" FLAG = \"f\"}";
    // The fixed seed makes each run produce the same texts, so a failing case can be repeated.
    std::mt19937 random(20261215);
    // Every truncation of a good text.
    for (size_t n = 0; n <= strGood.size(); ++n)
    {
        // n runs from 0 to the full length, so both the empty and the complete text are parsed.
        // The good text holds one record of each kind, hence the limit of 1 for each list.
        const CText strText(strGood.substr(0, n));
        CFtpSiteList sites(strText);
        CPluginList plugins(strText);
        EXPECT_LE(sites.GetCount(), 1);
        EXPECT_LE(plugins.GetCount(), 1);
    }
    // Random texts made of the syntax's own characters and any byte.
    const std::string strAlphabet = "FTPLUGIN{}\"= \r\n0123456789PORTRANKING";
    for (int nCase = 0; nCase < 500; ++nCase)
    {
        std::string str;
        const int nLength = static_cast<int>(random() % 200);
        // About one character in four is an arbitrary byte, zero included; the others come from
        // the alphabet, which makes half-formed records likely.
        for (int i = 0; i < nLength; ++i)
            str += random() % 4 == 0 ? static_cast<char>(random() % 256) : strAlphabet[random() % strAlphabet.size()];
        CFtpSiteList sites{CText(str)};
        CPluginList plugins{CText(str)};
        for (CFtpSite* p = sites.First(); p; p = sites.Next())
            EXPECT_NE(p->m_nRanking, -1);
        for (CPluginEntry* p = plugins.First(); p; p = plugins.Next())
            EXPECT_TRUE(CPluginList::IsPluginName(p->m_strName));
    }
}

} // namespace
