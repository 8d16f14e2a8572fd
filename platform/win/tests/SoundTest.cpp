// The desk's sounds: every name the desk and the rules use resolves through
// the path mapper to the library's language folder, the shipped folder has
// each as a small WAV file, and the player is handed the resolved file.
#include "win/Path.h"
#include "win/User.h"
#include "win/Wnd.h"

#include "testing/TestWindow.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const fs::path kSource = KEL_SOURCE_DIR;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The sound names in the desk's and the rules' code ("Multiple.wav").
std::set<std::string> SoundNamesInCode()
{
    std::set<std::string> names;
    const std::regex re("\"([A-Za-z0-9_]+\\.wav)\"");
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "KelP003"))
    {
        const std::string strPath = entry.path().string();
        if (!entry.is_regular_file() || strPath.find("/tests/") != std::string::npos ||
            (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        const std::string strText = ReadAll(entry.path());
        for (std::sregex_iterator it(strText.begin(), strText.end(), re), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// A new library home holding the shipped sounds, as the host copies them.
class CSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = fs::temp_directory_path() / ("kelsound_" + std::to_string(::getpid()));
        fs::remove_all(m_home);
        fs::create_directories(m_home / "LangEnglish");
        for (const auto& entry : fs::directory_iterator(kSource / "LangEnglish"))
            fs::copy_file(entry.path(), m_home / "LangEnglish" / entry.path().filename());
        CPath::SetHome(m_home.c_str());
    }
    void TearDown() override
    {
        CPath::SetHome("");
        fs::remove_all(m_home);
    }

    fs::path m_home;
};

} // namespace

TEST_F(CSoundTest, EveryNameTheDeskUsesIsShippedAndResolvesToTheLanguageFolder)
{
    const std::set<std::string> names = SoundNamesInCode();
    ASSERT_GE(names.size(), 20u);
    ASSERT_TRUE(names.count("Multiple.wav"));
    for (const std::string& strName : names)
    {
        SCOPED_TRACE(strName);
        const std::string strExpected = (m_home / "LangEnglish" / strName).string();
        EXPECT_EQ(CPath::GetSoundPath(strName.c_str()), strExpected);
        // As the desk writes it: ".\Lang" + the active language + "\".
        EXPECT_EQ(CPath::GetSoundPath((".\\LangEnglish\\" + strName).c_str()), strExpected);
        EXPECT_EQ(CPath::GetSoundPath((".\\LANGENGLISH\\" + strName).c_str()), strExpected);

        const std::string strWav = ReadAll(kSource / "LangEnglish" / strName);
        ASSERT_GE(strWav.size(), 44u) << "not shipped";
        EXPECT_EQ(strWav.substr(0, 4), "RIFF");
        EXPECT_EQ(strWav.substr(8, 8), "WAVEfmt ");
        EXPECT_LE(strWav.size(), 16u * 1024);
    }
    EXPECT_EQ(CPath::GetSoundPath(""), "");
    EXPECT_EQ(CPath::GetSoundPath(".."), "");
}

TEST_F(CSoundTest, ThePlayerIsHandedTheResolvedFile)
{
    // A player that notes the file it was asked to play.
    const fs::path log = m_home / "played.log";
    const fs::path player = m_home / "player.sh";
    std::ofstream(player) << "#!/bin/sh\necho \"$1\" >> '" << log.string() << "'\n";
    fs::permissions(player, fs::perms::owner_all);
    qputenv("KEL_SOUND_PLAYER", QByteArray(player.c_str()));

    PlaySound(".\\LangEnglish\\NoSuchSound.wav"); // a missing file starts no player
    PlaySound(".\\LangEnglish\\Multiple.wav");
    EXPECT_TRUE(PumpMessagesUntil([&] { return ReadAll(log).find('\n') != std::string::npos; },
                                  CTestWindow::kDefaultWaitMs));
    qunsetenv("KEL_SOUND_PLAYER");
    EXPECT_EQ(ReadAll(log), (m_home / "LangEnglish" / "Multiple.wav").string() + "\n");
}
