// The code page map editor, one scripted run per case: loading and saving
// maps, the from code typed, the refusals of Add, the cyclic question,
// Escape while a map is open, files that are damaged or cannot be written.
#include "224Component.h"
#include "CodePageMapDlg.h"
#include "Kel224Ids.h"

#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"
#include "win/FileDialog.h"
#include "win/Profile.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

// Declared by hand, and must match the definition in Entry.cpp: with C linkage the linker does not
// compare parameter types.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace fs = std::filesystem;

namespace
{

TEST(C224ComponentTest, TheTwoComponentsAndTheirMenuPlaces)
{
    // The rows follow the switch in GetMenuComponent: index 0 gives 224, the code page map editor,
    // and index 1 gives 1224, the string conversions. Reordering the cases there would break this
    // check.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "224",
                     .nEntryIndex = 0,
                     .nBuildMask = 2,
                     .vecAliases = {{"System", "Utilities", "Code page convert", 30}},
                     .nRights = 0,
                     .nFlags = 2},
                    {.pszNumber = "1224",
                     .nEntryIndex = 1,
                     .nBuildMask = 2,
                     .vecAliases = {{"System", "Utilities", "String conversion", 35}},
                     .nRights = 0,
                     .nFlags = 2}},
                   2);
}

class CCodePageMapTest : public ::testing::Test
{
protected:
    // Gives the test a directory of its own and a path in it. The file itself does not exist until
    // Write or a Save makes it. mkdtemp replaces the X's in place, so it needs a writable string.
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    CCodePageMapTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        std::string strTemplate = (fs::temp_directory_path() / "kelmap_XXXXXX").string();
        EXPECT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_strDir = strTemplate;
        m_strPath = m_strDir + "/test.map";
    }
    ~CCodePageMapTest() override { fs::remove_all(m_strDir); }

    // A disabled button fails the test, so each click also checks that the editor has enabled the
    // command in its present state. A failed ASSERT leaves this helper only; the calling test goes
    // on.
    static void Click(CQorDlg& dlg, int nID)
    {
        auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
        ASSERT_NE(pButton, nullptr) << nID;
        ASSERT_TRUE(pButton->IsWindowEnabled()) << nID;
        pButton->Click();
    }

    // Must be called before the click that brings up the chooser. The handler runs later, so it
    // keeps its own copy of the path.
    void ChooseFile(UINT nChooser, const std::string& strPath)
    {
        m_user.OnModal(nChooser, [strPath](CWnd* pWnd) -> INT_PTR {
            static_cast<CFileDialog*>(pWnd)->SetPathName(strPath.c_str());
            return IDOK;
        });
    }

    // Binary mode keeps line ends and bytes above 127 as given. The stream is a temporary that
    // closes at the end of the statement, so the file is complete when this returns.
    void Write(const std::string& strText) const { std::ofstream(m_strPath, std::ios::binary) << strText; }
    [[nodiscard]] std::string Text() const
    {
        std::ifstream in(m_strPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The editor opened on the test's map file.
    void Open(CCodePageMapDlg& dlg)
    {
        // Whether the map then opened is not checked here, because one case expects the editor to
        // refuse the file.
        ASSERT_TRUE(dlg.Create());
        ChooseFile(CFileDialog::IDD_FILE_OPEN, m_strPath);
        Click(dlg, IDC_MAP_OPEN);
    }
    // The editor on a new map file.
    void New(CCodePageMapDlg& dlg, const char* pszDescription)
    {
        // The chosen path is not written yet. The refusals case relies on this when it cancels a
        // new map and finds no file.
        ASSERT_TRUE(dlg.Create());
        ChooseFile(CFileDialog::IDD_FILE_SAVE, m_strPath);
        Click(dlg, IDC_MAP_NEW);
        ASSERT_TRUE(dlg.IsMapOpen());
        dlg.SetDlgItemText(IDC_MAP_DESCRIPTION, pszDescription);
    }

    // The to character is given as UTF-8, so "\xC3\xA9" is the one character with code 233.
    static void Add(CCodePageMapDlg& dlg, const char* pszFromCode, const char* pszTo)
    {
        dlg.SetDlgItemText(IDC_MAP_FROM_CODE, pszFromCode);
        dlg.SetDlgItemText(IDC_MAP_TO_CHAR, pszTo);
        Click(dlg, IDC_MAP_ADD);
    }

    static std::vector<std::string> Lines(CCodePageMapDlg& dlg)
    {
        auto* pList = GetDlgItemAs<CListBox>(&dlg, IDC_MAP_LIST);
        std::vector<std::string> vec;
        for (int i = 0; i < pList->GetCount(); ++i)
        {
            CText str;
            pList->GetText(i, str);
            vec.push_back(str.str());
        }
        return vec;
    }

    static int Selected(CCodePageMapDlg& dlg) { return GetDlgItemAs<CListBox>(&dlg, IDC_MAP_LIST)->GetCurSel(); }

    std::string m_strDir;
    std::string m_strPath;
    CScriptedUser m_user;
    // The dialogs get a pointer to this. They are locals of the test bodies, so they are gone
    // before the fixture is.
    CPermission m_permission;
};

TEST_F(CCodePageMapTest, AFullMapLoadsAndSavesBackUnchangedBesideOtherSections)
{
    std::string strText = "[NAME]\r\nDESCRIPTION=Every character one on\r\n[MAP]\r\n";
    // 255 maps back to 32, which closes the 224 codes into one ring. Every code is mapped to by
    // another, so Save has no reason to ask its cyclic question, and the message count below stays
    // 0.
    for (int c = 32; c <= 255; ++c)
        strText += std::to_string(c) + "=" + std::to_string(c == 255 ? 32 : c + 1) + "\r\n";
    strText += "[OTHER]\r\nKEPT=yes\r\n";
    Write(strText);
    CCodePageMapDlg dlg(nullptr, &m_permission);
    Open(dlg);
    ASSERT_TRUE(dlg.IsMapOpen());
    const std::vector<std::string> vecLines = Lines(dlg);
    ASSERT_EQ(vecLines.size(), 224u);
    // The lines are in file order, so a code's index is the code less 32: 65 is at 33. A loaded
    // code shows as the file has it, 65, while a typed one shows padded, 065.
    EXPECT_EQ(vecLines[65 - 32], "A (65) = B (66)");
    EXPECT_EQ(vecLines[0xE9 - 32], "\xC3\xA9 (233) = \xC3\xAA (234)");
    // Code 128 is the euro sign in Windows code page 1252. 129 has no character there and shows as
    // U+0081.
    EXPECT_EQ(vecLines[0x80 - 32], "\xE2\x82\xAC (128) = \xC2\x81 (129)");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_DESCRIPTION), CText("Every character one on"));
    // The list, the source text and the grid in a font half as large again.
    const int nFont = GetDlgItemAs<CEdit>(&dlg, IDC_MAP_DESCRIPTION)->GetFontPixelSize();
    // Whole number arithmetic rounds down: a font of 13 pixels would give 19.
    for (int nID : {IDC_MAP_LIST, IDC_MAP_SOURCE, IDC_MAP_GRID})
        EXPECT_EQ(GetDlgItemAs<CCtrlWnd>(&dlg, nID)->GetFontPixelSize(), nFont * 3 / 2) << nID;
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "code-page-map").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    Click(dlg, IDC_MAP_SAVE);
    EXPECT_FALSE(dlg.IsMapOpen());
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    // Compared byte for byte: the order, the plain unpadded codes, the line ends and the foreign
    // OTHER section must all survive the save.
    EXPECT_EQ(Text(), strText);
    dlg.DestroyWindow();
}

TEST_F(CCodePageMapTest, AFileWithoutADescriptionIsNotOpened)
{
    // A missing DESCRIPTION and an empty one have to be refused alike, even though the mapping
    // itself is valid.
    for (const char* pszText : {"[MAP]\r\n65=66\r\n", "[NAME]\r\nDESCRIPTION=\r\n[MAP]\r\n65=66\r\n"})
    {
        Write(pszText);
        m_user.ExpectMessageBox(
            "Map file does not have a Description entry in the NAME section.\nThe file cannot be opened.", IDOK,
            "Incorrect Format", MB_OK);
        CCodePageMapDlg dlg(nullptr, &m_permission);
        Open(dlg);
        EXPECT_FALSE(dlg.IsMapOpen());
        EXPECT_TRUE(Lines(dlg).empty());
        EXPECT_TRUE(dlg.GetDlgItem(IDC_MAP_OPEN)->IsWindowEnabled());
        dlg.DestroyWindow();
    }
}

TEST_F(CCodePageMapTest, TheFromCodeAsTypedAndTheRefusalsOfAdd)
{
    CCodePageMapDlg dlg(nullptr, &m_permission);
    New(dlg, "Refusals");
    // 65 cannot begin a longer code, as 650 is already past 255, and it is padded at once.
    dlg.SetDlgItemText(IDC_MAP_FROM_CODE, "65");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CODE), CText("065"));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CHAR), CText("A"));
    // 25 is below 32 as it stands but may still grow to 250 to 255, so it is left as typed and
    // shows no character.
    dlg.SetDlgItemText(IDC_MAP_FROM_CODE, "25");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CODE), CText("25"));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CHAR), CText());

    // A character picked from a source file of the code page.
    const std::string strSource = m_strDir + "/source.txt";
    std::ofstream(strSource, std::ios::binary) << "x\xE9y\x80";
    ChooseFile(CFileDialog::IDD_FILE_OPEN, strSource);
    Click(dlg, IDC_MAP_OPEN_SOURCE);
    auto* pSource = GetDlgItemAs<CEdit>(&dlg, IDC_MAP_SOURCE);
    EXPECT_EQ(pSource->GetWindowTextString(), "x\xC3\xA9y\xE2\x82\xAC");
    // The selection counts characters, not bytes. The text is four characters in seven UTF-8
    // bytes; positions 1 to 2 are the accented e and 3 to 4 the euro sign. Taken as bytes, 3 to 4
    // would be the y.
    pSource->SetSel(1, 2);
    Click(dlg, IDC_MAP_COPY_SELECTION);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CODE), CText("233"));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CHAR), CText("\xC3\xA9"));
    pSource->SetSel(3, 4);
    Click(dlg, IDC_MAP_COPY_SELECTION);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CODE), CText("128"));
    dlg.SetDlgItemText(IDC_MAP_FROM_CODE, "");

    // Outside 32 to 255: the range check's message, nothing added.
    for (const char* pszCode : {"031", "256"})
    {
        // Only the answer is scripted, not the wording; the count after the loop shows that each
        // code brought up one message. 031 and 256 are the nearest values outside the range.
        m_user.AnswerMessageBox(IDOK);
        Add(dlg, pszCode, "B");
        EXPECT_TRUE(Lines(dlg).empty()) << pszCode;
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);

    m_user.ExpectMessageBox("A character does not need to be mapped to itself", IDOK, "Incorrect mapping",
                            MB_OK | MB_ICONINFORMATION);
    Add(dlg, "065", "A");
    EXPECT_TRUE(Lines(dlg).empty());

    Add(dlg, "065", "B");
    Add(dlg, "067", "D");
    EXPECT_EQ(Lines(dlg), (std::vector<std::string>{"A (065) = B (066)", "C (067) = D (068)"}));
    // A successful Add empties the from code, ready for the next mapping.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MAP_FROM_CODE), CText());
    m_user.ExpectMessageBox(
        "The mapping already exists in the map file or in the list of new mappings.\nRemove the existing mapping first.",
        IDOK, "Mapping already exists", MB_OK | MB_ICONEXCLAMATION);
    // The to character differs from that of the existing line, so the refusal rests on the from
    // code alone.
    Add(dlg, "065", "C");
    EXPECT_EQ(Lines(dlg).size(), 2u);
    // The refused Add selects the line that is in the way, so that Remove would act on it.
    EXPECT_EQ(Selected(dlg), 0);

    // Escape is refused while a map is open; Cancel map closes it unsaved.
    const size_t nBeeps = m_user.Beeps().size();
    dlg.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(m_user.Beeps().size(), nBeeps + 1);
    EXPECT_TRUE(dlg.IsMapOpen());
    Click(dlg, IDC_MAP_CANCEL);
    EXPECT_FALSE(dlg.IsMapOpen());
    EXPECT_FALSE(fs::exists(m_strPath));
    // With no map open the same message closes the dialog: no further beep, and the result is
    // IDCANCEL.
    dlg.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(m_user.Beeps().size(), nBeeps + 1);
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    dlg.DestroyWindow();
}

TEST_F(CCodePageMapTest, SavingAsksTheCyclicQuestionOnlyForALineNothingMapsTo)
{
    const std::string strQuestion =
        "To ensure data integrity, the mappings should be cyclic.\nThe currently selected entry in the list does "
        "not have a mapping to its 'from' character.\nDo you wish to continue to save?";
    {
        CCodePageMapDlg dlg(nullptr, &m_permission);
        New(dlg, "One way");
        // 65 maps to 66 and nothing maps to 65, so the line is not cyclic. The answer No must
        // leave the editor open and the disk untouched; Yes saves the same list.
        Add(dlg, "065", "B");
        m_user.ExpectMessageBox(strQuestion, IDNO, "Warning", MB_YESNO | MB_ICONEXCLAMATION);
        Click(dlg, IDC_MAP_SAVE);
        EXPECT_TRUE(dlg.IsMapOpen());
        EXPECT_FALSE(fs::exists(m_strPath));
        m_user.ExpectMessageBox(strQuestion, IDYES, "Warning", MB_YESNO | MB_ICONEXCLAMATION);
        Click(dlg, IDC_MAP_SAVE);
        EXPECT_FALSE(dlg.IsMapOpen());
        // The code was typed as 065 and is written as 65, the plain decimal.
        EXPECT_EQ(Text(), "[NAME]\r\nDESCRIPTION=One way\r\n[MAP]\r\n65=66\r\n");
        dlg.DestroyWindow();
    }
    {
        CCodePageMapDlg dlg(nullptr, &m_permission);
        New(dlg, "Swap");
        // 65 to 66 and 66 to 65: each from code is also a to code, so no question is scripted.
        Add(dlg, "065", "B");
        Add(dlg, "066", "A");
        Click(dlg, IDC_MAP_SAVE);
        EXPECT_EQ(profile::ReadSection(m_strPath, "MAP"), (profile::KeyValues{{"65", "66"}, {"66", "65"}}));
        dlg.DestroyWindow();
    }
    {
        CCodePageMapDlg dlg(nullptr, &m_permission);
        New(dlg, "Rotate");
        Add(dlg, "065", "C");
        Add(dlg, "066", "C");
        Add(dlg, "067", "A");
        GetDlgItemAs<CListBox>(&dlg, IDC_MAP_LIST)->SetCurSel(1);
        Click(dlg, IDC_MAP_REMOVE);
        // The selection keeps its index and so passes to the line that moved up, 67.
        EXPECT_EQ(Selected(dlg), 1);
        Click(dlg, IDC_MAP_SAVE);
        EXPECT_EQ(profile::ReadSection(m_strPath, "MAP"), (profile::KeyValues{{"65", "67"}, {"67", "65"}}));
        dlg.DestroyWindow();
    }
    // Both questions belong to the first block; the swap and the rotation asked none.
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);

    // An empty list writes the description and an empty MAP section.
    CCodePageMapDlg dlg(nullptr, &m_permission);
    Open(dlg);
    dlg.SetDlgItemText(IDC_MAP_DESCRIPTION, "Nothing mapped");
    GetDlgItemAs<CListBox>(&dlg, IDC_MAP_LIST)->SetCurSel(1);
    for (int i = 0; i < 2; ++i)
        Click(dlg, IDC_MAP_REMOVE);
    EXPECT_TRUE(Lines(dlg).empty());
    Click(dlg, IDC_MAP_SAVE);
    EXPECT_EQ(Text(), "[NAME]\r\nDESCRIPTION=Nothing mapped\r\n[MAP]\r\n");
    dlg.DestroyWindow();
}

TEST_F(CCodePageMapTest, AMapThatCannotBeWrittenKeepsTheEditorOpenWithItsList)
{
    // The read only mode set next is what makes the save fail. It does not hold back root, so the
    // case needs an ordinary user.
    Write("[NAME]\r\nDESCRIPTION=Read only\r\n[MAP]\r\n65=66\r\n66=65\r\n");
    ::chmod(m_strPath.c_str(), 0444);
    CCodePageMapDlg dlg(nullptr, &m_permission);
    Open(dlg);
    // 67 to 233 and 233 to 67 form a pair, so Save passes the cyclic check and gets as far as the
    // write.
    Add(dlg, "067", "\xC3\xA9");
    Add(dlg, "233", "C");
    m_user.ExpectMessageBox("The map file could not be written. Your changes are still in the list.\n" + m_strPath,
                            IDOK, "Save", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_MAP_SAVE);
    EXPECT_TRUE(dlg.IsMapOpen());
    // Two loaded lines and two added ones: the failed write has lost nothing, and the second click
    // below saves them without retyping.
    EXPECT_EQ(Lines(dlg).size(), 4u);
    ::chmod(m_strPath.c_str(), 0644);
    Click(dlg, IDC_MAP_SAVE);
    EXPECT_FALSE(dlg.IsMapOpen());
    EXPECT_EQ(profile::ReadSection(m_strPath, "MAP"),
              (profile::KeyValues{{"65", "66"}, {"66", "65"}, {"67", "233"}, {"233", "67"}}));
    dlg.DestroyWindow();
}

TEST_F(CCodePageMapTest, DamagedAndRandomFilesLoadOnlyWhatIsValid)
{
    // Two lines are valid: the first 65 and the 70 with blanks around its key and value. The
    // others fail on a code out of range (31, 256, 300), a text that is not a plain decimal (x,
    // empty, -68, 7a) or a from code used before (the second 65).
    Write("[NAME]\r\nDESCRIPTION=Damaged\r\n[MAP]\r\n65=66\r\n31=65\r\n256=65\r\n66=300\r\nx=65\r\n67=\r\n"
          "-68=65\r\n69=7a\r\n65=67\r\n 70 = 71 \r\n");
    {
        CCodePageMapDlg dlg(nullptr, &m_permission);
        Open(dlg);
        EXPECT_EQ(Lines(dlg), (std::vector<std::string>{"A (65) = B (66)", "F (70) = G (71)"}));
        dlg.DestroyWindow();
    }
    // Random bytes after the header: whatever is read is a valid mapping.
    std::mt19937 random(7);
    for (int nRun = 0; nRun < 50; ++nRun)
    {
        std::string strText = "[NAME]\r\nDESCRIPTION=Random\r\n[MAP]\r\n";
        const size_t nLength = random() % 2000;
        for (size_t i = 0; i < nLength; ++i)
            strText += static_cast<char>(random() % 256);
        Write(strText);
        // Called without a dialog, so the reading is tested by itself. Lengths run from 0 to 1999
        // bytes, so an empty section can come up as well.
        for (const CCodePageMapDlg::SMapping& m : CCodePageMapDlg::ReadMappings(m_strPath))
        {
            // The codes are unsigned chars and cannot exceed 255, so the lower bound is what needs
            // testing.
            EXPECT_GE(m.cFrom, 32);
            EXPECT_GE(m.cTo, 32);
            // The text must still give the code it was read as; stoi throws if it does not start
            // with a number.
            EXPECT_EQ(std::stoi(m.strFrom), m.cFrom);
            EXPECT_EQ(std::stoi(m.strTo), m.cTo);
        }
    }
}

TEST_F(CCodePageMapTest, OpenedFromItsMenuEntrySavedAndDeleted)
{
    CTestLibrary library;
    CMenuEntryRunner runner(KEL224_MODULE_DIR, "Kel224", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    // The handler runs inside the Run call below, while this function's locals still exist, so it
    // can capture them by reference.
    m_user.OnModal(IDD_CODE_PAGE_MAP, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CCodePageMapDlg*>(pWnd);
        ChooseFile(CFileDialog::IDD_FILE_SAVE, m_strPath);
        Click(dlg, IDC_MAP_NEW);
        dlg.SetDlgItemText(IDC_MAP_DESCRIPTION, "Menu");
        // The to character picked from the grid.
        dlg.SetDlgItemText(IDC_MAP_FROM_CODE, "065");
        auto* pGrid = GetDlgItemAs<CListBox>(&dlg, IDC_MAP_GRID);
        EXPECT_EQ(pGrid->GetCount(), 224);
        // The grid holds codes 32 to 255 in order, so index 34 is 66, the B.
        pGrid->SetCurSel(66 - 32);
        Click(dlg, IDC_MAP_COPY_CHAR);
        Click(dlg, IDC_MAP_ADD);
        // Closes the pair with 65, so Save asks nothing.
        Add(dlg, "066", "A");
        Click(dlg, IDC_MAP_SAVE);
        EXPECT_EQ(profile::ReadSection(m_strPath, "MAP"), (profile::KeyValues{{"65", "66"}, {"66", "65"}}));
        // Save has closed the map, so it is opened again: Delete works on the map that is open.
        ChooseFile(CFileDialog::IDD_FILE_OPEN, m_strPath);
        Click(dlg, IDC_MAP_OPEN);
        m_user.ExpectMessageBox("Are you sure you want to delete the currently opened map file?", IDYES, "Delete",
                                MB_YESNO | MB_ICONQUESTION);
        Click(dlg, IDC_MAP_DELETE);
        EXPECT_FALSE(fs::exists(m_strPath));
        EXPECT_FALSE(dlg.IsMapOpen());
        // Ends the modal dialog, and with it the menu command that Run waits for.
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("System", "Utilities", "Code page convert"));
}

} // namespace
