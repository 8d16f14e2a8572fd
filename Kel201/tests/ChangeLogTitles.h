// The change log as the issue tests read it: the titles of the brackets
// opened on one table, in order.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/LogFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kel201test
{

// pszTable: the table's name, upper case, cut to 8 ("LISSUES", "LBARITEM").
inline std::vector<std::string> LogTitles(const char* pszTable)
{
    std::vector<std::string> aTitles;
    CDBViewOuter changes(CChangeLog::Definition());
    EXPECT_TRUE(changes.Use(0, 1));
    for (int bOn = changes.GoTop(); bOn && !changes.IsEof(); bOn = changes.Skip(1))
        if (changes.GetString("TYPE") == "O" && changes.GetString("FNAME") == pszTable)
            aTitles.push_back(changes.GetString("DATA").str());
    return aTitles;
}

// The log's records of one table in order, each as its type, and for a
// bracket opened its title ("O title"), for an edit its field ("E FIELD").
inline std::vector<std::string> LogRecords(const char* pszTable)
{
    std::vector<std::string> aRecords;
    CDBViewOuter changes(CChangeLog::Definition());
    EXPECT_TRUE(changes.Use(0, 1));
    for (int bOn = changes.GoTop(); bOn && !changes.IsEof(); bOn = changes.Skip(1))
    {
        if (changes.GetString("FNAME") != pszTable)
            continue;
        const std::string strType = changes.GetString("TYPE").str();
        if (strType == "O")
            aRecords.push_back("O " + changes.GetString("DATA").str());
        else if (strType == "E")
            aRecords.push_back("E " + changes.GetString("FLDNAME").str());
        else
            aRecords.push_back(strType);
    }
    return aRecords;
}

} // namespace kel201test
