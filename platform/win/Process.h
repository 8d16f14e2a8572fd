// Starting programs. A program is started by its full path in a process
// group of its own, so that it outlives the program that started it and no
// signal meant for the starter's group reaches it; its standard input is
// /dev/null and it inherits no descriptor but the standard three. The call
// returns at once; nothing waits for the program.
// Any thread.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace process
{

// A result above 32 means the program started. Failures give the numbers
// the system reports them by: 2 the file is missing, 5 access is denied, 8
// not enough memory, 11 not an executable, 26 the file is busy, 31 any
// other. aEnv adds to (or replaces in) this process's environment. pPid,
// when given, receives the started program's id. nPassFd, when not -1, is
// handed to the program as its descriptor 3 (SplashPipe.h).
constexpr int Started = 42;
int Start(const std::string& strPath, const std::vector<std::string>& aArgs,
          const std::vector<std::pair<std::string, std::string>>& aEnv = {}, pid_t* pPid = nullptr,
          int nPassFd = -1);

// True once the program pid (started here) has ended, and reaped then; a
// check that never waits.
bool HasEnded(pid_t pid);

// The id of this process.
unsigned long GetCurrentProcessId();

} // namespace process
