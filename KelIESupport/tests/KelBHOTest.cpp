// The native host fed framed messages, against a stand-in host serving the
// hand-over point in a temporary runtime folder, and against the real kel.
#include "KelBHO.h"
#include "KelIESupportApp.h"
#include "NativeHost.h"
#include "Registration.h"

#include "testing/ChildProcess.h"
#include "testing/ScriptedUser.h"
#include "testing/TempRuntime.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The upper limit, one minute, for each wait on a child process; the waits return sooner when
// their condition is met.
constexpr unsigned ChildWaitMs = 60000;
constexpr const char* HandOverName = "IE: Kel";
// The message texts expected when the registry file gives none or an empty one.
constexpr const char* SavedDefault = "The WWW resource has been catalogued";
constexpr const char* NoKelDefault = "You must have Kel running in order to catalogue web pages";

// Builds a native message: four bytes of length in the machine's byte order, then the body. The
// length is given apart from the body so that a test can make the two disagree, as with 400 for a
// body of 23 bytes.
std::string Frame(const std::string& strBody, std::uint32_t nLength)
{
    std::string str(4, '\0');
    std::memcpy(str.data(), &nLength, 4);
    return str + strBody;
}

// The well-formed case, where the length is that of the body in bytes, not characters.
std::string Frame(const std::string& strBody)
{
    return Frame(strBody, static_cast<std::uint32_t>(strBody.size()));
}

// The text goes through QJsonDocument, so quotes and non-ASCII characters in an address or title
// arrive as valid JSON.
std::string PageMessage(const std::string& strUrl, const std::string& strTitle, const char* pszType = "text/html")
{
    QJsonObject page{{"url", QString::fromStdString(strUrl)}, {"title", QString::fromStdString(strTitle)},
                     {"contentType", pszType}};
    return Frame(QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The replies the native host wrote, as their "result" members.
std::vector<std::string> Results(const std::string& strOut)
{
    std::vector<std::string> vec;
    // Walks from frame to frame: a reply body of 20 bytes moves nAt from 0 to 24, where the next
    // length starts. Fewer than four bytes left end the loop.
    for (size_t nAt = 0; nAt + 4 <= strOut.size();)
    {
        std::uint32_t nLength = 0;
        std::memcpy(&nLength, strOut.data() + nAt, 4);
        const QByteArray body = QByteArray::fromStdString(strOut.substr(nAt + 4, nLength));
        // A body that is not a JSON object gives an empty string, so a broken reply still takes a
        // place in the list and makes the comparison fail.
        vec.push_back(QJsonDocument::fromJson(body).object().value("result").toString().toStdString());
        nAt += 4 + nLength;
    }
    return vec;
}

// An installation (its kel is the stand-in host) and a private runtime
// folder for the hand-over point.
class CKelBHOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy gives the installation a kel at its own path, which differs from KEL_FAKE_HOST
        // although the contents are the same. EndpointOfAnotherProgramGetsNothing depends on that
        // difference.
        fs::copy_file(KEL_FAKE_HOST, Kel());
    }

    fs::path Kel() const { return m_install.Path() / "kel"; }
    fs::path Record() const { return m_install.Path() / "record"; }
    fs::path Registry() const { return m_install.Path() / "registry.ini"; }

    // Serves the hand-over point with strProgram (by default the
    // installation's kel), answering strAnswer.
    void Serve(const std::string& strAnswer, const std::string& strProgram = std::string())
    {
        const fs::path ready = m_install.Path() / "ready";
        ASSERT_TRUE(m_endpoint.Start(strProgram.empty() ? Kel().string() : strProgram, {},
                                     {{"KEL_FAKE_MODE", "serve"},
                                      {"KEL_FAKE_RECORD", Record().string()},
                                      {"KEL_FAKE_ANSWER", strAnswer},
                                      {"KEL_FAKE_READY", ready.string()}}));
        // The endpoint is a separate process. Without this wait the native host could look for it
        // before it listens and report Kel as unavailable.
        ASSERT_TRUE(WaitForFile(ready, ChildWaitMs));
    }

    // Runs the native host on strInput; returns its exit code.
    int RunHost(const std::string& strInput)
    {
        // The host runs inside the test process on string streams, so a CScriptedUser can answer
        // its message boxes. The end of strInput stands for the browser closing the stream.
        std::istringstream in(strInput);
        std::ostringstream out;
        CKelBHO bho(Kel().string(), Registry().string());
        const int nExit = RunNativeHost(in, out, bho);
        // Replaced by each run, so Results(m_strOut) tells of the last run only.
        m_strOut = out.str();
        return nExit;
    }

    void WriteRegistry(const std::string& strValues)
    {
        // Opening the file truncates it, so each call replaces the values of the one before. The
        // values go under a single key, one name=value to a line.
        std::ofstream(Registry()) << "[HKEY_LOCAL_MACHINE\\Software\\Norvane International\\Tamsel\\Web Cataloguer]\n"
                                  << strValues;
    }

    // Members are destroyed in reverse order, so m_endpoint goes before the folders its program
    // and files live in.
    CTempRuntimeFolder m_runtime;
    CTempTestFolder m_install;
    CChildProcess m_endpoint;
    std::string m_strOut;
};

// A socket file that nobody listens on, as a host that was killed leaves.
void LeaveStaleSocket(const fs::path& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr was zeroed and one byte is left out of the copy, so the path stays terminated even if
    // it is cut.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int nFd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(nFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Closing a bound Unix socket does not remove its file. As listen was never called, a connect
    // to it is refused.
    close(nFd);
}

// True once somebody listens on the socket at path, within nTimeoutMs.
bool WaitForListener(const fs::path& path, unsigned nTimeoutMs)
{
    // Tries a real connection, because the socket's file may already be there without a listener,
    // as LeaveStaleSocket leaves it. Each try uses a new socket and closes it at once.
    return PumpMessagesUntil(
        [&] {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
            const int nFd = socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bUp = connect(nFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(nFd);
            return bUp;
        },
        nTimeoutMs);
}

} // namespace

TEST_F(CKelBHOTest, CataloguedPageShowsSuccess)
{
    Serve("0");
    CScriptedUser user;
    user.ExpectMessageBox(SavedDefault, IDOK, "Success", MB_OK | MB_ICONINFORMATION);

    EXPECT_EQ(RunHost(PageMessage("https://example.org/books?q=a b", "Home")), 0);
    EXPECT_EQ(ReadFile(Record()), "IE:Kel Clipboard\nhttps://example.org/books?q=a b\r\nHome")
        << "the address, CR LF and the title, nothing after it";
    EXPECT_EQ(Results(m_strOut), std::vector<std::string>{"catalogued"});
    EXPECT_TRUE(user.Beeps().empty());
}

TEST_F(CKelBHOTest, TitleTravelsInUtf8AndEachPageIsHandedOverInTurn)
{
    Serve("0");
    CScriptedUser user;
    user.AnswerMessageBox(IDOK).AnswerMessageBox(IDOK);
    // Two frames in one stream make the host go round its loop twice. The second title is empty,
    // which is allowed: the member is there, and the record still ends with the address and CR LF.
    EXPECT_EQ(RunHost(PageMessage("https://example.org/1", "Bücher – “Home”") + PageMessage("https://example.org/2", "")), 0);
    EXPECT_EQ(ReadFile(Record()), "IE:Kel Clipboard\nhttps://example.org/1\r\nBücher – “Home”"
                                  "IE:Kel Clipboard\nhttps://example.org/2\r\n");
    EXPECT_EQ(Results(m_strOut), (std::vector<std::string>{"catalogued", "catalogued"}));
}

TEST_F(CKelBHOTest, HostThatDoesNotCatalogueGivesOnlyTheBeep)
{
    // Any page now gets the answer 1, which becomes "refused". The host still exits with 0, as a
    // refusal is a result and not a malformed message.
    Serve("1");
    CScriptedUser user;
    EXPECT_EQ(RunHost(PageMessage("https://example.org/", "Home")), 0);
    EXPECT_EQ(user.MessageBoxCount(), 0u);
    EXPECT_EQ(user.Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_EQ(Results(m_strOut), std::vector<std::string>{"refused"});
}

// Serve is not called, so in the first case the runtime folder exists but has no endpoint. The
// second case takes away the variable that names the folder. Both must look the same to the user
// and to the extension.
TEST_F(CKelBHOTest, NoHostTellsTheUserAndSendsNothing)
{
    struct Case
    {
        const char* pszName;
        bool bRuntimeFolder; // false: no private runtime folder at all
    } aCases[] = {{"nobody listens", true}, {"no runtime folder", false}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // The optional lets just one case change the environment, and the object ends with its
        // iteration.
        std::optional<CScopedEnv> noRuntime;
        if (!c.bRuntimeFolder)
            noRuntime.emplace("XDG_RUNTIME_DIR", std::nullopt);
        CScriptedUser user;
        user.ExpectMessageBox(NoKelDefault, IDOK, "Kel Unavailable", MB_OK | MB_ICONERROR);
        EXPECT_EQ(RunHost(PageMessage("https://example.org/", "Home")), 0);
        EXPECT_EQ(Results(m_strOut), std::vector<std::string>{"unavailable"});
    }
}

// Any program can listen under the host's name in the runtime folder; only
// the installation's kel gets the page.
TEST_F(CKelBHOTest, EndpointOfAnotherProgramGetsNothing)
{
    // Serves from the original KEL_FAKE_HOST and not from the installation's copy. The name in the
    // runtime folder and the program's contents are the same, so only where the program lies tells
    // them apart.
    Serve("0", KEL_FAKE_HOST);
    CScriptedUser user;
    user.ExpectMessageBox(NoKelDefault, IDOK, "Kel Unavailable", MB_OK | MB_ICONERROR);
    EXPECT_EQ(RunHost(PageMessage("https://example.org/private", "Home")), 0);
    EXPECT_FALSE(fs::exists(Record())) << ReadFile(Record());
}

// Each text falls back by itself: in the second case the caption comes from the registry and the
// message from the default. That case also spells savedcaption in lower case, so value names must
// match whatever their case.
TEST_F(CKelBHOTest, RegistryTextsReplaceTheDefaultsUnlessEmpty)
{
    struct Case
    {
        const char* pszValues;
        bool bHost;
        const char* pszText;
        const char* pszCaption;
    } aCases[] = {
        {"SavedMessage=The page is in the catalogue\n", true, "The page is in the catalogue", "Success"},
        {"savedcaption=Done\nSavedMessage=\n", true, SavedDefault, "Done"},
        {"NoKelCaption=No library\nNoKelMessage=Start Kel first\n", false, "Start Kel first", "No library"},
        {"NoKelCaption=\nNoKelMessage=\n", false, NoKelDefault, "Kel Unavailable"},
    };
    // One endpoint serves all cases. The last two hide it by removing XDG_RUNTIME_DIR, which
    // brings up the NoKel texts instead of the Saved ones.
    Serve("0");
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszValues);
        WriteRegistry(c.pszValues);
        std::optional<CScopedEnv> noHost;
        if (!c.bHost)
            noHost.emplace("XDG_RUNTIME_DIR", std::nullopt);
        CScriptedUser user;
        user.ExpectMessageBox(c.pszText, IDOK, c.pszCaption);
        // RunHost makes a new CKelBHO each time, so the values just written are the ones in the
        // file when it is built.
        EXPECT_EQ(RunHost(PageMessage("https://example.org/", "Home")), 0);
    }
}

TEST_F(CKelBHOTest, MalformedMessagesEndTheHostAndSendNothing)
{
    // The first case has two of the four length bytes; its size is passed because the text
    // contains a null character. The huge length, 0xFFFFFFF0, comes with a body of two bytes. The
    // last two cases are not malformed: a PDF page is ignored and an empty stream is a normal end,
    // so both exit with 0.
    struct Case
    {
        const char* pszName;
        std::string strInput;
        int nExit;
    } aCases[] = {
        {"length cut short", std::string("\x05\x00", 2), 1},
        {"body shorter than its length", Frame("{\"url\":\"u\",\"title\":\"t\"}", 400), 1},
        {"zero length", Frame("", 0), 1},
        {"not JSON", Frame("url=u title=t"), 1},
        {"not an object", Frame("[\"u\",\"t\"]"), 1},
        {"no title", Frame("{\"url\":\"https://example.org/\"}"), 1},
        {"title not a text", Frame("{\"url\":\"https://example.org/\",\"title\":7}"), 1},
        {"huge length", Frame("{}", 0xFFFFFFF0u), 1},
        {"not an HTML document", PageMessage("https://example.org/a.pdf", "A", "application/pdf"), 0},
        {"nothing at all", "", 0},
    };
    // An endpoint that would accept any page is running, so the missing record at the end shows
    // that the host held the pages back, not that nobody was there to take them.
    Serve("0");
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CScriptedUser user;
        EXPECT_EQ(RunHost(c.strInput), c.nExit);
        // Had a page got as far as the hand-over, there would be a success box, a Kel Unavailable
        // box or a beep.
        EXPECT_EQ(user.MessageBoxCount(), 0u);
        EXPECT_TRUE(user.Beeps().empty());
    }
    EXPECT_FALSE(fs::exists(Record())) << ReadFile(Record());
}

TEST(CKelIESupportAppTest, RunsOnlyWhenABrowserStartsIt)
{
    // Chromium is known by the first argument and firefox by the second; the manifest path before
    // the firefox id is not compared. The last two cases have the right form but name another
    // extension.
    struct Case
    {
        std::vector<std::string> vecArgs;
        bool bBrowser;
    } aCases[] = {
        {{"chrome-extension://omfjnmckbfgfmgkebkkaejcmeacclkfb/"}, true},
        {{"/home/u/.mozilla/native-messaging-hosts/kel.iesupport.json", "kel-cataloguer@kel.invalid"}, true},
        {{}, false},
        {{"chrome-extension://someotherextensionid/"}, false},
        {{"/usr/share/applications/x.desktop", "other@example.org"}, false},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(CKelIESupportApp::IsStartedByBrowser(c.vecArgs), c.bBrowser) << ::testing::PrintToString(c.vecArgs);
}

TEST(CKelIESupportAppTest, RegisterWritesBothBrowsersManifestsAndUnregisterRemovesThem)
{
    CTempTestFolder home;
    // RunCommand reads HOME, so this sends the manifests to the temporary folder and leaves those
    // of the user running the tests alone.
    CScopedEnv homeEnv("HOME", home.Path().string());
    const std::string strHome = home.Path().string();
    ASSERT_EQ(CKelIESupportApp::RunCommand({"--register"}), 0);

    // The paths come from the functions that registration itself uses, while the allowed values
    // are spelled out, so a change to the constants in Registration.h makes this test fail.
    struct Case
    {
        std::string strPath;
        const char* pszAllowedKey;
        const char* pszAllowed;
    } aCases[] = {
        {ChromiumManifestPath(strHome), "allowed_origins", "chrome-extension://omfjnmckbfgfmgkebkkaejcmeacclkfb/"},
        {FirefoxManifestPath(strHome), "allowed_extensions", "kel-cataloguer@kel.invalid"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.strPath);
        QJsonParseError error{};
        // Parsing the file, instead of comparing text, checks the hand-written JSON and its
        // quoting without fixing the layout.
        const QJsonObject manifest = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(c.strPath)), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(manifest.value("name").toString(), "kel.iesupport");
        EXPECT_EQ(manifest.value("type").toString(), "stdio");
        const fs::path program = manifest.value("path").toString().toStdString();
        EXPECT_TRUE(program.is_absolute());
        // The name is fixed in RunCommand and only the folder is looked up, so it is KelIESupport
        // even when a test program makes the call.
        EXPECT_EQ(program.filename(), "KelIESupport");
        // The whole array is compared, so a second allowed extension would fail the test.
        EXPECT_EQ(manifest.value(c.pszAllowedKey).toArray(), QJsonArray{c.pszAllowed});
    }
    ASSERT_EQ(CKelIESupportApp::RunCommand({"--unregister"}), 0);
    for (const Case& c : aCases)
        EXPECT_FALSE(fs::exists(c.strPath));
    EXPECT_EQ(CKelIESupportApp::RunCommand({"--unregister"}), 0) << "nothing left to remove";
    EXPECT_EQ(CKelIESupportApp::RunCommand({"--bogus"}), 2);
}

// The real kel, with and without a module that registers a page handler:
// a registered handler gets the address and the title and the user sees
// "Success"; without one the host answers no and the user hears the beep.
// The first kel finds the socket of a host that was killed and takes its
// place.
TEST_F(CKelBHOTest, RealKelHandsThePageToItsRegisteredHandler)
{
    struct Case
    {
        const char* pszName;
        bool bHandler;
    } aCases[] = {{"handler registered", true}, {"no handler", false}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case gets an installation of its own, so the handler module of the first is not
        // there for the second. The runtime folder is the fixture's and is shared by both.
        CTempTestFolder install;
        const fs::path kel = install.Path() / "kel";
        fs::copy_file(std::string(KEL_BUILD_BIN_DIR) + "/kel", kel);
        fs::create_symlink(std::string(KEL_BUILD_BIN_DIR) + "/libkelplatform.so", install.Path() / "libkelplatform.so");
        if (c.bHandler)
            fs::copy_file(KEL_PAGE_HANDLER_MODULE, install.Path() / "libPageHandler.so");
        const fs::path pages = install.Path() / "pages";
        // Only the first case starts with a stale socket. The second finds the folder as the first
        // kel left it, with the hand-over point gone.
        if (c.bHandler)
            LeaveStaleSocket(m_runtime.Path() / HandOverName);
        CChildProcess host;
        {
            // The installation is the current folder while kel starts; the inner block keeps the
            // change to that step.
            CScopedCurrentFolder home(install.Path());
            ASSERT_TRUE(host.Start(kel.string(), {}, {{"KEL_OPERATOR_RIGHTS", "31"}, {"QT_QPA_PLATFORM", "offscreen"},
                                                      {"KEL_TEST_PAGE_FILE", pages.string()}}));
        }
        // The stale file already exists in the first case, so waiting for the file alone would end
        // too early.
        ASSERT_TRUE(WaitForListener(m_runtime.Path() / HandOverName, ChildWaitMs));

        CScriptedUser user;
        if (c.bHandler)
            user.ExpectMessageBox(SavedDefault, IDOK, "Success", MB_OK | MB_ICONINFORMATION);
        std::istringstream in(PageMessage("https://example.org/shelf", "Home"));
        std::ostringstream out;
        CKelBHO bho(kel.string(), Registry().string());
        EXPECT_EQ(RunNativeHost(in, out, bho), 0);
        if (c.bHandler)
            EXPECT_EQ(ReadFile(pages), "https://example.org/shelf\nHome\n");
        else
            EXPECT_EQ(user.Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
        // The host ends through its window on SIGTERM and takes its
        // hand-over point with it.
        ASSERT_EQ(kill(host.GetPid(), SIGTERM), 0);
        // Waiting for the process to end comes first, as the socket's file may remain until kel
        // has shut down.
        EXPECT_TRUE(host.Wait(ChildWaitMs).has_value());
        EXPECT_FALSE(fs::exists(m_runtime.Path() / HandOverName));
    }
}
