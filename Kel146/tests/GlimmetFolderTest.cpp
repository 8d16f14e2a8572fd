// The picture folders: the folder table's codes, counts and family trees;
// the dialog's limits on adding and deleting, marking used folders, moving
// along the folder list, Clear all; the thumbnails of each folder's
// pictures; the dialog on screen and opened through its menu entry.
#include "146Component.h"
#include "GlimmetFolderDlg.h"
#include "Kel146Ids.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Controls.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

// Declared by hand, with C linkage so the name matches the module's export. The caller takes over
// the component answered: the last test puts it straight into a unique_ptr.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{
namespace fs = std::filesystem;

// The expected tree values below are built with the table's own separator, so they follow it
// should it change.
const char kSep = CLGlimmet::kTreeSeparator;

// GoogleTest makes a new fixture for each test, so each starts with its own library, scripted user
// and permission. The helpers open table objects of their own instead of using the dialog's, and
// so check what was really stored rather than what the dialog holds in memory.
class CGlimmetTest : public ::testing::Test
{
protected:
    // With full rights given, a disabled button in these tests comes from the state of the folder,
    // not from a missing permission.
    CGlimmetTest() { m_permission.SetRights(CPermission::RightAll); }

    // A missing control is reported with its id. The ASSERT leaves only this helper, so the
    // calling test runs on after the failure.
    static void Click(CQorDlg& dlg, int nID)
    {
        auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
        ASSERT_NE(pButton, nullptr) << nID;
        pButton->Click();
    }
    // Answers false for a control that does not exist as well as for a disabled one.
    static bool IsEnabled(CQorDlg& dlg, int nID)
    {
        CWnd* p = dlg.GetDlgItem(nID);
        return p && p->IsWindowEnabled();
    }

    // The root folder as the dialog makes it.
    static void MakeRoot()
    {
        // Only CAPTION is filled, so CODE and PARENT stay blank. The blank code is what the other
        // helpers and tests use to name the root, and a folder with a blank PARENT lies directly
        // under it.
        CLGlimmet table;
        ASSERT_TRUE(table.Use(1, 1));
        CLogFileScope log(table, "Blank record");
        ASSERT_TRUE(table.AppendBlank());
        table.Replace("CAPTION", "<Everything>");
        table.ReplaceRecord();
    }

    // Adds a folder under parent (a code; "" the root); answers its code.
    static std::string AddFolder(const char* pszCaption, const std::string& strParent, const char* pszPicture = "",
                                 const char* pszTopic = "", bool bUsed = false)
    {
        // EXPECT instead of ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function answers a string. The seed "0" gives codes such as 00000001, counted up in
        // the order of adding.
        CLGlimmet table;
        EXPECT_TRUE(table.Use(1, 1));
        EXPECT_TRUE(table.AddItem(pszCaption, "0"));
        // Read straight after AddItem, while the table still stands on the new record. The same
        // code becomes the title of the log bracket, which lets LoggedChanges count the writes of
        // one folder.
        const std::string strCode = table.GetString("CODE").str();
        CLogFileScope log(table, strCode.c_str());
        // AddItem takes only the caption and the seed, so the folder's place in the tree and its
        // other fields are written in this second step.
        table.Replace("PARENT", strParent.c_str());
        table.Replace("PICTURE", pszPicture);
        table.Replace("TOPICCODE", pszTopic);
        table.Replace("USED", bUsed);
        table.ReplaceRecord();
        return strCode;
    }

    // The defaulted comparison goes field by field, so a test can compare the whole table with one
    // EXPECT_EQ and notice a change in a field it did not mean to touch.
    struct SFolder
    {
        std::string strCode, strCaption, strPicture, strTopic, strParent;
        bool bUsed;
        bool operator==(const SFolder&) const = default;
    };
    static std::vector<SFolder> Folders()
    {
        // Read through the code order. Tests rely on the root with its blank code coming first and
        // on the folders of seed "0" following in the order they were added, for example when they
        // look at vec[1] or back().
        CGlimmetCode table;
        EXPECT_TRUE(table.Use(0, 1));
        std::vector<SFolder> vec;
        for (int b = table.GoTop(); b; b = table.Skip(1))
            vec.push_back({table.GetString("CODE").str(), table.GetString("CAPTION").str(),
                           table.GetString("PICTURE").str(), table.GetString("TOPICCODE").str(),
                           table.GetString("PARENT").str(), table.GetBool("USED")});
        return vec;
    }
    static bool IsUsed(const std::string& strCode)
    {
        for (const SFolder& f : Folders())
            if (f.strCode == strCode)
                return f.bUsed;
        // An unknown code is a failure of its own. Without this, a mistyped code would quietly
        // satisfy a test that expects false.
        ADD_FAILURE() << "no folder " << strCode;
        return false;
    }
    // Change-log brackets opened with this title.
    static int LoggedChanges(const std::string& strTitle)
    {
        // Counts the records of type "O" whose DATA equals the title. AddFolder has already logged
        // under the folder's code, so tests compare the count before and after an action instead
        // of expecting a fixed number. A log that cannot be opened counts as 0.
        CDBViewOuter log(CChangeLog::Definition());
        if (!log.Use(0, 1))
            return 0;
        int n = 0;
        for (int b = log.GoTop(); b; b = log.Skip(1))
            if (log.GetString("TYPE").str() == "O" && log.GetString("DATA").str() == strTitle)
                ++n;
        return n;
    }

    // Moves the open dialog to the folder of this code through its list.
    static void Show(CGlimmetFolderDlg& dlg, const std::string& strCode)
    {
        // GoTo wants a record number, so the code is looked up first in a separate table object.
        // The code field is compared at the end because the checks that follow in a test mean
        // nothing if the dialog stands on another folder.
        CGlimmetCode codes;
        ASSERT_TRUE(codes.Use(0, 1));
        ASSERT_TRUE(codes.Seek(codes.Key(strCode.c_str()).c_str())) << strCode;
        ASSERT_TRUE(dlg.GoTo(codes.RecNo()));
        ASSERT_EQ(dlg.GetDlgItemText(IDC_GF_CODE).str(), strCode);
    }

    // A picture of one colour in the library's picture folder.
    void WritePicture(const char* pszName, const char* pszFormat)
    {
        // The same folder the dialog reads its thumbnails from. It is created on the first
        // picture, and create_directories accepts that it exists on later ones.
        const fs::path folder = fs::path(m_library.GetHome()) / "Glimmet" / "Image";
        fs::create_directories(folder);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        // The format is passed explicitly, so Qt does not derive it from the file's extension.
        ASSERT_TRUE(image.save(QString::fromStdString((folder / pszName).string()), pszFormat)) << pszName;
    }

    // Declared before the other members, so the library is set up first and taken down last.
    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
};

// ---- The folder table ------------------------------------------------------------------

TEST_F(CGlimmetTest, CodesFollowTheSeedAndTheTreeIsComputed)
{
    MakeRoot();
    CLGlimmet table;
    ASSERT_TRUE(table.Use(1, 1));
    ASSERT_TRUE(table.AddItem("Animals", "A"));
    // Numbers count up separately for each seed: two folders of seed "A" get 1 and 2, and the
    // first of seed "0" below starts at 1 again instead of taking 3.
    EXPECT_EQ(table.GetString("CODE").str(), "A0000001");
    ASSERT_TRUE(table.AddItem("Plants", "A"));
    EXPECT_EQ(table.GetString("CODE").str(), "A0000002");
    ASSERT_TRUE(table.AddItem("Rocks", "0"));
    EXPECT_EQ(table.GetString("CODE").str(), "00000001");
    // A caption of blanks only and an empty seed are both refused, and neither may add a record:
    // the root's child count of 3 below would show it.
    EXPECT_FALSE(table.AddItem("   ", "0"));
    EXPECT_FALSE(table.AddItem("Blank seed", ""));

    const std::string strDogs = AddFolder("Dogs", "A0000001", "DOG.PNG");
    const std::string strPups = AddFolder("Puppies", strDogs, "PUP.BMP");
    {
        CLogFileScope log(table, "pictures");
        CGlimmetCode codes;
        ASSERT_TRUE(codes.Use(1, 1));
        ASSERT_TRUE(codes.Seek(codes.Key("A0000001").c_str()));
        codes.Replace("PICTURE", "ANIMALS.JPG");
        codes.ReplaceRecord();
    }
    CGlimmetCode codes;
    ASSERT_TRUE(codes.Use(0, 1));
    struct SCase
    {
        std::string strCode;
        long nChildren, nAbove;
        std::string strTree, strPictures;
    };
    // CHILD_COUNT takes direct children only: the root has 3 (Animals, Plants, Rocks) although
    // five folders lie below it. One separator always ends the caption tree, even with no picture;
    // further ones stand between picture names. The names run from the folder upwards and skip
    // levels without a picture, so Puppies gives PUP.BMP, DOG.PNG, ANIMALS.JPG and nothing for the
    // root.
    const SCase aCases[] = {
        {"", 3, 0, "<Everything>", std::string(1, kSep)},
        {"A0000001", 1, 1, "<Everything> > Animals", kSep + std::string("ANIMALS.JPG")},
        {strDogs, 1, 2, "<Everything> > Animals > Dogs", kSep + std::string("DOG.PNG") + kSep + "ANIMALS.JPG"},
        {strPups, 0, 3, "<Everything> > Animals > Dogs > Puppies",
         kSep + std::string("PUP.BMP") + kSep + "DOG.PNG" + kSep + "ANIMALS.JPG"},
    };
    for (const SCase& c : aCases)
    {
        ASSERT_TRUE(codes.Seek(codes.Key(c.strCode.c_str()).c_str())) << c.strCode;
        EXPECT_EQ(codes.GetLong("CHILD_COUNT"), c.nChildren) << c.strCode;
        EXPECT_EQ(codes.GetLong("PARENT_COUNT"), c.nAbove) << c.strCode;
        EXPECT_EQ(codes.GetString("CAPTION_FAMILY_TREE").str(), c.strTree);
        EXPECT_EQ(codes.GetString("CAPTION_FAMILY_TREE_PLUS_PICTURE_FAMILY_TREE").str(), c.strTree + c.strPictures);
    }

    // The table's own delete leaves the root and folders holding folders.
    ASSERT_TRUE(codes.Use(1, 1));
    for (const std::string& strKept : {std::string(), strDogs})
    {
        ASSERT_TRUE(codes.Seek(codes.Key(strKept.c_str()).c_str()));
        EXPECT_FALSE(codes.Delete()) << strKept;
    }
    // Puppies holds no folders, so here the same call goes through.
    ASSERT_TRUE(codes.Seek(codes.Key(strPups.c_str()).c_str()));
    CLogFileScope log(codes, strPups.c_str());
    EXPECT_TRUE(codes.Delete());
}

// ---- The dialog --------------------------------------------------------------------------

TEST_F(CGlimmetTest, OpeningOnAnEmptyTableMakesTheRootWhichOnlyTakesAdds)
{
    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    // Compares whole records, which shows that the new root has a blank code, no parent, no
    // picture and no topic, and is not marked used.
    EXPECT_EQ(Folders(), (std::vector<SFolder>{{"", "<Everything>", "", "", "", false}}));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GF_CAPTION), CText("<Everything>"));
    EXPECT_TRUE(IsEnabled(dlg, IDC_FM_ADD));
    EXPECT_FALSE(IsEnabled(dlg, IDC_FM_EDITSAVE));
    EXPECT_FALSE(IsEnabled(dlg, IDC_FM_DELETE));
    dlg.DestroyWindow();

    // Opened again, the root is not made twice.
    CGlimmetFolderDlg again(nullptr, &m_permission, 0);
    // The second dialog opens on the same library, where the root of the first one is already
    // stored.
    ASSERT_TRUE(again.Create());
    EXPECT_EQ(Folders().size(), 1u);
    again.DestroyWindow();
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

TEST_F(CGlimmetTest, AddIsOfferedUnder24FoldersAndAboveTheFifthLevel)
{
    MakeRoot();
    const std::string strFull = AddFolder("Full", "");
    // One short of the limit, so that Add is still offered and the dialog itself can make the 24th
    // child.
    for (int i = 0; i < 23; ++i)
        AddFolder(("Child " + std::to_string(i)).c_str(), strFull);
    std::string strDeep;
    std::vector<std::string> vecLevels;
    // strDeep is still empty for "One", which puts it under the root; each later folder goes under
    // the one before. "One" so has 1 folder above it and "Four" has 4.
    for (const char* psz : {"One", "Two", "Three", "Four"})
        vecLevels.push_back(strDeep = AddFolder(psz, strDeep));

    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    Show(dlg, strFull);
    EXPECT_TRUE(IsEnabled(dlg, IDC_FM_ADD)) << "23 folders";
    // The 24th through the dialog.
    m_user.OnModal(IDD_GLIMMET_ADD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAdd = static_cast<CAddGlimmetFolderDlg*>(pWnd);
        EXPECT_EQ(pAdd->GetDlgItemText(IDC_GF_ADD_INTO), CText("<Everything> > Full"));
        // OK stays disabled until a caption is typed.
        EXPECT_FALSE(pAdd->GetDlgItem(IDOK)->IsWindowEnabled());
        pAdd->SetDlgItemText(IDC_GF_ADD_CAPTION, "  Last  ");
        EXPECT_TRUE(pAdd->GetDlgItem(IDOK)->IsWindowEnabled());
        GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
        return pAdd->GetResult();
    });
    Click(dlg, IDC_FM_ADD);
    // Adding leaves the dialog in edit state on the new folder. The caption shown has lost the
    // blanks typed around it, and the next click on the same Edit/Save button stores the record.
    ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GF_CAPTION), CText("Last"));
    Click(dlg, IDC_FM_EDITSAVE);
    Show(dlg, strFull);
    EXPECT_FALSE(IsEnabled(dlg, IDC_FM_ADD)) << "24 folders";

    // The root counts as the first level, so "Four", with 4 folders above it, is on the fifth and
    // may take no children.
    const bool abAdd[] = {true, true, true, false};
    for (std::size_t i = 0; i < vecLevels.size(); ++i)
    {
        Show(dlg, vecLevels[i]);
        EXPECT_EQ(IsEnabled(dlg, IDC_FM_ADD), abAdd[i]) << i + 1 << " above";
    }
    dlg.DestroyWindow();
}

TEST_F(CGlimmetTest, AFolderHoldingFoldersIsNotDeletedAndGetsNoTopic)
{
    MakeRoot();
    {
        CTopic topics;
        ASSERT_TRUE(topics.Use(1, 1));
        CLogFileScope log(topics, "topic");
        ASSERT_TRUE(topics.AppendBlank());
        // The topic the leaf is given below must exist first, as the dialog looks up what is typed
        // by its code.
        topics.Replace("SUBTYPE", "T");
        topics.Replace("SUBCODE", "BIRDS");
        topics.Replace("SUBNAME", "Birds");
        topics.ReplaceRecord();
    }
    const std::string strParent = AddFolder("Parent", "");
    const std::string strLeaf = AddFolder("Leaf", strParent);
    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    struct SCase
    {
        std::string strCode;
        bool bLeaf;
    };
    for (const SCase& c : {SCase{strParent, false}, SCase{strLeaf, true}})
    {
        Show(dlg, c.strCode);
        EXPECT_EQ(IsEnabled(dlg, IDC_FM_DELETE), c.bLeaf) << c.strCode;
        // One button does both jobs: in browse state it starts editing, and the click at the end
        // of the loop saves.
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(IsEnabled(dlg, IDC_GF_SEARCH), c.bLeaf) << c.strCode;
        EXPECT_EQ(GetDlgItemAs<CEdit>(&dlg, IDC_GF_TOPIC)->IsReadOnly(), !c.bLeaf) << c.strCode;
        // A folder with children loses only the topic. Its caption and its used mark can still be
        // edited.
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&dlg, IDC_GF_CAPTION)->IsReadOnly());
        EXPECT_TRUE(IsEnabled(dlg, IDC_GF_USED));
        // Typed in lower case and stored as the code BIRDS, so the lookup does not depend on case.
        if (c.bLeaf)
            dlg.SetDlgItemText(IDC_GF_TOPIC, "birds");
        Click(dlg, IDC_FM_EDITSAVE);
    }
    dlg.DestroyWindow();
    const std::vector<SFolder> vec = Folders();
    ASSERT_EQ(vec.size(), 3u);
    EXPECT_EQ(vec[1].strTopic, "");
    EXPECT_EQ(vec[2].strTopic, "BIRDS") << "the leaf's topic, found by its code";
}

TEST_F(CGlimmetTest, UsedMarksTheFoldersAboveButNotTheRootAndWritesUsedOnesOnce)
{
    MakeRoot();
    const std::string strTop = AddFolder("Top", "", "", "", true);
    const std::string strMiddle = AddFolder("Middle", strTop);
    const std::string strLeaf = AddFolder("Leaf", strMiddle);
    // Taken before the dialog opens, so the writes made by AddFolder are already in the count and
    // only those of the save are measured.
    const int nTopWrites = LoggedChanges(strTop);
    const int nMiddleWrites = LoggedChanges(strMiddle);

    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    Show(dlg, strLeaf);
    Click(dlg, IDC_FM_EDITSAVE);
    // Only the leaf is ticked by hand. Saving it must carry the mark up to Middle, pass over Top,
    // which has it already, and stop below the root.
    dlg.CheckDlgButton(IDC_GF_USED, 1);
    Click(dlg, IDC_FM_EDITSAVE);
    dlg.DestroyWindow();

    EXPECT_TRUE(IsUsed(strLeaf));
    EXPECT_TRUE(IsUsed(strMiddle));
    EXPECT_TRUE(IsUsed(strTop));
    EXPECT_FALSE(IsUsed(""));
    EXPECT_EQ(LoggedChanges(strTop), nTopWrites) << "an already used folder is written again";
    EXPECT_EQ(LoggedChanges(strMiddle), nMiddleWrites + 1) << "marked once";
}

TEST_F(CGlimmetTest, DeletingAndMovingFollowTheFolderList)
{
    MakeRoot();
    const std::string strA = AddFolder("Alpha", "");
    const std::string strB = AddFolder("Beta", "");
    const std::string strC = AddFolder("Gamma", "");
    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    CGlimmetFolderListDlg* pList = dlg.GetFolderList();
    ASSERT_NE(pList, nullptr);
    // Three folders and the root. Lines are sorted by their full caption path, so the root comes
    // first, its text being the start of the others.
    ASSERT_EQ(pList->GetLineCount(), 4);
    EXPECT_EQ(pList->GetLineText(0), CText("<Everything>"));
    EXPECT_EQ(pList->GetLineText(3), CText("<Everything> > Gamma"));

    // Previous on the first line beeps; Next walks the list in its order.
    Show(dlg, "");
    Click(dlg, IDC_GF_PREVIOUS);
    // Beeps add up over the test: 1 here, 2 after Next on the last line.
    EXPECT_EQ(m_user.Beeps().size(), 1u);
    for (const std::string& strCode : {strA, strB, strC})
    {
        Click(dlg, IDC_GF_NEXT);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_GF_CODE).str(), strCode);
    }
    // At the end of the list Next beeps and leaves the dialog on Gamma.
    Click(dlg, IDC_GF_NEXT);
    EXPECT_EQ(m_user.Beeps().size(), 2u);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GF_CODE).str(), strC);

    // The last line deleted: to the one before. No keeps it.
    m_user.ExpectMessageBox("Are you sure?", IDNO, "Delete", MB_YESNO | MB_ICONQUESTION);
    // The answer No must leave the four lines as they are; the same click with Yes follows.
    Click(dlg, IDC_FM_DELETE);
    EXPECT_EQ(pList->GetLineCount(), 4);
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_FM_DELETE);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GF_CODE).str(), strB);
    EXPECT_EQ(pList->GetLineCount(), 3);
    EXPECT_EQ(pList->GetLineText(pList->GetSelectedLine()), CText("<Everything> > Beta"));
    // A line in the middle: to the one after.
    Show(dlg, strA);
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_FM_DELETE);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GF_CODE).str(), strB);
    dlg.DestroyWindow();
    // The root and Beta are left.
    EXPECT_EQ(Folders().size(), 2u);
}

TEST_F(CGlimmetTest, TheBuildChoosesTheSeedOfNewCodes)
{
    struct SCase
    {
        unsigned nBuild;
        const char* pszCode;
    };
    // The build is compared as a whole value and not tested as a bit: 0x202 contains 0x200 and
    // still gets the seed "0".
    for (const SCase& c : {SCase{0x200, "A0000001"}, SCase{0x20, "00000001"}, SCase{0x202, "00000001"}})
    {
        // A library for each case, so numbering starts again at 1 and the table ends with just the
        // root and the new folder.
        CTestLibrary library;
        CGlimmetFolderDlg dlg(nullptr, &m_permission, c.nBuild);
        ASSERT_TRUE(dlg.Create());
        m_user.OnModal(IDD_GLIMMET_ADD, [](CWnd* pWnd) -> INT_PTR {
            auto* pAdd = static_cast<CQorDlg*>(pWnd);
            pAdd->SetDlgItemText(IDC_GF_ADD_CAPTION, "New");
            GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
            return pAdd->GetResult();
        });
        Click(dlg, IDC_FM_ADD);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_GF_CODE), CText(c.pszCode)) << c.nBuild;
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.DestroyWindow();
        ASSERT_EQ(Folders().size(), 2u);
        // A dialog just opened on an empty table stands on the root, so the folder added lands
        // there.
        EXPECT_EQ(Folders()[1].strParent, "") << "under the root";
    }
}

TEST_F(CGlimmetTest, ClearAllLeavesTheTreeAndTheTopicsAndEmptiesUseAndTopic)
{
    MakeRoot();
    {
        CTopic topics;
        ASSERT_TRUE(topics.Use(1, 1));
        CLogFileScope log(topics, "topic");
        ASSERT_TRUE(topics.AppendBlank());
        topics.Replace("SUBTYPE", "T");
        topics.Replace("SUBCODE", "BIRDS");
        topics.Replace("SUBNAME", "Birds");
        topics.ReplaceRecord();
    }
    const std::string strTop = AddFolder("Top", "", "TOP.PNG", "", true);
    AddFolder("Birds", strTop, "BIRD.PNG", "BIRDS", true);
    AddFolder("Quiet", strTop, "Q.PNG");
    // The expected state is a copy of the table with only the used mark and the topic emptied.
    // Captions, pictures and parents stay in the comparison and must come through unchanged. It is
    // taken before "Held" is added, which is checked separately.
    std::vector<SFolder> vecExpected = Folders();
    for (SFolder& f : vecExpected)
    {
        f.bUsed = false;
        f.strTopic.clear();
    }
    // A folder held at another desk is left as it is.
    const std::string strHeld = AddFolder("Held", strTop, "", "BIRDS", true);
    CGlimmetCode other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key(strHeld.c_str()).c_str()));
    // A second table object plays the other desk. The lock lasts to the end of the test and so
    // covers both clicks on Clear all.
    CRecordLock held(other);
    ASSERT_TRUE(held.IsLocked());

    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    m_user.ExpectMessageBox("This will remove all resources from Glimmet, are you sure?", IDNO,
                            "Remove all resources", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_GF_CLEAR_ALL);
    EXPECT_TRUE(IsUsed(strTop));
    m_user.ExpectMessageBox("This will remove all resources from Glimmet, are you sure?", IDYES);
    Click(dlg, IDC_GF_CLEAR_ALL);
    dlg.DestroyWindow();

    std::vector<SFolder> vecAfter = Folders();
    ASSERT_EQ(vecAfter.size(), vecExpected.size() + 1);
    // "Held" was added last and has the highest code, so it is at the back. Taking it off leaves
    // the records to be compared with the copy.
    EXPECT_TRUE(vecAfter.back().bUsed) << "the held folder";
    EXPECT_EQ(vecAfter.back().strTopic, "BIRDS");
    vecAfter.pop_back();
    EXPECT_EQ(vecAfter, vecExpected);
    CTopic topics;
    ASSERT_TRUE(topics.Use(0, 1));
    // The topic record itself stays; only the references from the folders are emptied.
    EXPECT_EQ(topics.RecCount(), 1);
}

// ---- The thumbnails ------------------------------------------------------------------------

TEST_F(CGlimmetTest, PictureNamesAreCutAtTheSeparator)
{
    struct SCase
    {
        std::string strValue;
        std::vector<std::string> vecNames;
    };
    // A separator with nothing behind it gives no names, not one empty name. The last case returns
    // six names, since the limit of four belongs to the thumbnails and not to this function.
    const SCase aCases[] = {
        {"Tree without pictures", {}},
        {"Tree" + std::string(1, kSep), {}},
        {"Tree" + std::string(1, kSep) + "A.PNG", {"A.PNG"}},
        {"T" + std::string(1, kSep) + "1" + kSep + "2" + kSep + "3" + kSep + "4" + kSep + "5" + kSep + "6",
         {"1", "2", "3", "4", "5", "6"}},
    };
    for (const SCase& c : aCases)
    {
        std::vector<std::string> vec;
        for (const CText& s : CGlimmetFolderDlg::PictureNames(CText(c.strValue.c_str())))
            vec.push_back(s.str());
        EXPECT_EQ(vec, c.vecNames) << c.strValue;
    }
}

TEST_F(CGlimmetTest, ThumbnailsShowTheFirstFourPicturesAndFrameTheMissing)
{
    // One picture for each of three formats and one more PNG. MISSING.PNG, used further down, is
    // never written.
    WritePicture("ONE.BMP", "BMP");
    WritePicture("TWO.JPG", "JPEG");
    WritePicture("FOUR.PNG", "PNG");
    WritePicture("FIVE.PNG", "PNG");
    // Five levels, nearest picture first: FIVE, FOUR, MISSING, TWO, ONE.
    MakeRoot();
    {
        CLGlimmet root;
        ASSERT_TRUE(root.Use(1, 1));
        // The root is the only record so far, so the first one is the right one.
        ASSERT_TRUE(root.GoTop());
        CLogFileScope log(root, "");
        root.Replace("PICTURE", "ONE.BMP");
        root.ReplaceRecord();
    }
    const std::string str2 = AddFolder("Two", "", "TWO.JPG");
    const std::string str3 = AddFolder("Three", str2, "MISSING.PNG");
    const std::string str4 = AddFolder("Four", str3, "FOUR.PNG");
    const std::string str5 = AddFolder("Five", str4, "FIVE.PNG");
    const std::string strOut = AddFolder("Outside", "", "..");
    const std::string strBare = AddFolder("Bare", "");

    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    Show(dlg, str5);
    // By distance the slots hold FIVE, FOUR, MISSING and TWO; ONE would be the fifth and gets no
    // slot. The missing picture keeps its slot, framed and visible but not loaded, and the next
    // ones do not move up.
    const bool abLoaded[] = {true, true, false, true};
    for (int k = 0; k < CGlimmetFolderDlg::kThumbnails; ++k)
    {
        EXPECT_TRUE(dlg.IsThumbnailShown(k)) << k;
        EXPECT_TRUE(dlg.GetThumbnail(k).IsFramed()) << k;
        EXPECT_TRUE(dlg.GetThumbnail(k).IsVisible()) << k;
        EXPECT_EQ(dlg.GetThumbnail(k).IsLoaded(), abLoaded[k]) << k;
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 0u) << "a missing picture says nothing";
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "glimmet-folders").empty());
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;

    // Fewer pictures: the thumbnails and frames beyond them go.
    Show(dlg, str2);
    // "Two" has its own picture and the root's, so slots 0 and 1 show and the two left over from
    // the previous folder must be hidden.
    for (int k = 0; k < CGlimmetFolderDlg::kThumbnails; ++k)
    {
        EXPECT_EQ(dlg.IsThumbnailShown(k), k < 2) << k;
        EXPECT_EQ(dlg.GetThumbnail(k).IsVisible(), k < 2) << k;
    }
    // A name leaving the folder shows no picture; the root's still shows.
    Show(dlg, strOut);
    EXPECT_FALSE(dlg.GetThumbnail(0).IsLoaded());
    EXPECT_TRUE(dlg.GetThumbnail(1).IsLoaded());
    Show(dlg, strBare);
    // A folder without a picture leaves no gap: the root's moves up to slot 0.
    EXPECT_TRUE(dlg.GetThumbnail(0).IsLoaded()) << "the root's picture";
    EXPECT_FALSE(dlg.IsThumbnailShown(1));
    dlg.DestroyWindow();
}

TEST_F(CGlimmetTest, ThumbnailsScaleWithTheDialogSize)
{
    struct SCase
    {
        int nStep, nSide, nStep85;
    };
    // Each size step adds a quarter of the base size, and fractions are rounded up. At step 1 the
    // side is 74 * 1.25 = 92.5, so 93, and the distance is 85 * 1.25 = 106.25, so 107. Step 4
    // doubles both.
    const SCase aCases[] = {{0, 74, 85}, {1, 93, 107}, {2, 111, 128}, {4, 148, 170}};
    MakeRoot();
    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    for (const SCase& c : aCases)
    {
        EXPECT_EQ(CGlimmetFolderDlg::ThumbSide(c.nStep), c.nSide) << c.nStep;
        EXPECT_EQ(CGlimmetFolderDlg::ThumbStep(c.nStep), c.nStep85) << c.nStep;
        // The calculated sizes are then compared with the rectangles of the resized dialog,
        // measuring the distance from one image's top edge to the next.
        dlg.Size(c.nStep);
        const CPixelRect rc0 = dlg.GetThumbnail(0).GetImageRect();
        const CPixelRect rc1 = dlg.GetThumbnail(1).GetImageRect();
        EXPECT_EQ(rc0.Width(), c.nSide) << c.nStep;
        EXPECT_EQ(rc1.top - rc0.top, c.nStep85) << c.nStep;
        const CPixelRect rcFrame = dlg.GetThumbnail(1).GetFrameRect();
        // The frame starts 1 pixel before the image at the left and top and its right and bottom
        // values lie 2 beyond, so it is 3 wider than the image: 77 for a side of 74.
        EXPECT_EQ(rcFrame, (CPixelRect{rc1.left - 1, rc1.top - 1, rc1.right + 2, rc1.bottom + 2})) << c.nStep;
    }
    dlg.DestroyWindow();
}

TEST_F(CGlimmetTest, TheDialogFitsTheScreenWithoutOverlaps)
{
    MakeRoot();
    AddFolder("Animals", "");
    CGlimmetFolderDlg dlg(nullptr, &m_permission, 0);
    ASSERT_TRUE(dlg.Create());
    // The title names the menu path from the inside out, the reverse of the order the next test
    // passes to the runner.
    EXPECT_EQ(dlg.GetCaption(), CText("Glimmet: Parameters: System: Kel"));
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    for (const std::string& strFault : screencheck::ControlFaults(pWindow))
        ADD_FAILURE() << strFault;
    dlg.DestroyWindow();
}

TEST_F(CGlimmetTest, OpenedFromItsMenuEntry)
{
    std::unique_ptr<CQorComponent> pComponent(GetMenuComponent(0));
    ASSERT_NE(pComponent, nullptr);
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    // The cast is not checked at run time; it relies on index 0 of this module being a
    // C146Component.
    auto& component = static_cast<C146Component&>(*pComponent);
    EXPECT_EQ(component.GetAliasPosition(0), 70u);

    CMenuEntryRunner runner(KEL146_MODULE_DIR, "Kel146", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.OnModal(IDD_GLIMMET_FOLDER, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CGlimmetFolderDlg*>(pWnd);
        // Registered from inside the first handler, while the folder dialog is open, and before
        // the click that opens the add dialog.
        m_user.OnModal(IDD_GLIMMET_ADD, [](CWnd* pAddWnd) -> INT_PTR {
            auto* pAdd = static_cast<CQorDlg*>(pAddWnd);
            pAdd->SetDlgItemText(IDC_GF_ADD_CAPTION, "Animals");
            GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
            return pAdd->GetResult();
        });
        Click(dlg, IDC_FM_ADD);
        // Typed while the new folder is in edit state, so the save that follows stores caption and
        // picture together.
        dlg.SetDlgItemText(IDC_GF_PICTURE, "ANIMALS.PNG");
        Click(dlg, IDC_FM_EDITSAVE);
        // The folder is already saved by now, so closing with Cancel loses nothing.
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("System", "Parameters", "Glimmet"));
    const std::vector<SFolder> vec = Folders();
    // The root was not made by the test: the dialog created it on opening, and Animals follows it.
    ASSERT_EQ(vec.size(), 2u);
    EXPECT_EQ(vec[1].strCaption, "Animals");
    EXPECT_EQ(vec[1].strPicture, "ANIMALS.PNG");
}

} // namespace
