/*
 * Parses a module's text source once, in the constructor, into a map from id to unescaped text
 * that Find then searches.
 */
#include "QORDB32/StringTable.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string Unescape(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size(); ++i)
    {
        // An unknown escape loses its backslash, which is also how a doubled one becomes single; a
        // backslash ending the text stays.
        if (strText[i] == '\\' && i + 1 < strText.size())
        {
            char c = strText[++i];
            strOut += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        else
            strOut += strText[i];
    }
    return strOut;
}

} // namespace

// Neither pointer may be null, as both are made into strings unchecked.
CStringTable::CStringTable(const char* pszModule, const char* pszSource) : m_strModule(pszModule)
{
    std::istringstream in(pszSource);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        size_t nStart = strLine.find_first_not_of(" \t");
        if (nStart == std::string::npos || strLine[nStart] == '#')
            continue;
        char* pEnd = nullptr;
        unsigned long nID = std::strtoul(strLine.c_str() + nStart, &pEnd, 10);
        // No digits were read, so the line has no id and is skipped.
        if (pEnd == strLine.c_str() + nStart)
            continue;
        std::string strText(pEnd);
        // Only one separator goes, so further blanks belong to the text.
        if (!strText.empty() && (strText[0] == ' ' || strText[0] == '\t'))
            strText.erase(0, 1);
        // When an id is repeated, the last line wins.
        m_mapTexts[static_cast<unsigned>(nID)] = Unescape(strText);
    }
}

const char* CStringTable::Find(unsigned nID) const
{
    auto it = m_mapTexts.find(nID);
    return it == m_mapTexts.end() ? nullptr : it->second.c_str();
}
