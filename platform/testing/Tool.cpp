/*
 * Captures what a shell command prints and reduces such text to lines that can be compared
 * whatever their spacing.
 */
#include "testing/Tool.h"

#include <cstdio>

std::string RunTool(const std::string& strCommand)
{
    std::string strOut;
    // The command goes through the shell, so quoting is up to the caller; only standard output is
    // read.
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
    // Ligatures a font may have shaped read as their letters.
    static const char* const apszLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::string strPlain;
    strPlain.reserve(strText.size());
    for (size_t i = 0; i < strText.size(); ++i)
    {
        const auto b = [&](size_t n) { return static_cast<unsigned char>(strText[n]); };
        // U+FB00 to U+FB06 are the bytes EF AC 80 to EF AC 86, so the last byte gives the index:
        // EF AC 83 is entry 3, "ffi".
        if (i + 2 < strText.size() && b(i) == 0xEF && b(i + 1) == 0xAC && b(i + 2) >= 0x80 && b(i + 2) <= 0x86)
        {
            strPlain += apszLigatures[b(i + 2) - 0x80];
            // The loop's own step takes the third byte.
            i += 2;
        }
        else
            strPlain += strText[i];
    }
    for (char c : strPlain)
    {
        if (c == '\n')
        {
            endLine();
            continue;
        }
        if (c == '\f' || c == '\r' || c == '\t')
            c = ' ';
        // A blank is kept only after a non-blank, so "  a \t b" becomes "a b".
        if (c != ' ' || (!strOut.empty() && strOut.back() != ' '))
            strOut += c;
    }
    // The last line may have no newline to end it.
    endLine();
    return vec;
}
