#include "testing/TempTableFile.h"

#include "QORDB32/DBView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

std::string TempTableFile(CDBViewOuter& probe, const std::function<bool()>& fnCreate)
{
    const std::filesystem::path dir(probe.GetPath().str());
    std::set<std::string> setBefore;
    if (std::filesystem::exists(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            setBefore.insert(entry.path().filename().string());
    const bool bCreated = fnCreate();
    EXPECT_TRUE(bCreated) << "the table could not be made";
    if (!bCreated)
        return {};
    std::string strFile;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (!setBefore.count(entry.path().filename().string()) && strFile.empty())
            strFile = entry.path().string();
    probe.Close();
    EXPECT_TRUE(probe.EraseTable(1));
    EXPECT_FALSE(strFile.empty()) << "no file appeared in " << dir.string();
    return strFile;
}
