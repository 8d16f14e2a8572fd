// Temporary folders and settings for tests of programs that talk to each
// other: a folder removed at the end, an environment variable set for the
// test's length, a private runtime folder ($XDG_RUNTIME_DIR) so that no
// test touches the user's own, and bounded waits on another process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// A fresh folder, private to the user, removed with everything in it.
class CTempTestFolder
{
public:
    CTempTestFolder();
    ~CTempTestFolder();
    CTempTestFolder(const CTempTestFolder&) = delete;
    CTempTestFolder& operator=(const CTempTestFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Sets (or, with nullopt, removes) an environment variable and puts the
// old value back at the end.
class CScopedEnv
{
public:
    CScopedEnv(std::string strName, std::optional<std::string> strValue);
    ~CScopedEnv();
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_strOld;
};

// A temporary folder that is $XDG_RUNTIME_DIR for the test's length.
class CTempRuntimeFolder
{
public:
    CTempRuntimeFolder() : m_env("XDG_RUNTIME_DIR", m_folder.Path().string()) {}
    const std::filesystem::path& Path() const { return m_folder.Path(); }

private:
    CTempTestFolder m_folder;
    CScopedEnv m_env;
};

// Makes the folder the current one for the test's length.
class CScopedCurrentFolder
{
public:
    explicit CScopedCurrentFolder(const std::filesystem::path& path);
    ~CScopedCurrentFolder();
    CScopedCurrentFolder(const CScopedCurrentFolder&) = delete;
    CScopedCurrentFolder& operator=(const CScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_old;
};

// A fresh, empty library home for the test's length: the path mapper
// points at the folder until the end, when it points nowhere again before
// the folder goes with everything the test left in it. The engine makes
// the data directory (home/LZEMAR) on first use. Home() is empty when no
// folder could be made.
class CTempLibraryHome
{
public:
    CTempLibraryHome();
    ~CTempLibraryHome();
    CTempLibraryHome(const CTempLibraryHome&) = delete;
    CTempLibraryHome& operator=(const CTempLibraryHome&) = delete;
    const std::string& Home() const { return m_strHome; }

private:
    CTempTestFolder m_folder;
    std::string m_strHome;
};

// Pumps the UI thread's messages until the file exists, at most
// nTimeoutMs; true when it does.
bool WaitForFile(const std::filesystem::path& path, unsigned nTimeoutMs);
// True once fnDone is, checked every 20 ms for at most nTimeoutMs.
bool WaitUntil(const std::function<bool()>& fnDone, unsigned nTimeoutMs);
// True once the child pid has ended, within nTimeoutMs; it is left
// unreaped for its parent's own check.
bool WaitUntilEnded(pid_t pid, unsigned nTimeoutMs);
// Ends the child pid (SIGTERM, then SIGKILL after nGraceMs) and reaps it.
void StopChild(pid_t pid, unsigned nGraceMs = 20000);
