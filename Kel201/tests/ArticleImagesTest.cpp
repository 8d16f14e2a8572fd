// The images of an article: the dialog's modes, adding, editing and
// deleting image records with their log titles, a lock held elsewhere, the
// format a chosen or typed location selects, and what the list shows.
#include "ArticleFixture.h"

#include "ArticleImagesDlg.h"
#include "ChangeLogTitles.h"

#include "win/FileDialog.h"

#include <unistd.h>

#include <functional>
#include <limits.h>

using namespace kel201test;

namespace
{

// Each test scripts the images dialog from inside its modal handler and afterwards checks the
// image table and the change log. RunImages does the opening: All Articles, edit mode, then the
// images button. The script runs while that dialog is up, and the checks after RunImages see only
// what the dialog has written.
class CArticleImagesTest : public CArticleTest
{
protected:
    CArticleImagesTest()
    {
        // This is the article whose images the dialog shows; the second one exists so that an
        // image can belong to somebody else.
        AddArticle("0000001", "Tides of the moon");
        AddArticle("0000002", "Another");
    }
    static long AddImage(const char* pszType, const char* pszOwner, const char* pszDesc, const char* pszFile)
    {
        // The owner is the article key followed by its source, so article "0000001" of source "L"
        // owns images under "0000001L". TYPE separates article images ("I") from a title's ("T").
        // The path is written through LOC1, while Images() reads it back through FILE.
        CLImage table;
        return CLibraryBuilder::AddRecord(
            table, {{"TYPE", pszType}, {"BRLK", pszOwner}, {"DESC", pszDesc}, {"LOC1", pszFile}, {"FORMAT", "PNG"}}, {});
    }
    // Opens the images of the first article from All Articles (editing) and
    // runs fnScript in the dialog.
    void RunImages(const std::function<void(CArticleImagesDlg&)>& fnScript)
    {
        CAllArticlesPage& page = OpenAll();
        // The images button is checked and clicked with the article in edit mode, which lets the
        // script add and change images.
        Edit();
        ASSERT_TRUE(page.GetDlgItem(IDC_ART_IMAGES)->IsWindowEnabled());
        // Capturing by reference works here because the dialog opens and closes within the Click
        // below, while fnScript is still alive.
        m_user.OnModal(IDD_ARTICLE_IMAGES, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = dynamic_cast<CArticleImagesDlg*>(pWnd);
            EXPECT_NE(pDlg, nullptr);
            if (pDlg)
                fnScript(*pDlg);
            // The dialog always ends with Cancel. Images the script has saved remain, since each
            // save inside the dialog writes its own record.
            return IDCANCEL;
        });
        Click(page, IDC_ART_IMAGES);
    }
    static CComboBox& Format(CArticleImagesDlg& dlg) { return *GetDlgItemAs<CComboBox>(&dlg, IDC_IMG_FORMAT); }
    // The next file chooser answers pszPath.
    void ChooseFile(const char* pszPath)
    {
        // The handler sets the path and returns IDOK itself instead of clicking a button. One call
        // serves one chooser, so a test that browses repeatedly must queue an answer each time.
        m_user.OnModal(CFileDialog::IDD_FILE_OPEN, [pszPath](CWnd* pWnd) -> INT_PTR {
            auto* pChooser = dynamic_cast<CImageFileDlg*>(pWnd);
            EXPECT_NE(pChooser, nullptr);
            if (!pChooser)
                return IDCANCEL;
            EXPECT_EQ(pChooser->GetFlags(), static_cast<DWORD>(6));
            EXPECT_TRUE(pChooser->IsTopmost());
            pChooser->SetPathName(pszPath);
            return IDOK;
        });
    }
    static std::vector<std::string> Images()
    {
        // The table is read without an owner filter, so a record written under a wrong type or
        // owner would show up in the comparison too.
        std::vector<std::string> aImages;
        CLImage table;
        EXPECT_TRUE(table.Use(0, 1));
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            aImages.push_back(table.GetString("TYPE").str() + "|" + table.GetString("BRLK").str() + "|" +
                              table.GetString("DESC").str() + "|" + table.GetString("FILE").str() + "|" +
                              table.GetString("FORMAT").str());
        return aImages;
    }
};

TEST_F(CArticleImagesTest, AnArticleWithoutImagesOpensEmptyAndOthersImagesAreNeverListed)
{
    // Each record differs from this article's images in one part only: the first has the right
    // owner but type "T", the second the right type but another owner. A list that tested just one
    // of the two would show a line.
    AddImage("T", "0000001L", "A title's picture", "/srv/t.png");
    AddImage("I", "0000002L", "Another article's", "/srv/a.png");
    RunImages([](CArticleImagesDlg& dlg) {
        EXPECT_EQ(dlg.GetOwnerKey(), "0000001L");
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 0);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_IMG_DESC), "");
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, IDC_IMG_LOCATION)->IsReadOnly());
        EXPECT_FALSE(dlg.GetDlgItem(IDC_IMG_BROWSE)->IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(IDC_IMG_FORMAT)->IsWindowEnabled());
    });
}

TEST_F(CArticleImagesTest, AddEditAndDeleteWriteUnderTheirLogTitles)
{
    RunImages([&](CArticleImagesDlg& dlg) {
        // Add goes straight into the edit state, so the next click on the edit/save button saves
        // the new image.
        Click(dlg, IDC_FM_ADD);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&dlg, IDC_IMG_LOCATION)->IsReadOnly());
        dlg.SetDlgItemText(IDC_IMG_DESC, "Map of the bay");
        dlg.SetDlgItemText(IDC_IMG_LOCATION, "/srv/maps/bay.gif");
        Format(dlg).SetWindowText("GIF");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

        // The dialog is back in browse state, so this click starts an edit and the one after the
        // new location saves it.
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(IDC_IMG_LOCATION, "/srv/maps/bay2.gif");
        Click(dlg, IDC_FM_EDITSAVE);

        // Another desk holds the image: nothing is deleted.
        CImage other;
        ASSERT_TRUE(other.Use(1, 1));
        // The lock is taken through a second view placed on the very record the dialog shows; a
        // lock on another record would not get in the way of the delete.
        ASSERT_TRUE(other.GoTo(dlg.GetImageView().RecNo()));
        ASSERT_TRUE(other.Lock(1, -1));
        // The question is answered Yes, so the lock alone is what keeps the record.
        m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
        Click(dlg, IDC_FM_DELETE);
        EXPECT_EQ(Images(), std::vector<std::string>{"I|0000001L|Map of the bay|/srv/maps/bay2.gif|GIF"});
        // The lock must be released before the second attempt, which repeats the same steps and is
        // expected to succeed.
        other.Unlock(-1);

        m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
        Click(dlg, IDC_FM_DELETE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    });
    EXPECT_TRUE(Images().empty());
    // A title is the type, the owner and the location run together: "I", "0000001L" and
    // "/srv/maps/bay.gif" give "I0000001L/srv/maps/bay.gif". The first title ends after the owner
    // because the new image had no location yet.
    EXPECT_EQ(LogTitles("LIMAGE"),
              (std::vector<std::string>{"I0000001L", "I0000001L/srv/maps/bay.gif", "I0000001L/srv/maps/bay2.gif",
                                        "I0000001L/srv/maps/bay2.gif"}));
}

TEST_F(CArticleImagesTest, AnAddThatFailsHalfwayClosesItsLogSoTheNextChangeIsLoggedUnderItsOwnTitle)
{
    // An image must be on file already, so that there is something to edit once the add has
    // failed.
    AddImage("I", "0000001L", "The bay", "/srv/bay.png");
    RunImages([&](CArticleImagesDlg& dlg) {
        // The append throws between the log's open and its close.
        CDBView::ThrowOnAppendForTest("LImage", 0);
        // The failed add is expected to show a message; the count below checks that it shows
        // exactly one.
        m_user.AnswerMessageBox(IDOK);
        Click(dlg, IDC_FM_ADD);
        EXPECT_EQ(m_user.MessageBoxCount(), 1u);
        // This state matters for the next step: were the dialog still editing, the click on the
        // edit/save button would save instead of starting an edit.
        EXPECT_NE(dlg.GetState(), CFileMainDlg::StateEdit);

        // The image on file is edited next.
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        dlg.SetDlgItemText(IDC_IMG_DESC, "The bay at dawn");
        Click(dlg, IDC_FM_EDITSAVE);
    });
    // One record proves that the failed add left no half-made image behind and that the edit
    // reached the old one.
    EXPECT_EQ(Images(), std::vector<std::string>{"I|0000001L|The bay at dawn|/srv/bay.png|PNG"});
    // The failed add's bracket is closed; the edit sits in a bracket of its
    // own title, not in the add's.
    EXPECT_EQ(LogRecords("LIMAGE"),
              (std::vector<std::string>{"O I0000001L", "C", "O I0000001L/srv/bay.png", "E DESC", "C"}));
}

TEST_F(CArticleImagesTest, TheLocationsExtensionSelectsItsFormat)
{
    char szBefore[PATH_MAX] = {};
    // The working directory is noted here and compared at the end, since neither choosing a file
    // nor typing a path may change it.
    ASSERT_NE(getcwd(szBefore, sizeof szBefore), nullptr);
    RunImages([&](CArticleImagesDlg& dlg) {
        Click(dlg, IDC_FM_ADD);
        struct SCase
        {
            const char* pszPath;
            const char* pszSelected; // "" none
            bool bFormatFocused;
        };
        // "jpg" and "jpeg" each select a format of their own name. "tiff" selects none, and the
        // focus then moves to the format box so that the user can choose.
        const SCase aCases[] = {
            {"/srv/pictures/x.png", "PNG", false},
            {"/srv/pictures/y.jpg", "JPG", false},
            {"/srv/pictures/z.jpeg", "JPEG", false},
            {"/srv/pictures/w.tiff", "", true},
        };
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(c.pszPath);
            // Selection and focus are reset for each path; otherwise the format or the focus left
            // by the previous case could pass for the result of this one.
            Format(dlg).SetCurSel(-1);
            dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_IMG_DESC));
            ChooseFile(c.pszPath);
            Click(dlg, IDC_IMG_BROWSE);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_IMG_LOCATION), c.pszPath);
            const int nSel = Format(dlg).GetCurSel();
            CText strSelected;
            if (nSel >= 0)
                Format(dlg).GetLBText(nSel, strSelected);
            // With nothing selected strSelected stays empty, which is what "" in the table
            // expects.
            EXPECT_EQ(strSelected, c.pszSelected);
            EXPECT_EQ(CWnd::GetFocus() == dlg.GetDlgItem(IDC_IMG_FORMAT), c.bFormatFocused);
        }
        // Typed and left: the extension selects only while none is selected.
        const auto leave = [&](const char* pszLocation) {
            dlg.SetDlgItemText(IDC_IMG_LOCATION, pszLocation);
            // The notification is sent directly and the focus does not actually move, so the focus
            // checks below show only what the handler itself did.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMG_LOCATION, EN_KILLFOCUS), 0);
        };
        // The last case above left the focus on the format box, so it is put back on the
        // description before the next check.
        Format(dlg).SetCurSel(-1);
        dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_IMG_DESC));
        leave("/srv/pictures/noextension");
        EXPECT_EQ(Format(dlg).GetCurSel(), -1);
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_IMG_DESC)) << "no '.': nothing happens";
        // No format is selected at this point, so the extension may choose: ".bmp" selects BMP.
        // The ".png" that follows finds BMP selected and leaves it.
        leave("/srv/pictures/v.bmp");
        CText strSelected;
        Format(dlg).GetLBText(Format(dlg).GetCurSel(), strSelected);
        EXPECT_EQ(strSelected, "BMP");
        leave("/srv/pictures/v.png");
        Format(dlg).GetLBText(Format(dlg).GetCurSel(), strSelected);
        EXPECT_EQ(strSelected, "BMP") << "a format chosen already stays";
    });
    char szAfter[PATH_MAX] = {};
    ASSERT_NE(getcwd(szAfter, sizeof szAfter), nullptr);
    EXPECT_STREQ(szAfter, szBefore);
}

} // namespace
