#include "testing/Tool.h"

#include <cstdio>

std::string RunTool(const std::string& strCommand)
{
    std::string strOut;
    FILE* p = popen(strCommand.c_str(), "r");
    if (!p)
        return strOut;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        strOut.append(buf, n);
    pclose(p);
    return strOut;
}
