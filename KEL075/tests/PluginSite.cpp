/*
 * Runs a Python FTP server as a child process on the loopback address, and makes certificates and
 * detached signatures by running openssl through the shell. Start writes the script beside the
 * control file, spawns it and learns the port from its standard output; after that a test steers
 * the running server by replacing the control file. The signing half is set up once, on the first
 * call of CTestSigner::Get, and keeps its keys in one temporary folder until the program exits.
 * Sign works out the name and version a file is signed for and hands both to SignAs.
 */
#include "PluginSite.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

// Passed on to the server process, so KEL_FTP_SERVER_LOG set for the test program reaches the
// script as well.
extern char** environ;

namespace fs = std::filesystem;

namespace
{

// Debian's interpreter, where the server library is installed.
constexpr const char* Python = "/usr/bin/python3";

// After the control file the arguments come in triples of user, password and root. Refusals are
// counted in the server's memory per kind and path, and a changed control file does not reset
// them: with n = 2 two requests are refused, and raising n to 3 later refuses just one more. A
// missing control file counts as an empty object. The port is flushed because output to a pipe
// would otherwise stay in Python's buffer.
constexpr const char* ServerScript = R"PY(
import json, logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

control = sys.argv[1]
accounts = sys.argv[2:]
state = {"mtime": None, "data": {}, "used": {}}

def ctl():
    try:
        m = os.stat(control).st_mtime_ns
    except OSError:
        return {}
    if m != state["mtime"]:
        with open(control) as f:
            state["data"] = json.load(f)
        state["mtime"] = m
    return state["data"]

def refused(kind, path):
    n = ctl().get(kind, {}).get(path, 0)
    key = kind + ":" + path
    used = state["used"].get(key, 0)
    if used < n:
        state["used"][key] = used + 1
        return True
    return False

class FS(AbstractedFS):
    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        yield from super().format_mlsx(basedir, listing, perms, facts, ignore_err)
        for kind, name in ctl().get("extra", {}).get(self.fs2ftp(basedir), []):
            yield ("type=%s;size=1;modify=20260101000000; %s\r\n" % (kind, name)).encode()

class Handler(FTPHandler):
    abstracted_fs = FS
    def ftp_RETR(self, file):
        if refused("refuse", self.fs.fs2ftp(file)):
            self.respond("550 Refused by the test.")
            return
        return super().ftp_RETR(file)
    def ftp_MLSD(self, path):
        if ctl().get("no_mlsd"):
            self.respond("500 Command not understood.")
            return
        if refused("refuse_list", self.fs.fs2ftp(path)):
            self.respond("550 Listing refused by the test.")
            return
        return super().ftp_MLSD(path)

logging.basicConfig(level=logging.DEBUG if os.environ.get("KEL_FTP_SERVER_LOG") else logging.CRITICAL, filename=os.environ.get("KEL_FTP_SERVER_LOG"))
auth = DummyAuthorizer()
for i in range(0, len(accounts), 3):
    auth.add_user(accounts[i], accounts[i + 1], accounts[i + 2], perm="elr")
Handler.authorizer = auth
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever(handle_exit=True)
)PY";

// The command goes through the shell, so callers must quote what needs quoting. Its output is
// discarded, which leaves the command text in the exception as the clue to a failure.
void Run(const std::string& strCommand)
{
    const int rc = std::system((strCommand + " >/dev/null 2>&1").c_str());
    if (rc != 0)
        throw std::runtime_error("the command failed: " + strCommand);
}

} // namespace

void WriteTestFile(const std::string& strPath, const std::string& strContent)
{
    fs::create_directories(fs::path(strPath).parent_path());
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strContent;
}

void WriteSignedFile(const std::string& strPath, const std::string& strContent)
{
    // The file must be on disk first, because the signature is made over the bytes read back from
    // it.
    WriteTestFile(strPath, strContent);
    CTestSigner::Get().Sign(strPath);
}

// ---- the server ----

bool CFtpTestServer::Start(const std::vector<SAccount>& vecAccounts, const std::string& strControl)
{
    Stop();
    m_strControl = strControl;
    const std::string strScript = strControl + ".server.py";
    WriteTestFile(strScript, ServerScript);

    int aPipe[2] = {-1, -1};
    // Both ends close in the child on exec, but the copy that dup2 puts on standard output stays
    // open.
    if (pipe2(aPipe, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aPipe[1], STDOUT_FILENO);
    std::vector<std::string> aArgs = {Python, strScript, m_strControl};
    for (const SAccount& account : vecAccounts)
    {
        aArgs.push_back(account.strUser);
        aArgs.push_back(account.strPassword);
        aArgs.push_back(account.strRoot);
    }
    // These pointers lead into the strings of aArgs, so aArgs must be complete by now and
    // unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& s : aArgs)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&m_pid, Python, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent kept its own write end open, read could not report end of file, and a
    // server that died early would cost the full 30 seconds.
    close(aPipe[1]);
    if (rc != 0)
    {
        m_pid = -1;
        close(aPipe[0]);
        return false;
    }
    // The server prints its port once it listens.
    std::string strLine;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The line may arrive in pieces. The time left is worked out anew in each round, so the 30
    // seconds bound the whole wait and not each poll.
    while (strLine.find('\n') == std::string::npos)
    {
        const auto nLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        pollfd pfd{aPipe[0], POLLIN, 0};
        if (nLeft <= 0 || poll(&pfd, 1, static_cast<int>(nLeft)) <= 0)
            break;
        char sz[64];
        const ssize_t n = read(aPipe[0], sz, sizeof sz);
        if (n <= 0)
            break;
        strLine.append(sz, static_cast<size_t>(n));
    }
    close(aPipe[0]);
    // An empty or non-numeric line gives 0, so a timeout and an early exit both end in the branch
    // below, where Stop also reaps the child.
    m_nPort = static_cast<unsigned>(std::atoi(strLine.c_str()));
    if (m_nPort == 0)
    {
        Stop();
        return false;
    }
    return true;
}

void CFtpTestServer::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    int nStatus = 0;
    // Reaps the child so that no zombie stays behind; a signal that interrupts the wait only
    // repeats it.
    while (waitpid(m_pid, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    // Makes a second Stop, such as the destructor's, do nothing instead of signalling a pid that
    // may by then belong to another process.
    m_pid = -1;
    m_nPort = 0;
}

// Start must have run before, since it sets the path used here.
void CFtpTestServer::SetControl(const std::string& strJson) const
{
    // Written beside and renamed, so the server never reads half of it; the
    // name changes the time the server looks at.
    const std::string strTemp = m_strControl + ".new";
    WriteTestFile(strTemp, strJson);
    fs::rename(strTemp, m_strControl);
}

// Binding to port 0 lets the system choose a free port, which getsockname reads back. The socket
// never listens, and nothing holds the port after the return. The result is 0 when a step fails.
unsigned CFtpTestServer::UnusedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLen = sizeof addr;
    unsigned nPort = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &nLen) == 0)
        nPort = ntohs(addr.sin_port);
    if (fd >= 0)
        close(fd);
    return nPort;
}

// ---- the signing authority ----

const CTestSigner& CTestSigner::Get()
{
    static const CTestSigner signer;
    return signer;
}

CTestSigner::CTestSigner()
{
    std::string strTemplate = (fs::temp_directory_path() / "kel-signer-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so strTemplate holds the real folder name
    // afterwards.
    if (!mkdtemp(strTemplate.data()))
        throw std::runtime_error("no temporary folder for the test signer");
    m_strFolder = strTemplate;
    const std::string d = m_strFolder + "/";
    WriteTestFile(d + "code.cnf",
                  "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n");
    WriteTestFile(d + "mail.cnf",
                  "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=emailProtection\n");
    auto key = [&](const std::string& strName) {
        Run("openssl ecparam -name prime256v1 -genkey -noout -out " + d + strName + ".key");
    };
    auto ca = [&](const std::string& strName, const std::string& strSubject) {
        key(strName);
        Run("openssl req -x509 -new -key " + d + strName + ".key -subj '/CN=" + strSubject + "' -days 3650 -out " + d +
            strName + ".pem -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
    };
    // The leaves get serials 101 to 105 in the order they are made. By default a CMS signature
    // identifies its certificate by issuer and serial, so a serial must not repeat under one CA.
    int nSerial = 100;
    auto leaf = [&](const std::string& strName, const std::string& strSubject, const std::string& strCA,
                    const std::string& strExt) {
        key(strName);
        Run("openssl req -new -key " + d + strName + ".key -subj '/CN=" + strSubject + "' -out " + d + strName + ".csr");
        Run("openssl x509 -req -in " + d + strName + ".csr -CA " + d + strCA + ".pem -CAkey " + d + strCA +
            ".key -set_serial " + std::to_string(++nSerial) + " -days 365 -out " + d + strName + ".pem -extfile " + d +
            strExt);
    };
    ca("ca", "Kel Test Root");
    ca("ca2", "Kel Test Other Root");
    leaf("maker", MakerName, "ca", "code.cnf");
    leaf("other", "Other Publisher", "ca", "code.cnf");
    leaf("case", "kel test maker", "ca", "code.cnf");
    leaf("nocode", MakerName, "ca", "mail.cnf");
    leaf("outside", MakerName, "ca2", "code.cnf");
    // Only the first CA goes in, so the chain of "outside" ends at a root the bundle lacks.
    fs::copy_file(d + "ca.pem", d + "bundle.pem");
}

CTestSigner::~CTestSigner()
{
    // With an error code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(m_strFolder, ec);
}

void CTestSigner::SignAs(const std::string& strFile, const std::string& strName, const std::string& strVersion,
                         Signer signer) const
{
    // Indexed by Signer, so the order must follow the enum: NoCodeSigning is 3 and picks "nocode".
    static const char* const kNames[] = {"maker", "other", "case", "nocode", "outside"};
    const std::string strSigner = m_strFolder + "/" + kNames[signer];
    // The signed content is a header of three lines and then the file's bytes; for "a.so" and
    // "010" the header is "KEL signed file", "a.so", "010". An empty version still leaves its
    // empty line. The content itself is not stored in the .p7s, so a check has to rebuild the same
    // header. Names and paths stand in single quotes and must not contain one.
    Run("{ printf 'KEL signed file\\n%s\\n%s\\n' '" + strName + "' '" + strVersion + "'; cat '" + strFile +
        "'; } | openssl cms -sign -binary -outform DER -signer " + strSigner + ".pem -inkey " + strSigner +
        ".key -out '" + strFile + ".p7s'");
}

void CTestSigner::Sign(const std::string& strFile, Signer signer) const
{
    const std::string strMark = "/PLUGINS/";
    const size_t nMark = strFile.rfind(strMark);
    if (nMark != std::string::npos)
    {
        const size_t nStart = nMark + strMark.size();
        const size_t nSlash = strFile.find('/', nStart);
        // ".../PLUGINS/010/sub/x.so" gives version "010" and name "sub/x.so". With no slash after
        // the folder name the version stays empty, and like a folder not made of digits alone this
        // falls through to the plain file name.
        const std::string strVersion = strFile.substr(nStart, nSlash == std::string::npos ? 0 : nSlash - nStart);
        if (!strVersion.empty() && strVersion.find_first_not_of("0123456789") == std::string::npos)
            return SignAs(strFile, strFile.substr(nSlash + 1), strVersion, signer);
    }
    SignAs(strFile, fs::path(strFile).filename().string(), "", signer);
}
