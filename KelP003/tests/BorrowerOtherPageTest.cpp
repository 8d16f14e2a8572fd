// The borrower frame's Other page with its sub-pages, driven by the scripted
// user: the thumbs and the toolbar each sets, the compact build, the audit
// page, the Image page (the chooser, the image directory, the picture) and
// the save of the Image and Advance Booking sub-pages.
#include "BorrowerFrameFixture.h"

#include "borrowers/AddBorrowerDlg.h"
#include "borrowers/AdvanceBookingPage.h"
#include "borrowers/BorrowerAuditPage.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerImagePage.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerOtherPage.h"
#include "borrowers/BorrowerSpecialPage.h"
#include "borrowers/UserDefinedDataPage.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLucodes.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScopedBuild.h"
#include "testing/ScriptedUser.h"
#include "win/FileDialog.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <functional>
#include <set>
#include <string>

using namespace borrowerframetest;

namespace
{

using CFrame = CBorrowerMainDlg;
using O = CBorrowerOtherPage;

class CBorrowerOtherPageTest : public CBorrowerFrameTest
{
protected:
    // Calling this changes the frame: it clicks the Other thumb and so makes that page current
    // before returning it.
    static CBorrowerOtherPage& Other(CFrame& frame)
    {
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_OTHER);
        return *frame.GetOtherPage();
    }

    // Reads through a view of its own, so the result is what the table holds and not what the
    // frame still has in its controls. A table that can't be opened or a barcode that isn't found
    // gives "?", which keeps a failed lookup apart from an empty field.
    static CText Stored(const char* pszBarcode, const char* pszField)
    {
        CBorrBarcode view;
        if (!view.Use(0, 1) || !view.Seek(view.Key(pszBarcode)))
            return "?";
        return view.GetString(pszField);
    }

    // A small picture in the home's folder pszFolder.
    void MakeImage(const char* pszName, const char* pszFolder = "pictures")
    {
        // An empty pszFolder leaves the path at the home itself, which is how a picture is placed
        // outside the image directory.
        const std::filesystem::path dir = std::filesystem::path(Library().GetHome()) / pszFolder;
        std::filesystem::create_directories(dir);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::gray);
        // The format is given explicitly, so the file holds PNG data even though the callers'
        // names end in .jpg.
        image.save(QString::fromStdString((dir / pszName).string()), "PNG");
    }
};

TEST_F(CBorrowerOtherPageTest, ThumbsSetTheToolbarAndTheAuditPageShowsWhoAdded)
{
    // The operator and date are stored with the record because the audit page is checked against
    // them below; 20260302 is 2 March 2026, the same day as CDate(2, 3, 2026).
    Library().AddBorrower("100", {{"SURNAME", "Adams"}, {"OPERATOR", "JS"}, {"DATEADDED", "20260302"}});
    RunFrame([&](CFrame& frame) {
        Show(frame, "100");
        CBorrowerOtherPage& other = Other(frame);
        // No sub-page thumb has been clicked yet, so Image is the one the page starts on.
        EXPECT_EQ(other.GetCurrentThumb(), O::IDC_THUMB_IMAGE);
        struct SCase
        {
            int nThumb;
            bool bEdit;
        };
        // Audit is the only one of the four that turns Edit off. Add and Delete stay off for all
        // four while the Other page is showing.
        for (const SCase& c : {SCase{O::IDC_THUMB_AUDIT, false}, SCase{O::IDC_THUMB_IDENTIFICATION, true},
                               SCase{O::IDC_THUMB_ADVANCE_BOOKING, true}, SCase{O::IDC_THUMB_IMAGE, true}})
        {
            SCOPED_TRACE(c.nThumb);
            Click(other, c.nThumb);
            EXPECT_EQ(other.GetCurrentThumb(), c.nThumb);
            EXPECT_EQ(Enabled(frame, IDC_FM_EDITSAVE), c.bEdit);
            EXPECT_FALSE(Enabled(frame, IDC_FM_ADD));
            EXPECT_FALSE(Enabled(frame, IDC_FM_DELETE));
        }
        Click(other, O::IDC_THUMB_AUDIT);
        auto* pAudit = other.GetSubPage(O::IDC_THUMB_AUDIT);
        EXPECT_EQ(pAudit->GetDlgItemText(CBorrowerAuditPage::IDC_OPERATOR), "JS");
        EXPECT_EQ(pAudit->GetDlgItemText(CBorrowerAuditPage::IDC_DATE_ADDED), CDate(2, 3, 2026).Export(-2).AllTrim());
        // No record: the sub-page is given record 0 and shows nothing.
        frame.SetState(CFileMainDlg::StateEmpty);
        // Audit is still the current thumb here. Going to Image and back makes it a newly chosen
        // page, which must then take up the empty state instead of keeping JS and the date from
        // borrower 100.
        other.OnThumb(O::IDC_THUMB_IMAGE);
        other.OnThumb(O::IDC_THUMB_AUDIT);
        EXPECT_EQ(pAudit->GetLoadedRecNo(), 0);
        EXPECT_EQ(pAudit->GetDlgItemText(CBorrowerAuditPage::IDC_OPERATOR), "");
        EXPECT_EQ(pAudit->GetDlgItemText(CBorrowerAuditPage::IDC_DATE_ADDED), "");
    });
}

TEST_F(CBorrowerOtherPageTest, CompactBuildPutsIdentificationInThePlaceOfInterests)
{
    // The build setting has to be in place before the frame is created, and this object keeps it
    // until the end of the test, after RunFrame has returned.
    CScopedBuild build(0x02);
    Library().AddBorrower("100");
    RunFrame([&](CFrame& frame) {
        CBorrowerOtherPage& other = Other(frame);
        for (int nID : {O::IDC_THUMB_HOLIDAYS, O::IDC_THUMB_ADVANCE_BOOKING, O::IDC_THUMB_INTERESTS})
            EXPECT_FALSE(other.GetDlgItem(nID)->IsWindowVisible()) << nID;
        for (int nID : {O::IDC_THUMB_IMAGE, O::IDC_THUMB_IDENTIFICATION, O::IDC_THUMB_AUDIT})
            EXPECT_TRUE(other.GetDlgItem(nID)->IsWindowVisible()) << nID;
        // Position and size are both compared: Identification must fill exactly the rectangle of
        // the hidden Interests thumb, so no gap is left in the row.
        int x1 = 0, y1 = 0, cx1 = 0, cy1 = 0, x2 = 0, y2 = 0, cx2 = 0, cy2 = 0;
        GetDlgItemAs<CCtrlWnd>(&other, O::IDC_THUMB_INTERESTS)->GetWindowRect(x1, y1, cx1, cy1);
        GetDlgItemAs<CCtrlWnd>(&other, O::IDC_THUMB_IDENTIFICATION)->GetWindowRect(x2, y2, cx2, cy2);
        EXPECT_EQ(std::make_tuple(x1, y1, cx1, cy1), std::make_tuple(x2, y2, cx2, cy2));
    });
}

TEST_F(CBorrowerOtherPageTest, ImageFileMustLieInTheImageDirectory)
{
    // The parameter is a relative path. The message and the chooser's starting folder below both
    // expect it to be resolved against the library's home.
    Library().SetParameter("BIPath", "pictures");
    MakeImage("face.jpg");
    MakeImage("old.jpg");
    // This picture does exist, but in the home and not in pictures, so it's turned down for where
    // it lies and not because it's missing.
    MakeImage("elsewhere.jpg", "");
    const std::filesystem::path outside = std::filesystem::path(Library().GetHome()) / "elsewhere.jpg";
    Library().AddBorrower("100", {{"IMAGEFILE", "old.jpg"}});
    // The current directory belongs to the whole process, and a file chooser could move it. It's
    // compared with this value both while the dialog is open and after it closes.
    const std::filesystem::path before = std::filesystem::current_path();
    // One box is expected for two choices: the first file lies outside the directory and raises
    // it, the second is accepted.
    m_user.ExpectMessageBox("File must exist in the path for borrower images\r\n(" + Library().GetHome() +
                                "/pictures)",
                            IDOK, std::string("Image file"), MB_OK | MB_ICONEXCLAMATION);
    RunFrame([&](CFrame& frame) {
        Show(frame, "100");
        CBorrowerOtherPage& other = Other(frame);
        CBorrowerImagePage* pImage = other.GetImagePage();
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_TRUE(Enabled(*pImage, CBorrowerImagePage::IDC_BROWSE));
        // The refused file comes first, so the field must still read old.jpg after it. The
        // accepted one then replaces that with face.jpg, the bare name without its directory.
        for (const std::string& strChosen : {outside.string(), Library().GetHome() + "/pictures/face.jpg"})
        {
            // The handler refers to this pass's strChosen. That holds because the click on Browse
            // runs the dialog to its end within the same pass.
            m_user.OnModal(CFileDialog::IDD_FILE_OPEN, [&](CWnd* pWnd) -> INT_PTR {
                auto* pDialog = static_cast<CFileDialog*>(pWnd);
                EXPECT_EQ(pDialog->GetInitialDir(), Library().GetHome() + "/pictures");
                EXPECT_TRUE(pDialog->IsTopmost());
                EXPECT_EQ(std::filesystem::current_path(), before);
                pDialog->SetPathName(strChosen.c_str());
                return IDOK;
            });
            Click(*pImage, CBorrowerImagePage::IDC_BROWSE);
            EXPECT_EQ(std::filesystem::current_path(), before);
            EXPECT_EQ(pImage->GetDlgItemText(CBorrowerImagePage::IDC_FILE),
                      strChosen == outside.string() ? "old.jpg" : "face.jpg");
        }
        // The frame was put into edit mode before the loop, so this click on the same button
        // saves.
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_NE(pImage->GetPicture().GetFilename().str().find("face.jpg"), std::string::npos);
    });
    EXPECT_EQ(Stored("100", "IMAGEFILE"), "face.jpg");
}

TEST_F(CBorrowerOtherPageTest, PictureReloadsOnlyWhenItsNameChanges)
{
    Library().SetParameter("BIPath", "pictures");
    MakeImage("same.jpg");
    Library().AddBorrower("100", {{"SURNAME", "A"}, {"IMAGEFILE", "same.jpg"}});
    Library().AddBorrower("200", {{"SURNAME", "B"}, {"IMAGEFILE", "same.jpg"}});
    Library().AddBorrower("300", {{"SURNAME", "C"}, {"IMAGEFILE", "../escape.jpg"}});
    RunFrame([&](CFrame& frame) {
        Show(frame, "100");
        CBorrowerImagePage* pImage = Other(frame).GetImagePage();
        // Showing borrower 100 may already have loaded a picture, so the later checks count from
        // this value and not from zero.
        const int nLoads = pImage->GetPictureLoads();
        Show(frame, "200");
        // The page must move to the new record even though the picture stays: the record number
        // changes, the load count doesn't.
        EXPECT_EQ(pImage->GetLoadedRecNo(), frame.GetView()->RecNo());
        EXPECT_EQ(pImage->GetPictureLoads(), nLoads);
        Show(frame, "300");
        // The changed name counts as one more load, yet it yields no picture: the name leads out
        // of the image directory and the test makes no such file. The field still shows the stored
        // text unchanged.
        EXPECT_EQ(pImage->GetPictureLoads(), nLoads + 1);
        EXPECT_EQ(pImage->GetPicture().GetFilename(), "");
        EXPECT_EQ(pImage->GetDlgItemText(CBorrowerImagePage::IDC_FILE), "../escape.jpg");
    });
}

TEST_F(CBorrowerOtherPageTest, AdvanceBookingSavesItsFieldsOnly)
{
    MakeImage("kept.jpg", "");
    CLLucodes codes;
    // This code must exist before the page's list is used, since "P" is selected from it further
    // down.
    CLibraryBuilder::AddRecord(codes, {{"TYPE", "D"}, {"CODE", "P"}, {"DESC", "Post"}}, {});
    // IMAGEFILE and MOD2DELIV are filled in beforehand and never touched by the test. A save that
    // wrote blanks or belonged to another sub-page would show up in them.
    Library().AddBorrower("100", {{"SURNAME", "Adams"}, {"IMAGEFILE", "kept.jpg"}, {"MOD2DELIV", "5"}});
    RunFrame([&](CFrame& frame) {
        Show(frame, "100");
        CBorrowerOtherPage& other = Other(frame);
        Click(other, O::IDC_THUMB_ADVANCE_BOOKING);
        CQorDlg* pPage = other.GetSubPage(O::IDC_THUMB_ADVANCE_BOOKING);
        EXPECT_EQ(pPage->GetDlgItemText(O::IDC_AB_MOD2DELIV), "5");
        EXPECT_FALSE(Enabled(*pPage, O::IDC_AB_MODE1));
        Click(frame, IDC_FM_EDITSAVE);
        // The same control was disabled before the click on Edit. The test stops here if it stays
        // so, as filling in the page would then prove nothing.
        ASSERT_TRUE(Enabled(*pPage, O::IDC_AB_MODE1));
        pPage->SetDlgItemText(O::IDC_AB_ROUTE, "R");
        pPage->SetDlgItemText(O::IDC_AB_DROPSEQ, "12");
        pPage->SetDlgItemText(O::IDC_AB_MOD1DELIV, "3");
        // The choice is made by code, and the code is what gets stored: MODE1 reads "P"
        // afterwards, not "Post".
        GetDlgItemAs<CALUCodesCombo>(pPage, O::IDC_AB_MODE1)->SelectCode("P");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
    });
    EXPECT_EQ(Stored("100", "ROUTE"), "R");
    EXPECT_EQ(Stored("100", "DROPSEQ"), "12");
    EXPECT_EQ(Stored("100", "MOD1DELIV"), "3");
    EXPECT_EQ(Stored("100", "MODE1"), "P");
    // These last two were not edited, so they must read as they were added: 5 from this same page,
    // and kept.jpg from the Image page.
    EXPECT_EQ(Stored("100", "MOD2DELIV"), "5");
    EXPECT_EQ(Stored("100", "IMAGEFILE"), "kept.jpg");
}

} // namespace

namespace
{

// Tables and fields the change log shows edited under brackets titled with
// the barcode.
std::set<std::string> LoggedEdits(const char* pszTitle)
{
    std::set<std::string> setEdits;
    CDBViewOuter log;
    log.SetName("LCHGLOG");
    // A log that can't be opened gives an empty set, which makes the caller's checks for single
    // fields fail instead of passing by accident.
    if (!log.Use(0, 1))
        return setEdits;
    // Holds the tables whose latest "O" record carried the title. The log is read from the top, so
    // an "E" record belongs to the last "O" before it for the same table. With title E2E, O
    // LBORROW E2E and then E LBORROW ROUTE gives "LBORROW.ROUTE"; a following O LBORROW 100 takes
    // the table out again, and later edits to it are passed over.
    std::set<std::string> setOpen;
    for (int bOn = log.GoTop(); bOn; bOn = log.Skip())
    {
        const std::string strTable = log.GetString("FNAME").str();
        if (log.GetString("TYPE") == "O")
        {
            if (log.GetString("DATA") == pszTitle)
                setOpen.insert(strTable);
            else
                setOpen.erase(strTable);
        }
        else if (log.GetString("TYPE") == "E" && setOpen.count(strTable))
            setEdits.insert(strTable + "." + log.GetString("FLDNAME").str());
    }
    return setEdits;
}

// A borrower added, his pages filled and saved one by one, the file closed
// and opened again: every field reads back, and the change log holds each
// write under his barcode.
TEST_F(CBorrowerOtherPageTest, AddedBorrowerFilledPageByPageReadsBack)
{
    Library().SetParameter("BIPath", "pictures");
    // Only the first of the twenty prompts gets a title, and the others are a single blank. The
    // field filled in on the Special page is later looked for in the log as PROMPT1.
    for (int n = 1; n <= 20; ++n)
        Library().SetParameter(("UDBorrPrompt" + std::to_string(n)).c_str(), n == 1 ? "Bus" : " ");
    MakeImage("face.jpg");
    Library().AddBorrower("100", {{"SURNAME", "Present"}});
    // One button both starts and saves an edit, so the state is checked after each click to be
    // sure which of the two happened. A failed ASSERT leaves only this lambda; the test itself
    // goes on.
    auto edit = [](CFrame& frame, const std::function<void()>& fnFill) {
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        fnFill();
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
    };
    RunFrame([&](CFrame& frame) {
        // Registered before the click on Add, because that click opens the dialog and doesn't
        // return until it's closed.
        m_user.OnModal(IDD_ADD_BORROWER, [](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(1000, "E2E");
            Click(*pDlg, IDOK);
            // OK is really pressed and the dialog's own result handed back, so its checks on the
            // barcode decide the outcome, not the script.
            return pDlg->GetResult();
        });
        Click(frame, IDC_FM_ADD);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        // Adding leaves the frame in edit mode already, so this first click saves. The edit helper
        // wouldn't fit here, as it starts from browse.
        Click(frame, IDC_FM_EDITSAVE); // the Borrower page
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        CQorDlg* pLimits = frame.GetPage(CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        edit(frame, [&] {
            GetDlgItemAs<CComboBox>(pLimits, 1107)->SetCurSel(3);
            pLimits->SetDlgItemText(1016, "6");
        });
        CBorrowerOtherPage& other = Other(frame);
        edit(frame, [&] { other.GetImagePage()->SetDlgItemText(CBorrowerImagePage::IDC_FILE, "face.jpg"); });
        Click(other, O::IDC_THUMB_ADVANCE_BOOKING);
        edit(frame, [&] { other.GetSubPage(O::IDC_THUMB_ADVANCE_BOOKING)->SetDlgItemText(O::IDC_AB_ROUTE, "Q"); });
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_SPECIAL);
        edit(frame, [&] { frame.GetSpecialPage()->GetDataPage(1042)->SetDlgItemText(1139, "Route 9"); });
    });
    // A second frame is opened, so the values below have to come from the tables and can't be left
    // over in the controls that were filled.
    RunFrame([&](CFrame& frame) {
        Show(frame, "E2E");
        // Nobody typed the operator or the date: both must have been filled in when the borrower
        // was added.
        EXPECT_EQ(frame.GetView()->GetString("OPERATOR"), CQorControl::GetOperatorInitials());
        EXPECT_EQ(frame.GetView()->GetDate("DATEADDED"), CDate::GetSysDate());
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        CQorDlg* pLimits = frame.GetPage(CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        EXPECT_EQ(GetDlgItemAs<CComboBox>(pLimits, 1107)->GetCurSel(), 3);
        EXPECT_EQ(pLimits->GetDlgItemText(1016), "6");
        CBorrowerOtherPage& other = Other(frame);
        EXPECT_EQ(other.GetImagePage()->GetDlgItemText(CBorrowerImagePage::IDC_FILE), "face.jpg");
        Click(other, O::IDC_THUMB_ADVANCE_BOOKING);
        EXPECT_EQ(other.GetSubPage(O::IDC_THUMB_ADVANCE_BOOKING)->GetDlgItemText(O::IDC_AB_ROUTE), "Q");
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_SPECIAL);
        EXPECT_EQ(frame.GetSpecialPage()->GetDataPage(1042)->GetDlgItemText(1139), "Route 9");
    });
    const std::set<std::string> setEdits = LoggedEdits("E2E");
    // The fields come from the adding itself and from each page saved above. PROMPT1 lies in a
    // table of its own, LUDBORR, whose edits must be bracketed with the barcode as well.
    for (const char* pszEdit : {"LBORROW.DATEADDED", "LBORROW.LXFORMAT", "LBORROW.RCATLIMIT", "LBORROW.IMAGEFILE",
                                "LBORROW.ROUTE", "LUDBORR.PROMPT1"})
        EXPECT_EQ(setEdits.count(pszEdit), 1u) << pszEdit;
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

// Opened through its menu entry from the module, the borrower file adds a
// borrower, saves him and deletes him.
TEST_F(CBorrowerOtherPageTest, MenuEntryAddsSavesAndDeletes)
{
    // This borrower stays in the file, so deleting the new one doesn't leave it empty.
    Library().AddBorrower("100", {{"SURNAME", "Present"}});
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"));
    // Two modal dialogs are nested here: the click on Add inside this handler opens the dialog
    // that the next handler answers. Both are registered before Run, which returns only once the
    // borrower file is closed.
    m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [](CWnd* pWnd) -> INT_PTR {
        auto& frame = *static_cast<CFileMainDlg*>(pWnd);
        GetDlgItemAs<CButton>(&frame, IDC_FM_ADD)->Click();
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        GetDlgItemAs<CButton>(&frame, IDC_FM_EDITSAVE)->Click();
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        // Delete acts on the record being shown, so the test first makes sure that it's the new
        // borrower and not 100.
        EXPECT_EQ(frame.GetView()->GetString("BARCODE"), "MENU1");
        GetDlgItemAs<CButton>(&frame, IDC_FM_DELETE)->Click();
        return IDCANCEL;
    });
    m_user.OnModal(IDD_ADD_BORROWER, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(1000, "MENU1");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    EXPECT_TRUE(runner.Run("Circulation", "File", "Borrower"));
    // The file is closed by now, and a separate view confirms that the record is gone from the
    // table and not merely from the frame.
    CBorrBarcode view;
    ASSERT_TRUE(view.Use(0, 1));
    EXPECT_FALSE(view.Seek(view.Key("MENU1")));
    // The one box is the question before deleting; adding and saving must not raise any.
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
}

} // namespace
