// The author catalogue dialog over the fixture library: the two author
// views, the titles of an author, the department tested on the titles, the
// author fields of the title table, the criteria text and the dialog's
// reset after a report.
#include "AuthorFixture.h"

#include "AuthorCatalogueView.h"
#include "AuthorRptDlg.h"
#include "AuthorTitlesTable.h"
#include "Kel253Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/CallRangeDlg.h"
#include "KelDlg/ReportCombo.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/Permission.h"
#include "outside/ReportPrinter.h"
#include "testing/ScreenCheck.h"
#include "testing/OffThreadPrinter.h"
#include "win/Wnd.h"

#include <QWidget>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

using namespace kel253test;

namespace
{

class CAuthorRptDlgTest : public CAuthorFixture
{
protected:
    CAuthorRptDlgTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        m_pDlg = std::make_unique<CAuthorRptDlg>(nullptr, &m_permission);
        EXPECT_TRUE(m_pDlg->Create());
    }
    ~CAuthorRptDlgTest() override
    {
        if (m_pDlg->IsOpen())
            m_pDlg->DestroyWindow();
    }

    CDBViewOuter& Authors(bool bAll) { return *m_pDlg->GetView(bAll ? "AUTHORCATALOGUEALL" : "AUTHORCATALOGUE"); }
    // The titles an alias answers for the author named, in the author view.
    std::string TitlesOf(const char* pszAuthor, const char* pszAlias, bool bAll, const char* pszField = "TITLE")
    {
        CDBViewOuter& authors = Authors(bAll);
        for (int bOn = authors.GoTop(); bOn; bOn = authors.Skip(1))
            if (authors.GetString("AUTNAME") == CText(pszAuthor))
                return Names(*m_pDlg->GetDBFile(pszAlias), pszField);
        return "(author not printed)";
    }

    CPermission m_permission;
    std::unique_ptr<CAuthorRptDlg> m_pDlg;
};

CText Spaces(int n)
{
    return CText(n, ' ');
}

} // namespace

TEST_F(CAuthorRptDlgTest, AuthorsAndTheirTitles)
{
    CAuthorRptDlg& dlg = *m_pDlg;
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(Names(Authors(false), "AUTNAME"), "ADAMS|BAKER");
    EXPECT_EQ(Names(Authors(true), "AUTNAME"), "ADAMS|BAKER|COOK");
    EXPECT_EQ(TitlesOf("ADAMS", "AUTHORTITLES", false), "Birds of prey|Painting");
    EXPECT_EQ(TitlesOf("BAKER", "AUTHORTITLESALL", true), "Birds of prey|Video art");
    // An author without a passing title: one record with only its code.
    EXPECT_EQ(TitlesOf("COOK", "AUTHORTITLESALL", true, "AUTCODE"), "A3");
    EXPECT_EQ(TitlesOf("COOK", "AUTHORTITLESALL", true, "TITLE"), "");
    // The table's author and title fields.
    CDBViewOuter* pTitles = dlg.GetDBFile("AUTHORTITLESALL");
    ASSERT_TRUE(pTitles->GoTop());
    EXPECT_EQ(pTitles->GetString("AUTNAME"), CText("COOK"));
    // A date read of the name is the author view's (a name holds no date),
    // not of a field the table lacks.
    EXPECT_TRUE(pTitles->GetDate("AUTNAME").IsEmpty());
    EXPECT_EQ(pTitles->GetString("AuthorCode->AUTCODE"), CText("A3"));
    EXPECT_EQ(TitlesOf("ADAMS", "AUTHORTITLES", false, "ResBRLK->PUBYEAR"), "2005|1999");
    EXPECT_EQ(TitlesOf("ADAMS", "AUTHORTITLES", false, "AuthorCode->AUTNAME"), "ADAMS|ADAMS");
    // "TITLESUBJECTS": the subjects of the title being printed.
    pTitles = dlg.GetDBFile("AUTHORTITLES");
    ASSERT_TRUE(pTitles->GoTop());  // Birds of prey
    EXPECT_EQ(Names(*dlg.GetDBFile("TITLESUBJECTS"), "SUBCODE"), "S2");
    EXPECT_EQ(dlg.Retrieve("CRITERIA"), CText());
    EXPECT_EQ(dlg.Retrieve("CRITERIA_CONCISE"), CText());
    dlg.PostReport();
    EXPECT_FALSE(dlg.IsWaitCursor());
}

// The fields of a title line read one title; a title view moved between
// two reads (as a heading's filter moves it) is sought again.
TEST_F(CAuthorRptDlgTest, TheFieldsOfATitleLineReadItsTitleWhereverTheTitleViewWent)
{
    CAuthorRptDlg& dlg = *m_pDlg;
    ASSERT_TRUE(dlg.PreReport());
    CDBViewOuter& authors = Authors(false);
    ASSERT_TRUE(authors.GoTop());
    ASSERT_EQ(authors.GetString("AUTNAME"), CText("ADAMS"));
    auto* pTitles = dynamic_cast<CCatalogueTitlesTable*>(dlg.GetDBFile("AUTHORTITLES"));
    ASSERT_NE(pTitles, nullptr);
    CDBViewOuter* pTitleView = pTitles->GetTitleView();
    ASSERT_NE(pTitleView, nullptr);
    ASSERT_TRUE(pTitles->GoTop());
    EXPECT_EQ(pTitles->GetString("ResBRLK->TITLE"), CText("Birds of prey"));
    EXPECT_EQ(pTitles->GetString("ResBRLK->PUBYEAR"), CText("2005"));
    int bOn = pTitleView->GoTop();
    while (bOn && pTitleView->GetString("TITLE") == CText("Birds of prey"))
        bOn = pTitleView->Skip(1);
    ASSERT_TRUE(bOn) << "another title for the view to stand on";
    EXPECT_EQ(pTitles->GetString("ResBRLK->TITLE"), CText("Birds of prey"));
    EXPECT_EQ(pTitleView->GetString("TITLE"), CText("Birds of prey")) << "the view is back on the line's title";
    ASSERT_EQ(pTitles->Skip(1), 1);
    EXPECT_EQ(pTitles->GetString("ResBRLK->TITLE"), CText("Painting"));
    EXPECT_EQ(pTitles->GetString("ResBRLK->PUBYEAR"), CText("1999"));
    dlg.PostReport();
}

TEST_F(CAuthorRptDlgTest, ADepartmentPassesATitleThroughOneOfItsSubjects)
{
    CAuthorRptDlg& dlg = *m_pDlg;
    auto* pDept = GetDlgItemAs<CDeptCombo>(&dlg, IDC_CAT_DEPT);
    ASSERT_TRUE(pDept->SelectCode("SCI"));
    ASSERT_TRUE(dlg.PreReport());
    // Painting has no subjects: refused.
    EXPECT_EQ(TitlesOf("ADAMS", "AUTHORTITLES", false), "Birds of prey");
    EXPECT_EQ(Names(Authors(false), "AUTNAME"), "ADAMS|BAKER");
    EXPECT_EQ(dlg.Retrieve("CRITERIA"),
              CText("Restrictions:") + Spaces(27) + "\n\n" + "Department: Science" + Spaces(11) + "\n\n");
    dlg.PostReport();
    // A report after a report starts with every restriction empty.
    EXPECT_EQ(pDept->GetCurSel(), -1);
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(TitlesOf("ADAMS", "AUTHORTITLES", false), "Birds of prey|Painting");
    dlg.PostReport();
}

TEST_F(CAuthorRptDlgTest, CriteriaOfTheRangeAndTheSites)
{
    CAuthorRptDlg& dlg = *m_pDlg;
    dlg.SetDlgItemText(IDC_253_HEADING_TO, "ADAMS");
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_ALLSITES)->Click();
    ASSERT_TRUE(dlg.PreReport());
    const CText strLineFrom = (Spaces(10) + "From: first author" + Spaces(40)).Left(40);
    const CText strLineTo = (Spaces(10) + "To:   ADAMS" + Spaces(40)).Left(40);
    EXPECT_EQ(dlg.Retrieve("CRITERIA"), CText("Restrictions:") + Spaces(27) + "\n\n" + "Range:" + Spaces(24) + "\n" +
                                            strLineFrom + "\n" + strLineTo + "\n\n" + "Sites:All" + Spaces(21) +
                                            "\n\n");
    // Both author views are restricted.
    EXPECT_EQ(Names(Authors(false), "AUTNAME"), "ADAMS");
    EXPECT_EQ(Names(Authors(true), "AUTNAME"), "ADAMS");
    dlg.PostReport();
    EXPECT_EQ(Names(Authors(true), "AUTNAME"), "ADAMS|BAKER|COOK");
}

TEST_F(CAuthorRptDlgTest, TheListsAreFilledWhenTheDialogOpens)
{
    EXPECT_EQ(GetDlgItemAs<CListBox>(m_pDlg.get(), IDC_CAT_GMD)->GetCount(), 1);
    EXPECT_EQ(GetDlgItemAs<CListBox>(m_pDlg.get(), IDC_CAT_LOANCATS)->GetCount(), 1);
    EXPECT_EQ(m_pDlg->GetDlgItem(1005), nullptr) << "no locations list";
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_TRUE(screencheck::FitsScreen(pWindow));
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

TEST_F(CAuthorRptDlgTest, AuthorFieldsReadEmptyWithoutTheAuthorTable)
{
    m_library.BreakTable("LAuthor");
    // A thread that has not read the author table's layout cannot open it.
    CText strName = "unread";
    std::thread([&] {
        CAuthorTitlesTable table;
        if (!table.Create() || !table.AppendBlank())
            return;
        table.Replace("AUTCODE", "A1");
        table.ReplaceRecord();
        strName = table.GetString("AUTNAME") + table.GetString("AuthorCode->AUTNAME");
        table.Close();
        (void)table.EraseTable(1);
    }).join();
    EXPECT_EQ(strName, CText());
}

TEST_F(CAuthorRptDlgTest, NothingToPrintResetsTheChainAndEndsTheWaitCursor)
{
    CAuthorRptDlg& dlg = *m_pDlg;
    dlg.SetDlgItemText(IDC_253_HEADING_FROM, "ZZZ");
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(dlg.PreReport());
    EXPECT_FALSE(dlg.IsWaitCursor());
    for (const char* psz : {"AUTHORCATALOGUE", "AUTHORCATALOGUEALL"})
        EXPECT_FALSE(dynamic_cast<ILinkFilter*>(dlg.GetView(psz))->IsActive()) << psz;
    EXPECT_FALSE(static_cast<CTitleFilterView*>(dlg.GetView("TITLESOURCE"))->IsActive());
    EXPECT_EQ(Names(Authors(true), "AUTNAME"), "ADAMS|BAKER|COOK");
}

// During a run the dialog's thread waits for the report without handling
// its messages: a printer's thread walks the authors and their title lines
// and is answered from what Print fixed. A title linked twice to an author
// is a line for each link; a title held elsewhere is no line.
TEST_F(CAuthorRptDlgTest, ThePrintersThreadsAreAnsweredWithoutTheDialogsThread)
{
    CLAutCat links;
    CTestLibrary::AddRecord(links, {{"AUTCODE", "A2"}, {"BRLK", "T2"}}, {});
    std::vector<std::string> aAsked;
    std::string strCriteria;
    COffThreadPrinter printer([&](IReportDatabase& db) {
        aAsked.push_back(db.Retrieve("PREFIX").str() + " " + db.Retrieve("layout").str());
        strCriteria = db.Retrieve("CRITERIA").str();
        CDBViewOuter* pAuthors = db.GetDBFile("AUTHORCATALOGUE");
        for (int bOn = pAuthors && pAuthors->GoTop(); bOn; bOn = pAuthors->Skip(1))
        {
            aAsked.push_back(pAuthors->GetString("AUTNAME").str());
            CDBViewOuter* pTitles = db.GetDBFile("AUTHORTITLES");
            for (int bTitle = pTitles->GoTop(); bTitle; bTitle = pTitles->Skip(1))
                aAsked.push_back("  " + pTitles->GetString("ResBRLK->TITLE").str() + " " +
                                 pTitles->GetString("ResBRLK->PUBYEAR").str() + " " +
                                 pTitles->GetString("ResBRLK->CopyBRLK->LOCATION").str() +
                                 pTitles->GetString("ResBRLK->CopyBRLK->DEWCLASS").str() + " " +
                                 pTitles->GetString("AUTNAME").str());
        }
    });
    CAuthorRptDlg& dlg = *m_pDlg;
    dlg.SetDlgItemText(IDC_CALL_LOC_FROM, "A");
    dlg.SetDlgItemText(IDC_CALL_CLAS_FROM, "600");
    dlg.SetDlgItemText(IDC_CALL_LOC_TO, "B");
    dlg.SetDlgItemText(IDC_CALL_CLAS_TO, "599");
    ASSERT_TRUE(GetDlgItemAs<CReportCombo>(&dlg, IDC_CAT_FORMAT)->ChooseLayout("01"));
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_PRINT)->Click();

    EXPECT_TRUE(printer.AnsweredInTime()) << "a question waited for the dialog's thread";
    EXPECT_EQ(aAsked, (std::vector<std::string>{"AUTHOC 01", "ADAMS", "  Birds of prey 2005 B598 ADAMS",
                                                "  Painting 1999 A700 ADAMS", "BAKER", "  Birds of prey 2005 B598 BAKER",
                                                "  Birds of prey 2005 B598 BAKER"}));
    EXPECT_NE(strCriteria.find("Call numbers:"), std::string::npos) << strCriteria;
    // After the run the dialog answers from its controls again: the layout
    // printed is chosen again, ready for the next report.
    EXPECT_EQ(dlg.Retrieve("LAYOUT"), CText("01"));
}
