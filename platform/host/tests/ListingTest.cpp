// The listing of the menu needs no window: kel --list on the real modules
// maps none of the window libraries, neither Qt's nor the platform's nor
// the host's own windowed part, and still lists the whole menu.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

using hosttest::BinDir;
using hosttest::CTempFolder;

TEST(CListingTest, TheListingMapsNoWindowLibrary)
{
    CTempFolder home;
    CTempFolder trace;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The dynamic loader writes every library it maps to trace/ld.<pid>.
    env.insert("LD_DEBUG", "files");
    env.insert("LD_DEBUG_OUTPUT", QString::fromStdString((trace.path / "ld").string()));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(home.path.string()));
    process.start(QString::fromStdString(BinDir() + "/kel"), {"--list"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_NE(process.readAllStandardOutput().toStdString().find("Satellite update"), std::string::npos);

    std::string strMapped;
    for (const auto& entry : fs::directory_iterator(trace.path))
    {
        std::ifstream in(entry.path());
        for (std::string strLine; std::getline(in, strLine);)
            if (strLine.find("file=") != std::string::npos)
                strMapped += strLine + '\n';
    }
    ASSERT_NE(strMapped.find("libkelcore.so"), std::string::npos) << strMapped;
    for (const char* pszLibrary : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6DBus",
                                   "libkelplatform.so", "kelwindow.so"})
        EXPECT_EQ(strMapped.find(pszLibrary), std::string::npos) << pszLibrary << " mapped:\n" << strMapped;
}

} // namespace
