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

} // namespace kel201test
