// The satellite entries in the program's menu: kel --list at a central
// library and at a satellite offers each entry only at its own site.
#include "testing/Library.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace
{

// Starts the built kel program as a child process in a library's home folder and returns the text
// it prints, so that whole menu lines can be searched for in it. The test below does this once per
// MCMobile value, with a new library each time, and looks for the same three entries in both runs.
std::string ListMenu(const std::string& strHome)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(strHome));
    process.start(QString::fromStdString(std::string(KELP003_MODULE_DIR) + "/kel"), {"--list"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return process.readAllStandardOutput().toStdString();
}

TEST(SatelliteMenuTest, EntriesFitTheSiteRole)
{
    const struct
    {
        const char* pszMobile;
        bool bCentralEntries;
    } aCases[] = {{"F", true}, {"T", false}};
    for (const auto& c : aCases)
    {
        CTestLibrary library;
        library.SetParameter("MCMobile", c.pszMobile);
        const std::string strOut = ListMenu(library.GetHome());
        // Comparing the outcome of the search with the flag checks both directions: with F the
        // line has to be there, with T it has to be absent.
        EXPECT_EQ(strOut.find("Circulation\tSatellite\tSatellite update\t10\t059\n") != std::string::npos,
                  c.bCentralEntries)
            << strOut;
        EXPECT_EQ(strOut.find("Circulation\tSatellite\tExport circulation\t20\t1055\n") != std::string::npos,
                  !c.bCentralEntries)
            << strOut;
        EXPECT_EQ(strOut.find("Circulation\tSatellite\tUpdate from central\t15\t1058\n") != std::string::npos,
                  !c.bCentralEntries)
            << strOut;
    }
}

} // namespace
