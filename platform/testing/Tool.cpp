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

std::vector<std::string> FoldedLines(const std::string& strText)
{
    std::vector<std::string> vec;
    std::string strOut;
    auto endLine = [&] {
        while (!strOut.empty() && strOut.back() == ' ')
            strOut.pop_back();
        if (!strOut.empty())
            vec.push_back(strOut);
        strOut.clear();
    };
    for (char c : strText)
    {
        if (c == '\n')
        {
            endLine();
            continue;
        }
        if (c == '\f' || c == '\r' || c == '\t')
            c = ' ';
        if (c != ' ' || (!strOut.empty() && strOut.back() != ' '))
            strOut += c;
    }
    endLine();
    return vec;
}
