// The program's log: "kel.log" in the library home, a text file of dated
// lines for what the library's staff should see to and nobody need be
// asked about at the moment (a report layout whose line the printer must
// cut). Each line is appended whole under a lock and the file is closed
// again, so desks sharing a home and threads of one process never mix
// their lines. A log that cannot be written loses the line, nothing else:
// the work that wrote it goes on. Any thread.
#pragma once

#include <string>

class CProgramLog
{
public:
    // Appends "YYYY-MM-DD hh:mm:ss <text>" and a line end; a line end inside
    // pszText becomes a blank.
    static void Write(const char* pszText);
    // The log's path: kel.log in the library home (CPath::GetHome).
    [[nodiscard]] static std::string GetPath();
};
