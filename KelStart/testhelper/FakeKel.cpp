// A stand-in for the host program in the launcher's and the browser
// extension's tests. What it does comes from its environment:
//   KEL_FAKE_MODE=record  writes its folder and arguments (each ended by a
//                         NUL) to KEL_FAKE_RECORD and exits at once
//   KEL_FAKE_MODE=close   writes "KEL_SPLASH_CLOSE" KEL_FAKE_CLOSES times
//                         (default once) to the launcher, then waits
//   KEL_FAKE_MODE=idle    waits, saying nothing
//   KEL_FAKE_MODE=serve   serves the hand-over point "IE: Kel" in
//                         $XDG_RUNTIME_DIR: writes each text it receives to
//                         KEL_FAKE_RECORD, answers KEL_FAKE_ANSWER (default
//                         0), and creates KEL_FAKE_READY once it listens
// Waiting ends when standard input closes or a signal ends it. Plain POSIX,
// so that a copy runs anywhere without the platform beside it.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string Env(const char* pszName, const char* pszDefault = "")
{
    const char* psz = std::getenv(pszName);
    return psz ? psz : pszDefault;
}

void WaitForStdinEnd()
{
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0)
    {
    }
    pause();
}

bool ReadExactly(int nFd, std::string& str, size_t n)
{
    while (str.size() < n)
    {
        char buf[4096];
        const ssize_t nRead = read(nFd, buf, std::min(sizeof buf, n - str.size()));
        if (nRead <= 0)
            return false;
        str.append(buf, static_cast<size_t>(nRead));
    }
    return true;
}

bool ReadLine(int nFd, std::string& str)
{
    for (char c; read(nFd, &c, 1) == 1;)
    {
        if (c == '\n')
            return true;
        str += c;
        if (str.size() > 64)
            return false;
    }
    return false;
}

int Serve()
{
    const std::string strPath = Env("XDG_RUNTIME_DIR") + "/IE: Kel";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, strPath.c_str(), sizeof addr.sun_path - 1);
    const int nServer = socket(AF_UNIX, SOCK_STREAM, 0);
    unlink(strPath.c_str());
    if (bind(nServer, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(nServer, 4) != 0)
        return 3;
    std::ofstream(Env("KEL_FAKE_READY")) << "ready\n";
    for (;;)
    {
        const int nClient = accept(nServer, nullptr, nullptr);
        if (nClient < 0)
            return 4;
        std::string strName, strLength, strText;
        if (ReadLine(nClient, strName) && ReadLine(nClient, strLength))
            if (ReadExactly(nClient, strText, std::strtoul(strLength.c_str(), nullptr, 10)))
            {
                std::ofstream(Env("KEL_FAKE_RECORD"), std::ios::app | std::ios::binary) << strName << '\n' << strText;
                const std::string strAnswer = Env("KEL_FAKE_ANSWER", "0") + "\n";
                (void)write(nClient, strAnswer.data(), strAnswer.size());
            }
        close(nClient);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string strMode = Env("KEL_FAKE_MODE");
    if (strMode == "record")
    {
        std::ofstream out(Env("KEL_FAKE_RECORD"), std::ios::binary);
        char szFolder[PATH_MAX] = {};
        out << (getcwd(szFolder, sizeof szFolder) ? szFolder : "") << '\0';
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\0';
        return 0;
    }
    if (strMode == "close")
    {
        const int nCount = std::atoi(Env("KEL_FAKE_CLOSES", "1").c_str());
        const int nFd = std::atoi(Env("KEL_SPLASH_PIPE", "-1").c_str());
        for (int i = 0; i < nCount && nFd >= 0; ++i)
            (void)write(nFd, "KEL_SPLASH_CLOSE\n", 17);
        WaitForStdinEnd();
        return 0;
    }
    if (strMode == "serve")
        return Serve();
    WaitForStdinEnd();
    return 0;
}
