// The catalogue update notices end to end: component 178 opened through
// its menu entry as the host runs it, a layout, the dates and an e-mail choice set by the script,
// printed through the shipped layout to a PDF file whose text holds each
// borrower's notice with what was found for him, and no notice for a
// borrower without matches.
#include "SDINoticeFixture.h"

#include "KelDlg/ReportCombo.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LSubhead.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ShippedLayouts.h"
#include "testing/Tool.h"

#include <filesystem>

using namespace kel178test;

TEST_F(CSDINoticeTest, NoticesArePrintedThroughTheShippedLayout)
{
    CopyShippedLayouts(KEL178_LAYOUT_SOURCE_DIR, m_library, {"SDINFN01.ZMT"});
    // The fixture, as a notice reader would tell it: Ann (a student of 7A,
    // with an e-mail address) follows Rachel Carson and the subject
    // Volcanoes; both lead to "Volcanoes", catalogued on 10 March 2026, and
    // the subject also to the article "Lava flows" in the March issue of
    // "Earth monthly". Bob (staff, no e-mail address) follows an author
    // nothing new was catalogued for. Cid follows Volcanoes too but has an
    // e-mail address, so the run for borrowers without one leaves him out.
    CLAuthor authors;
    CLibraryBuilder::AddRecord(authors, {{"AUTCODE", "000001"}, {"AUTNAME", "Carson, Rachel"}}, {});
    CLibraryBuilder::AddRecord(authors, {{"AUTCODE", "000002"}, {"AUTNAME", "Nobody, Ned"}}, {});
    CLSubhead subjects;
    CLibraryBuilder::AddRecord(subjects, {{"SUBCODE", "000020"}, {"SUBNAME", "Volcanoes"}, {"SUBTYPE", "S"}}, {});
    AddTitle("0000001", "Volcanoes", "20260310");
    AddAuthorLink("0000001", "000001");
    AddSubjectLink("0000001", "S", "000020");
    AddTitle("0000009", "Earth monthly", "20200101");
    m_library.AddCopy("C91", "0000009", {{"FULLPDATE", "20260310"}});
    AddArticle("0000001", "Lava flows", "0000009", "20260310", {{"ISSUEDESC", "March issue"}, {"PAGE", "12"}});
    AddArticleLink<CLSubart>("0000001", "SUBCODE", "000020");
    AddBorrower("ANN", "", {{"INTEXT", "D"}, {"GIVENNAME", "Ann"}, {"SURNAME", "Ash"}, {"GROUPCODE", "7A"}});
    AddEntry("ANN", "A", "000001");
    AddEntry("ANN", "S", "000020");
    AddBorrower("BOB", "", {{"INTEXT", "F"}, {"GIVENNAME", "Bob"}, {"SURNAME", "Birch"}});
    AddEntry("BOB", "A", "000002");
    AddBorrower("CID", "cid@school.example", {{"INTEXT", "D"}, {"GIVENNAME", "Cid"}, {"SURNAME", "Cole"}});
    AddEntry("CID", "S", "000020");

    CPdfReport report(KEL178_MODULE_DIR, m_library, "notices.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    CMenuEntryRunner runner(KEL178_MODULE_DIR, "Kel178", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    ASSERT_NE(runner.Find("Circulation", "Notices", "Catalogue update"), nullptr);
    m_user.OnModal(IDD_SDINOTICE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_178_FORMAT);
        pDlg->SetDlgItemText(IDC_178_DATE_FROM, "01/03/2026");
        pDlg->SetDlgItemText(IDC_178_DATE_TO, "31/03/2026");
        GetDlgItemAs<CComboBox>(pDlg, IDC_178_EMAIL)->SetCurSel(2);
        pFormats->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_178_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Reports", "Circulation Notices", "Catalogue update"));
    ExpectNoMessageBoxes(m_user);

    const std::vector<std::string> vecLines = report.Lines();
    const std::vector<std::string> vecWant = {
        "Catalogue Update Notification",
        "Roll class : 7A",
        "Student : Ann Ash",
        "Volcanoes / Carson, Rachel",
        "Author Carson, Rachel",
        "Subject Volcanoes",
        "Lava flows (Earth monthly, March issue; 12)",
        "Subject Volcanoes",
    };
    EXPECT_EQ(vecLines, vecWant) << report.Text();
}
