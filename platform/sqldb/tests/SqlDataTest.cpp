// The SQL access layer against the SQLite ODBC driver: the connection
// string keeps every typed value one attribute, the column map reads texts,
// numbers, numerics and timestamps as the readers need them (NULL included),
// and only the driver's "no more rows" ends a query normally.
#include "sqldb/Command.h"
#include "sqldb/ConnectionString.h"
#include "sqldb/DataSource.h"
#include "testing/ForeignDatabase.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The attributes of a connection string as a driver manager reads them:
// KEY=value pairs split at ";", a value in braces running to the "}" that
// is not doubled, "}}" inside braces standing for one "}".
std::multimap<std::string, std::string> ParseAttributes(const std::string& str)
{
    std::multimap<std::string, std::string> map;
    size_t i = 0;
    while (i < str.size())
    {
        const size_t nEquals = str.find('=', i);
        if (nEquals == std::string::npos)
            break;
        const std::string strKey = str.substr(i, nEquals - i);
        std::string strValue;
        i = nEquals + 1;
        if (i < str.size() && str[i] == '{')
        {
            for (++i; i < str.size(); ++i)
            {
                if (str[i] == '}' && i + 1 < str.size() && str[i + 1] == '}')
                    strValue += '}', ++i;
                else if (str[i] == '}')
                    break;
                else
                    strValue += str[i];
            }
            ++i;  // past the closing brace
        }
        else
        {
            const size_t nEnd = str.find(';', i);
            strValue = str.substr(i, nEnd == std::string::npos ? std::string::npos : nEnd - i);
            i = nEnd == std::string::npos ? str.size() : nEnd;
        }
        map.emplace(strKey, strValue);
        if (i < str.size() && str[i] == ';')
            ++i;
    }
    return map;
}

class SqlDataTest : public ::testing::Test
{
protected:
    SqlDataTest()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kel-sqldb-XXXXXX").string();
        m_strFolder = ::mkdtemp(strTemplate.data());
        m_pForeign = std::make_unique<CForeignDatabase>(m_strFolder);
    }
    ~SqlDataTest() override
    {
        m_pForeign.reset();
        std::error_code error;
        std::filesystem::remove_all(m_strFolder, error);
    }

    CForeignDatabase& Foreign() { return *m_pForeign; }

    // A session on the fixture database.
    CSession Connect()
    {
        CDataSource source;
        EXPECT_EQ(S_OK, source.OpenWithDriver(Foreign().GetDriverAttributes().c_str(), "", Foreign().GetPath().c_str(),
                                              "", ""))
            << source.GetError().c_str();
        CSession session;
        EXPECT_EQ(S_OK, session.Open(source));
        return session;
    }

    std::string m_strFolder;
    std::unique_ptr<CForeignDatabase> m_pForeign;
};

TEST(CConnectionStringTest, EveryTypedValueStaysOneAttribute)
{
    struct SCase
    {
        const char* pszServer;
        const char* pszDatabase;
        const char* pszUser;
        const char* pszPassword;
    } aCases[] = {
        {"srv", "lib", "sa", "pw"},
        {"srv;DATABASE=other", "lib", "sa", "pw"},
        {"srv", "lib}", "sa{", "p=w"},
        {"srv", "a}}b", "u};PWD=x", "{;}"},
        {"host,1433", "My Library", " sa ", "pw;Trusted_Connection=yes"},
        {"srv", "图书馆", "用户", "}}"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszServer) + " / " + c.pszDatabase + " / " + c.pszUser + " / " + c.pszPassword);
        std::string str = "DRIVER={FreeTDS};Port=1433";
        CConnectionString::Append(str, "SERVER", c.pszServer);
        CConnectionString::Append(str, "DATABASE", c.pszDatabase);
        CConnectionString::Append(str, "UID", c.pszUser);
        CConnectionString::Append(str, "PWD", c.pszPassword);
        const auto map = ParseAttributes(str);
        EXPECT_EQ(6u, map.size()) << str;
        const std::pair<const char*, const char*> aExpected[] = {
            {"SERVER", c.pszServer}, {"DATABASE", c.pszDatabase}, {"UID", c.pszUser}, {"PWD", c.pszPassword}};
        for (const auto& [pszKey, pszValue] : aExpected)
        {
            ASSERT_EQ(1u, map.count(pszKey)) << str;
            EXPECT_EQ(pszValue, map.find(pszKey)->second) << str;
        }
    }
}

// odbcinst.ini as a table: FreeTDS under its usual name, drivers whose
// names or libraries merely hold a piece of FreeTDS's, and a driver whose
// two entries differ.
std::string FakeDriverSetting(const std::string& strSection, const char* pszKey)
{
    static const std::map<std::pair<std::string, std::string>, std::string> s_map = {
        {{"FreeTDS", "Driver"}, "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"},
        {{"TDS0", "Driver"}, "libtdsodbc.so.0"},
        {{"FreeTDS copy", "Driver"}, "/opt/odbc/libtdsodbc.so.evil"},
        {{"freetds-sqlite", "Driver"}, "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"},
        {{"Wrapped", "Driver"}, "/opt/libtdsodbc/wrapper.so"},
        {{"Split", "Driver"}, "libtdsodbc.so"},
        {{"Split", "Driver64"}, "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"},
        {{"SQLite3", "Driver"}, "libsqlite3odbc.so"},
    };
    const auto it = s_map.find({strSection, pszKey});
    return it == s_map.end() ? std::string() : it->second;
}

// A driver reads braces only when every library its DRIVER attributes lead
// to is FreeTDS's by its exact file name; a piece of a name is not enough.
TEST(CConnectionStringTest, OnlyFreeTDSsLibraryIsTakenToReadBraces)
{
    const struct
    {
        const char* pszAttributes;
        bool bBraces;
    } aCases[] = {
        {"DRIVER={FreeTDS};Port=1433;TDS_Version=7.4", true},
        {"driver={TDS0}", true},
        {"Port=1433;driver=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", true},
        {"DRIVER=libtdsodbc.so.0", true},
        // Was trusted: the name or the library held "freetds" or "libtdsodbc".
        {"DRIVER={FreeTDS copy}", false},
        {"DRIVER={freetds-sqlite}", false},
        {"DRIVER={Wrapped}", false},
        {"DRIVER={Not registered FreeTDS}", false},
        {"DRIVER=/opt/libtdsodbc.so.d/other.so", false},
        {"DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so.1", false},
        {"DRIVER={SQLite3};Description=freetds", false},
        // Driver64 may be what the manager loads.
        {"DRIVER={Split}", false},
        // Every DRIVER attribute counts, whichever the manager takes.
        {"DRIVER={FreeTDS};DRIVER={SQLite3}", false},
        {"DRIVER={}", false},
        {"DSN=library", false},
        {"", false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(c.bBraces, CConnectionString::ReadsBraces(c.pszAttributes, &FakeDriverSetting)) << c.pszAttributes;
}

// The same judgement through the driver manager's own odbcinst lookup: the
// fixture registers FreeTDS and the SQLite driver.
TEST_F(SqlDataTest, TheDriverIsJudgedByTheLibraryOdbcinstGivesIt)
{
    EXPECT_TRUE(CConnectionString::ReadsBraces("DRIVER={FreeTDS}"));
    EXPECT_FALSE(CConnectionString::ReadsBraces(Foreign().GetDriverAttributes()));
    EXPECT_FALSE(CConnectionString::ReadsBraces("DRIVER={FreeTDS but not registered}"));
}

// What a driver says about a failed connection is shown and logged: the
// password is blanked only where the message repeats the string's password
// attribute, and a message that repeats the connection string is withheld.
TEST(CConnectionStringTest, OnlyTheRepeatedPasswordIsBlankedAndAnEchoIsWithheld)
{
    const std::string strAttributes = "DRIVER={FreeTDS};Port=1433";
    const std::string strConnect = strAttributes + ";SERVER=srv;UID=sa;PWD=a";
    const struct
    {
        const char* pszMessage;
        const char* pszShown;
    } aCases[] = {
        // A one-letter password once turned every "a" into "***".
        {"Adaptive Server is unavailable or does not exist (08S01)", "Adaptive Server is unavailable or does not exist (08S01)"},
        {"Login failed: UID=sa;PWD=a (28000)", "Login failed: UID=sa;PWD=*** (28000)"},
        {"bad attribute pwd=a;x", "bad attribute pwd=***;x"},
        {"PWD=a and PWD=a again", "PWD=*** and PWD=*** again"},
        {"Cannot use DRIVER={FreeTDS};Port=1433;SERVER=srv;UID=sa;PWD=a", ""},
        {"driver={freetds};port=1433 is not known", ""},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(c.pszShown, CConnectionString::Censor(c.pszMessage, strConnect, strAttributes, "a")) << c.pszMessage;
}

// A typed value cannot add an attribute whatever the driver: for one that
// reads braces (FreeTDS) every value is one braced attribute; for any other
// a value holding ";", "{", "}" or "=" is refused.
TEST(CConnectionStringTest, ATypedValueIsOneAttributeOrRefused)
{
    const char* const apValues[] = {"plain", "Zoë Núñez", "a;LoadExt=/tmp/evil.so", "{x}", "x}", "k=v", "王"};
    for (const char* pszValue : apValues)
    {
        SCOPED_TRACE(pszValue);
        const bool bSeparator = std::string(pszValue).find_first_of(";{}=") != std::string::npos;
        std::string strFreeTds = "DRIVER={FreeTDS}";
        ASSERT_TRUE(CConnectionString::ReadsBraces(strFreeTds, &FakeDriverSetting));
        EXPECT_TRUE(CConnectionString::AppendTyped(strFreeTds, "UID", pszValue, true));
        const auto map = ParseAttributes(strFreeTds);
        EXPECT_EQ(2u, map.size()) << strFreeTds;
        ASSERT_EQ(1u, map.count("UID")) << strFreeTds;
        EXPECT_EQ(pszValue, map.find("UID")->second);

        std::string strOther = "DRIVER={SQLite3}";
        EXPECT_EQ(!bSeparator, CConnectionString::AppendTyped(strOther, "UID", pszValue, false));
        EXPECT_EQ(bSeparator ? std::string("DRIVER={SQLite3}") : "DRIVER={SQLite3};UID=" + std::string(pszValue),
                  strOther);
    }
}

// With the SQLite driver, which reads braces as part of a value, a server
// name, database, user or password holding a separator once chose the
// database file or a library to load; now each is refused, naming the
// field, before the driver is reached. Plain values still connect.
TEST_F(SqlDataTest, WithADriverThatDoesNotReadBracesASeparatorInATypedValueIsRefused)
{
    const std::string strChosen = m_strFolder + "/chosen.db";
    const std::string strValue = "x;DATABASE=" + strChosen;
    const struct
    {
        const char* pszField;
        int nField;
    } aFields[] = {{"Server", 0}, {"Database", 1}, {"User ID", 2}, {"Password", 3}};
    for (const auto& f : aFields)
    {
        SCOPED_TRACE(f.pszField);
        std::string aValues[4] = {"srv", Foreign().GetPath(), "sa", "pw"};
        aValues[f.nField] = f.nField == 1 ? strChosen + ";x=" : strValue;
        CDataSource source;
        EXPECT_EQ(E_FAIL, source.OpenWithDriver(Foreign().GetDriverAttributes().c_str(), aValues[0].c_str(),
                                                aValues[1].c_str(), aValues[2].c_str(), aValues[3].c_str()));
        EXPECT_FALSE(source.IsOpen());
        EXPECT_EQ(std::string("The ") + f.pszField +
                      " holds \";\", \"{\", \"}\" or \"=\", which the ODBC driver in use cannot be given",
                  source.GetError().str());
        EXPECT_FALSE(std::filesystem::exists(strChosen));
    }
    CDataSource source;
    EXPECT_EQ(S_OK, source.OpenWithDriver(Foreign().GetDriverAttributes().c_str(), "my server",
                                          Foreign().GetPath().c_str(), "Zoë Núñez", "p w!"))
        << source.GetError().c_str();
}

// A connection to a port nobody serves with FreeTDS (no server needed):
// the driver's words come back whole, a one-letter password marks none of
// them, and a separator in the password is one braced value for FreeTDS.
TEST_F(SqlDataTest, FreeTdsMessagesComeBackWholeWithAOneLetterPassword)
{
    const std::string strDriver = "DRIVER={FreeTDS};Port=1;TDS_Version=7.4";
    for (const char* pszPassword : {"a", "s3;cr=t"})
    {
        SCOPED_TRACE(pszPassword);
        CDataSource source;
        EXPECT_EQ(E_FAIL, source.OpenWithDriver(strDriver.c_str(), "127.0.0.1", "lib", "sa", pszPassword));
        const std::string strError = source.GetError().str();
        EXPECT_FALSE(strError.empty());
        EXPECT_NE(std::string::npos, strError.find("Adaptive Server is unavailable")) << strError;
        EXPECT_EQ(std::string::npos, strError.find("***")) << strError;
        EXPECT_EQ(std::string::npos, strError.find("holds")) << strError;
        EXPECT_EQ(std::string::npos, strError.find("s3;cr")) << strError;
    }
}

// kel.ini in the library home names the driver under [import], with fixed
// attributes beside it, over the library setting.
TEST_F(SqlDataTest, KelIniNamesTheDriverAndItsFixedAttributes)
{
    const std::string strHome = CPath::GetHome();
    CPath::SetHome(m_strFolder.c_str());
    {
        std::ofstream ini(m_strFolder + "/kel.ini");
        ini << "[print]\npdffolder=x\n[import]\ndriver = FreeTDS\nPort=1433\nTDS_Version = 7.4\nEmpty=\n";
    }
    EXPECT_EQ("DRIVER={FreeTDS};Port=1433;TDS_Version=7.4", CDataSource::GetDriverAttributes().str());
    CPath::SetHome(strHome.c_str());
}

TEST_F(SqlDataTest, APasswordNeverReachesTheErrorText)
{
    const char* const apPasswords[] = {"s3cret;PWD=x", "{s3cret}"};
    for (const char* pszPassword : apPasswords)
    {
        SCOPED_TRACE(pszPassword);
        CDataSource source;
        // An unknown driver, and a database the SQLite driver refuses.
        EXPECT_EQ(E_FAIL, source.OpenWithDriver("DRIVER={No Such Driver}", "srv", "lib", "sa", pszPassword));
        EXPECT_FALSE(source.GetError().IsEmpty());
        EXPECT_EQ(std::string::npos, source.GetError().str().find("s3cret")) << source.GetError().c_str();
        const std::string strAttributes = Foreign().GetDriverAttributes() + ";NoCreat=1";
        EXPECT_EQ(E_FAIL, source.OpenWithDriver(strAttributes.c_str(), "srv", (m_strFolder + "/absent.db").c_str(), "sa",
                                                pszPassword));
        EXPECT_FALSE(source.IsOpen());
        EXPECT_EQ(std::string::npos, source.GetError().str().find("s3cret")) << source.GetError().c_str();
    }
}

TEST_F(SqlDataTest, ANullLeavesNothingOfTheRowBefore)
{
    Foreign().Exec("INSERT INTO dbo.t_leadbook(bk_id, bk_code, bk_leadtime, bk_beyondday, bk_paymoney) VALUES "
                   "('王小明', 'X1', '2003-05-17 10:30:00', 7, 120.50), (NULL, NULL, NULL, NULL, NULL)");
    CColumnMap map({{1, DBTYPE_STR, 10}, {2, DBTYPE_STR, 15}, {3, DBTYPE_DBTIMESTAMP}, {4, DBTYPE_I4},
                    {5, DBTYPE_NUMERIC, 0, 8, 2}});
    CCommand command(map);
    ASSERT_EQ(S_OK, command.Open(Connect(), "SELECT bk_id, bk_code, bk_leadtime, bk_beyondday, bk_paymoney "
                                            "FROM dbo.t_leadbook"))
        << command.GetError().c_str();
    ASSERT_EQ(S_OK, command.MoveFirst());
    EXPECT_EQ("王小明", map.GetText(1));
    const DBTIMESTAMP& ts = map.GetTimestamp(3);
    EXPECT_EQ(2003, ts.year);
    EXPECT_EQ(5, ts.month);
    EXPECT_EQ(17, ts.day);
    EXPECT_EQ(10, ts.hour);
    EXPECT_EQ(30, ts.minute);
    EXPECT_EQ(7, map.GetI4(4));
    double d = 0;
    EXPECT_EQ(S_OK, ConvertNumericToDouble(map.GetNumeric(5), d));
    EXPECT_DOUBLE_EQ(120.50, d);

    ASSERT_EQ(S_OK, command.MoveNext());
    for (int nOrdinal = 1; nOrdinal <= 5; ++nOrdinal)
        EXPECT_EQ(DBSTATUS_S_ISNULL, map.GetStatus(nOrdinal)) << nOrdinal;
    EXPECT_EQ("", map.GetText(1));
    EXPECT_EQ("", map.GetText(2));
    EXPECT_EQ(0, map.GetTimestamp(3).year);
    EXPECT_EQ(0, map.GetTimestamp(3).day);
    EXPECT_EQ(0, map.GetI4(4));
    EXPECT_EQ(S_OK, ConvertNumericToDouble(map.GetNumeric(5), d));
    EXPECT_EQ(0.0, d);
    EXPECT_EQ(DB_S_ENDOFROWSET, command.MoveNext());
}

TEST_F(SqlDataTest, NumericsAreExactToTheColumnsScaleOrDoNotConvert)
{
    // Values as a server's decimal text reaches the driver.
    struct SCase
    {
        const char* pszText;
        double dExpected;  // 0 where it does not convert
        bool bConverts;
    } aCases[] = {
        {"0.00", 0.0, true},        {"120.50", 120.50, true},    {"-3.5", -3.5, true},
        {"1.5e+3", 1500.0, true},   {"0.005", 0.01, true},        {"99999.99", 99999.99, true},
        {"100000", 0.0, false},     {"abc", 0.0, false},          {"", 0.0, false},
        {"12.3.4", 0.0, false},
    };
    Foreign().Exec("CREATE TABLE numbers(n INTEGER, v TEXT)");
    int n = 0;
    for (const SCase& c : aCases)
        Foreign().Exec("INSERT INTO numbers VALUES (" + std::to_string(++n) + ", '" + c.pszText + "')");
    CColumnMap map({{1, DBTYPE_NUMERIC, 0, 7, 2}});
    CCommand command(map);
    ASSERT_EQ(S_OK, command.Open(Connect(), "SELECT v FROM numbers ORDER BY n"));
    HRESULT hr = command.MoveFirst();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        ASSERT_EQ(S_OK, hr);
        EXPECT_EQ(c.bConverts ? DBSTATUS_S_OK : DBSTATUS_E_CANTCONVERTVALUE, map.GetStatus(1));
        double d = -1;
        (void)ConvertNumericToDouble(map.GetNumeric(1), d);
        EXPECT_DOUBLE_EQ(c.dExpected, d);
        hr = command.MoveNext();
    }
    EXPECT_EQ(DB_S_ENDOFROWSET, hr);

    DB_NUMERIC bad{};
    double d = -1;
    EXPECT_EQ(E_FAIL, ConvertNumericToDouble(bad, d)) << "precision 0";
    EXPECT_EQ(0.0, d);
}

TEST_F(SqlDataTest, TextsAreCutToTheirColumnAndConvertedOnce)
{
    Foreign().Exec("INSERT INTO dbo.t_person(p_code, p_name) VALUES ('P1', '王小明'), ('P2', 'Abcdefghijk'), "
                   "('P3', '汉字汉字汉字汉字汉字')");
    CColumnMap map({{1, DBTYPE_STR, 10}, {2, DBTYPE_STR, 9}});
    CCommand command(map);
    ASSERT_EQ(S_OK, command.Open(Connect(), "SELECT p_code, p_name FROM dbo.t_person"));
    ASSERT_EQ(S_OK, command.MoveFirst());
    EXPECT_EQ("王小明", map.GetText(2));
    EXPECT_EQ(DBSTATUS_S_OK, map.GetStatus(2));
    ASSERT_EQ(S_OK, command.MoveNext());
    EXPECT_EQ("Abcdefgh", map.GetText(2));
    EXPECT_EQ(DBSTATUS_S_TRUNCATED, map.GetStatus(2));
    ASSERT_EQ(S_OK, command.MoveNext());
    EXPECT_EQ("汉字汉字汉字汉字", map.GetText(2));
    EXPECT_EQ(DB_S_ENDOFROWSET, command.MoveNext());
}

TEST_F(SqlDataTest, AFailedFetchIsNotTheEndOfTheRows)
{
    for (int n = 1; n <= 5; ++n)
        Foreign().Exec("INSERT INTO dbo.t_person(p_code) VALUES ('P" + std::to_string(n) + "')");
    Foreign().FailReadingFrom("dbo.t_person", 3);
    CColumnMap map({{1, DBTYPE_STR, 10}});
    CCommand command(map);
    ASSERT_EQ(S_OK, command.Open(Connect(), "SELECT p_code FROM dbo.t_person"));
    EXPECT_EQ(S_OK, command.MoveFirst());
    EXPECT_EQ(S_OK, command.MoveNext());
    EXPECT_EQ("P2", map.GetText(1));
    EXPECT_EQ(E_FAIL, command.MoveNext());
    EXPECT_EQ(2, command.GetRowCount());
    EXPECT_NE(std::string::npos, command.GetError().str().find("malformed JSON")) << command.GetError().c_str();
}

TEST_F(SqlDataTest, MoveFirstRunsTheCommandAgainAndABadCommandFailsToOpen)
{
    Foreign().Exec("INSERT INTO dbo.t_country VALUES ('156', '中国'), ('840', 'USA')");
    CColumnMap map({{1, DBTYPE_STR, 5}, {2, DBTYPE_STR, 21}});
    CCommand command(map);
    const CSession session = Connect();
    ASSERT_EQ(S_OK, command.Open(session, "SELECT id, name FROM dbo.t_country"));
    ASSERT_EQ(S_OK, command.MoveFirst());
    ASSERT_EQ(S_OK, command.MoveNext());
    EXPECT_EQ("USA", map.GetText(2));
    ASSERT_EQ(S_OK, command.MoveFirst());
    EXPECT_EQ("中国", map.GetText(2));
    command.Close();
    ASSERT_EQ(S_OK, command.Open(session, "SELECT id, name FROM dbo.t_country"));
    ASSERT_EQ(S_OK, command.MoveFirst());
    EXPECT_EQ("156", map.GetText(1));

    EXPECT_EQ(E_FAIL, command.Open(session, "SELECT id, name FROM dbo.t_nowhere"));
    EXPECT_FALSE(command.GetError().IsEmpty());
    EXPECT_EQ(E_FAIL, command.Open(CSession(), "SELECT id, name FROM dbo.t_country"));
}

}  // namespace
