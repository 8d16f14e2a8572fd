/*
 * Learns which path a table's file takes by comparing the folder's names before and after the
 * table is made, then erases the table.
 */
#include "testing/TempTableFile.h"

#include "QORDB32/DBView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <strings.h>

std::string TempTableFile(CDBViewOuter& probe, const std::function<bool()>& fnCreate)
{
    const std::filesystem::path dir(probe.GetPath().str());
    // Names already there cannot be the new file; a folder not yet made leaves the set empty.
    std::set<std::string> setBefore;
    if (std::filesystem::exists(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            setBefore.insert(entry.path().filename().string());
    const bool bCreated = fnCreate();
    EXPECT_TRUE(bCreated) << "the table could not be made";
    if (!bCreated)
        return {};
    // The table's own file among what appeared (its lock file, named after
    // it, appears beside it).
    const std::string strTable = std::filesystem::path(probe.GetName().str()).filename().string();
    std::string strFile;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        const std::string strName = entry.path().filename().string();
        if (setBefore.count(strName))
            continue;
        const bool bTable = strcasecmp(strName.c_str(), strTable.c_str()) == 0;
        // Directory order is unspecified, so the first new name is only a fallback until one equal
        // to the table's name, ignoring case, replaces it and ends the search.
        if (strFile.empty() || bTable)
            strFile = entry.path().string();
        if (bTable)
            break;
    }
    probe.Close();
    EXPECT_TRUE(probe.EraseTable(1));
    EXPECT_FALSE(strFile.empty()) << "no file appeared in " << dir.string();
    return strFile;
}
