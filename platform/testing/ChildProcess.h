// A child process for tests that need more than one process on a library:
// usually the test executable itself, run again with a test filter and a
// few settings in its environment. The child's standard input can be a
// pipe that the test closes to tell it to finish. Waits are bounded; a
// child still running when the test lets it go is killed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CChildProcess
{
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts strProgram with aArgs (argv[0] is the program), its environment
    // this process's plus aEnv. With bStdinPipe the child reads a pipe that
    // CloseStdin ends. False when it could not be started.
    bool Start(const std::string& strProgram, const std::vector<std::string>& aArgs,
               const std::vector<std::pair<std::string, std::string>>& aEnv, bool bStdinPipe = false);
    // This test executable, for re-running it as a child.
    static std::string Self();
    // Runs this test executable again with only strTest (a test filter) and
    // aEnv, its input a pipe, so that the child can stand still in
    // StayUntilReleased.
    bool StartSelf(const std::string& strTest, const std::vector<std::pair<std::string, std::string>>& aEnv);
    // Child: stands still until the parent kills it or closes its input.
    static void StayUntilReleased();

    void CloseStdin();
    // SIGKILL, then reaped.
    void Kill();
    // The child's wait status once it has ended within nTimeoutMs; empty
    // when it still runs.
    std::optional<int> Wait(unsigned nTimeoutMs);
    [[nodiscard]] bool IsRunning() const { return m_pid > 0; }
    [[nodiscard]] pid_t GetPid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_nStdin = -1; // the pipe's write end
};

// A one-way signal from a child to its parent, for a test that must act
// while the child stands at a known point (kill it there, say): the parent
// makes it (a FIFO at strPath) before it starts the child and waits on it;
// the child raises it once. Waits are bounded.
class CChildSignal
{
public:
    explicit CChildSignal(std::string strPath);
    ~CChildSignal();
    CChildSignal(const CChildSignal&) = delete;
    CChildSignal& operator=(const CChildSignal&) = delete;

    [[nodiscard]] bool IsReady() const { return m_nRead >= 0; }
    [[nodiscard]] const std::string& GetPath() const { return m_strPath; }
    // Parent: true once the child has raised the signal, within nTimeoutMs.
    bool Wait(unsigned nTimeoutMs);
    // Child: raises the signal at strPath.
    static void Raise(const std::string& strPath);

private:
    std::string m_strPath;
    int m_nRead = -1;
};


// Forks this process and kills the child (SIGKILL) where it stands once
// fnChild calls the function it is given, then reaps it: for a test of what
// a process killed half-way leaves behind. False when the child returned
// or died before it got there. The child lives 60 s at most.
bool KillForkedChildWhenReady(const std::function<void(const std::function<void()>& fnReady)>& fnChild);
