// The notice dialog: its record sets for the layout, the e-mail choice,
// the address block and notice message, the fields a layout reads from a
// match record, and the dialog's dates, Print button and a match table
// that cannot be made.
#include "SDINoticeFixture.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "KelRept/ReportInterfaces.h"
#include "outside/ReportPrinter.h"
#include "testing/ShippedLayouts.h"
#include "testing/OffThreadPrinter.h"
#include "win/Wnd.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAuthor.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LSubhead.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

using namespace kel178test;

namespace
{

// The constructor supplies a title reachable by author and by subject, and a periodical title with
// two articles. A test adds borrowers and entries, calls Open, then SetRange, and only then reads
// the record sets or fields; Walk relies on that order because it opens nothing itself.
class CSDINoticeDlgTest : public CSDINoticeTest
{
protected:
    CSDINoticeDlgTest()
    {
        AddTitle("0000001", "Volcanoes", "20260310");
        AddAuthorLink("0000001", "000001");
        AddSubjectLink("0000001", "S", "000020");
        m_library.AddCopy("C91", "0000009", {{"FULLPDATE", "20260310"}});
        // Catalogued in 2020, outside the ranges used here, so this title turns up through its
        // articles and not on its own account.
        AddTitle("0000009", "Earth monthly", "20200101");
        // Both articles share title, issue and author, so they stay two notifications only if the
        // article key is part of what tells them apart.
        for (const char* pszKey : {"0000001", "0000002"})
        {
            AddArticle(pszKey, "Lava", "0000009", "20260310", {{"ISSUEDESC", "March issue"}, {"PAGE", "12"}});
            AddArticleLink<CLAutart>(pszKey, "AUTCODE", "000002");
        }
    }
    // Lines of the three record sets as the layout walks them, one text per
    // borrower: "borrower: notifications (criteria each)".
    std::vector<std::string> Walk()
    {
        std::vector<std::string> aLines;
        CDBViewOuter* pBorrowers = m_pDlg->GetDBFile(kBorrowerNotice);
        EXPECT_NE(pBorrowers, nullptr);
        for (int bOn = pBorrowers->GoTop(); bOn; bOn = pBorrowers->Skip(1))
        {
            std::string strLine = pBorrowers->GetString("BORRCODE").str() + ":";
            // The inner sets depend on where the outer ones stand, so each is asked for and sent
            // to its top again after the outer set has moved. Fetching them once before the loops
            // would lose that order.
            CDBViewOuter* pNotices = m_pDlg->GetDBFile(kNotification);
            for (int bNotice = pNotices->GoTop(); bNotice; bNotice = pNotices->Skip(1))
            {
                CDBViewOuter* pCriteria = m_pDlg->GetDBFile(kMatchingCriteria);
                int nCriteria = 0;
                for (int bCriterion = pCriteria->GoTop(); bCriterion; bCriterion = pCriteria->Skip(1))
                    ++nCriteria;
                // BRLK and ARTKEY are joined without a separator: article 0000001 in title 0000009
                // with one entry behind it reads "00000090000001(1)". A plain title has an empty
                // ARTKEY and reads "0000001(2)".
                strLine += " " + pNotices->GetString("BRLK").str() + pNotices->GetString("ARTKEY").str() + "(" +
                           std::to_string(nCriteria) + ")";
            }
            aLines.push_back(strLine);
        }
        return aLines;
    }
    void SetRange(const char* pszFrom, const char* pszTo, int nEmail = -1)
    {
        m_pDlg->SetDlgItemText(IDC_178_DATE_FROM, pszFrom);
        m_pDlg->SetDlgItemText(IDC_178_DATE_TO, pszTo);
        GetDlgItemAs<CComboBox>(m_pDlg.get(), IDC_178_EMAIL)->SetCurSel(nEmail);
        // MatchInterestProfiles is not called here, unlike in the fixture's Match, so the sets
        // read afterwards hold rows only if the dialog does the matching on its own.
        EXPECT_TRUE(m_pDlg->OpenViews());
    }
};

TEST_F(CSDINoticeDlgTest, RecordSetsGiveABorrowerEachNotificationOnceWithEveryEntryBehindIt)
{
    // Both of R1's entries lead to title 0000001, which must give one notification with two
    // criteria and not two notifications. R2's one entry finds two articles, hence two
    // notifications with one criterion each.
    AddBorrower("R1");
    AddEntry("R1", "A", "000001");
    AddEntry("R1", "S", "000020");
    AddBorrower("R2");
    AddEntry("R2", "A", "000002");
    AddBorrower("R3"); // no entries, no notice
    Open();
    SetRange("01/03/2026", "31/03/2026");
    EXPECT_EQ(Walk(), (std::vector<std::string>{"R1: 0000001(2)", "R2: 00000090000001(1) 00000090000002(1)"}));
}

// Each run empties the match table and numbers its records afresh: what
// the links found for the last run's records, and the catalogue as it was
// then, must not show through.
TEST_F(CSDINoticeDlgTest, EachRunNamesItsOwnTitlesAsTheCatalogueHasThemNow)
{
    // Glaciers falls in the January run and Volcanoes in the March runs, both by author 000001, so
    // R1's single entry finds exactly one title in each run.
    AddTitle("0000002", "Glaciers", "20260110", {{"GMDCODE", "BK"}});
    AddAuthorLink("0000002", "000001");
    AddAuthorLink("0000002", "000003");  // no such author: left out
    CLAuthor authors;
    CLibraryBuilder::AddRecord(authors, {{"AUTCODE", "000001"}, {"AUTNAME", "Carson, Rachel"}}, {});
    // This author is on file from the start but is linked to a title only by rename, before the
    // third run.
    CLibraryBuilder::AddRecord(authors, {{"AUTCODE", "000004"}, {"AUTNAME", "Ames, Ada"}}, {});
    CLGMD gmds;
    CLibraryBuilder::AddRecord(gmds, {{"GMDCODE", "BK"}, {"DESC", "Book"}}, {});
    AddBorrower("R1");
    AddEntry("R1", "A", "000001");
    Open();
    // Changes the title's own record and adds a link in another table, so the third run shows
    // whether both are read again. It needs no capture because AddAuthorLink is static.
    const auto rename = [](const char* pszBrlk, const char* pszTitle, const char* pszAuthor) {
        CResBRLK titles;
        ASSERT_TRUE(titles.Use(1, 1));
        ASSERT_TRUE(titles.Seek(titles.Key(pszBrlk)));
        CLogFileScope log(titles, pszBrlk);
        titles.Replace("TITLE", pszTitle);
        titles.ReplaceRecord();
        AddAuthorLink(pszBrlk, pszAuthor);
    };
    struct SCase
    {
        const char* pszFrom;
        const char* pszTo;
        const char* pszTitle;
    };
    // The last two cases use the same range, so nothing but the change to the catalogue can make
    // their texts differ.
    const SCase aCases[] = {
        {"01/01/2026", "31/01/2026", "Glaciers [Book] / Carson, Rachel"},
        {"01/03/2026", "31/03/2026", "Volcanoes / Carson, Rachel"},
        {"01/03/2026", "31/03/2026", "Volcanoes of Iceland / Carson, Rachel; Ames, Ada"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszTitle);
        // The third case is recognised by its address, which works because c is a reference into
        // aCases. The rename has to come before SetRange so that the new run sees it.
        if (&c == &aCases[2])
            rename("0000001", "Volcanoes of Iceland", "000004");
        SetRange(c.pszFrom, c.pszTo);
        CDBViewOuter* pBorrowers = m_pDlg->GetDBFile(kBorrowerNotice);
        ASSERT_TRUE(pBorrowers->GoTop());
        CDBViewOuter* pNotices = m_pDlg->GetDBFile(kNotification);
        ASSERT_TRUE(pNotices->GoTop());
        EXPECT_EQ(pNotices->GetString("TITLE_GMD_SOR"), c.pszTitle);
        // As the title itself says it.
        CResBRLK title;
        // A table opened afresh for this case gives a second reading of the same text, so the
        // match record and the title have to agree with each other as well as with the expected
        // string.
        ASSERT_TRUE(title.Use(0, 1));
        ASSERT_TRUE(title.Seek(title.Key(pNotices->GetString("BRLK", 0).c_str())));
        EXPECT_EQ(title.GetString("TITLE_GMD_SOR"), c.pszTitle);
    }
}

TEST_F(CSDINoticeDlgTest, TheEmailChoiceSelectsBorrowers)
{
    // The three borrowers have the same entry and differ only in the address. E2's three spaces
    // must count as no address, which puts E2 beside E3 under choice 2.
    for (auto [pszBorrower, pszEmail] : {std::pair{"E1", "pat@school.example"}, {"E2", "   "}, {"E3", ""}})
    {
        AddBorrower(pszBorrower, pszEmail);
        AddEntry(pszBorrower, "A", "000001");
    }
    Open();
    struct SCase
    {
        int nChoice;
        std::vector<std::string> aBorrowers;
    };
    // No selection (-1) and choice 0 both take everybody, 1 takes those with an address and 2
    // those without.
    for (const SCase& c : {SCase{-1, {"E1:", "E2:", "E3:"}}, SCase{0, {"E1:", "E2:", "E3:"}}, SCase{1, {"E1:"}},
                           SCase{2, {"E2:", "E3:"}}})
    {
        SCOPED_TRACE(c.nChoice);
        SetRange("01/03/2026", "", c.nChoice);
        std::vector<std::string> aBorrowers;
        for (const std::string& strLine : Walk())
            aBorrowers.push_back(strLine.substr(0, strLine.find(':') + 1));
        EXPECT_EQ(aBorrowers, c.aBorrowers);
    }
}

TEST_F(CSDINoticeDlgTest, AddressBlockAndNoticeMessage)
{
    struct SCase
    {
        const char* pszBorrower;
        const char* pszType;
        std::string strBlock;
    };
    const SCase aCases[] = {
        {"D1", "D", "Roll class : 7A\nStudent : Pat D1\n\n"},
        {"F1", "F", "Department : 7A\nStaff member : Pat F1\n\n"},
        {"I1", "I", "Acme School\n\n\n\n\n"},
        {"X1", "E", "Pat X1\n\n\n\n\n"},
        {"Z1", "Q", ""},
    };
    for (const SCase& c : aCases)
    {
        AddBorrower(c.pszBorrower, "",
                    {{"INTEXT", c.pszType}, {"GIVENNAME", "Pat"}, {"GROUPCODE", "7A"}, {"INSTITUTION", "Acme School"}});
        AddEntry(c.pszBorrower, "A", "000001");
    }
    Open();
    SetRange("01/03/2026", "");
    EXPECT_TRUE(m_pDlg->Retrieve("SDI_NOTICE_MESSAGE").IsEmpty());
    CDBViewOuter* pBorrowers = m_pDlg->GetDBFile(kBorrowerNotice);
    int n = 0;
    for (int bOn = pBorrowers->GoTop(); bOn; bOn = pBorrowers->Skip(1), ++n)
    {
        // Stops the test before a sixth borrower would index past the end of aCases; this number
        // and the count after the loop must change with the table.
        ASSERT_LT(n, 5);
        SCOPED_TRACE(aCases[n].pszBorrower);
        // The block belongs to the borrower on which the set stands at that moment, so it is read
        // after each move.
        EXPECT_EQ(m_pDlg->Retrieve("ADDRESS_BLOCK").str(), aCases[n].strBlock);
    }
    // Without this count a set that ended early, or was empty, would pass unnoticed.
    EXPECT_EQ(n, 5);

    CLOverFlw overflow;
    ASSERT_TRUE(overflow.Use(1, 1));
    // The message is stored while the dialog is open and must show at the next Retrieve, without
    // its trailing blanks.
    overflow.SetOFlow("HSDIMSG", "New in the library:   ");
    EXPECT_EQ(m_pDlg->Retrieve("SDI_NOTICE_MESSAGE"), "New in the library:");
}

TEST_F(CSDINoticeDlgTest, MatchRecordsDescribeTheirEntryAndWhatWasFound)
{
    CLAuthor authors;
    CLibraryBuilder::AddRecord(authors, {{"AUTCODE", "000001"}, {"AUTNAME", "Carson, Rachel"}}, {});
    CLDept depts;
    CLibraryBuilder::AddRecord(depts, {{"DEPCODE", "SCI"}, {"DESC", "Science"}}, {});
    CLSubhead subjects;
    for (auto [pszCode, pszName, pszType] : {std::tuple{"000020", "Volcanoes", "S"}, {"000030", "Rocks series", "R"},
                                            {"000040", "Geology", "T"}})
        CLibraryBuilder::AddRecord(subjects, {{"SUBCODE", pszCode}, {"SUBNAME", pszName}, {"SUBTYPE", pszType}}, {});
    CLPeriod periods;
    CLibraryBuilder::AddRecord(periods, {{"PERCODE", "PER1"}, {"TITLE", "Earth monthly"}}, {});
    AddLevel("01", "Junior", 1);
    AddLevel("03", "Senior", 3);

    // The match table is used here without a dialog, so the test has to create it first, and close
    // and erase it at the end.
    CSDIMatchTemp table;
    ASSERT_TRUE(table.CreateMatchTable());
    // Leaves the table standing on the record just written, which is why the checks can read
    // fields straight after it.
    const auto add = [&](std::initializer_list<std::pair<const char*, const char*>> aFields) {
        ASSERT_TRUE(table.AppendBlank());
        for (const auto& [pszField, pszValue] : aFields)
            table.Replace(pszField, pszValue);
        table.ReplaceRecord();
    };
    struct SCase
    {
        std::initializer_list<std::pair<const char*, const char*>> aFields;
        const char* pszDescription;
        const char* pszLevels;
        const char* pszFileDesc;
    };
    // A department adds the subject's name in brackets, and an unknown subject leaves the brackets
    // empty. Levels add their names the same way: 01 and 03 give "(Junior - Senior)", while codes
    // not on file give "( - )". An unknown FILE gives empty texts even though its code exists as a
    // topic.
    const SCase aCases[] = {
        {{{"FILE", "A"}, {"CODE", "000001"}}, "Carson, Rachel", "Carson, Rachel", "Author"},
        {{{"FILE", "D"}, {"CODE", "SCI"}, {"SUBCODE", "000020"}}, "Science (Volcanoes)", "Science (Volcanoes)",
         "Department"},
        {{{"FILE", "D"}, {"CODE", "SCI"}, {"SUBCODE", "999999"}}, "Science ()", "Science ()", "Department"},
        {{{"FILE", "P"}, {"CODE", "PER1"}}, "Earth monthly", "Earth monthly", "Periodical"},
        {{{"FILE", "R"}, {"CODE", "000030"}}, "Rocks series", "Rocks series", "Series"},
        {{{"FILE", "S"}, {"CODE", "000020"}, {"LEVELFROM", "01"}, {"LEVELTO", "03"}}, "Volcanoes",
         "Volcanoes (Junior - Senior)", "Subject"},
        {{{"FILE", "S"}, {"CODE", "000020"}, {"LEVELFROM", "08"}, {"LEVELTO", "09"}}, "Volcanoes", "Volcanoes ( - )",
         "Subject"},
        {{{"FILE", "T"}, {"CODE", "000040"}}, "Geology", "Geology", "Topic"},
        {{{"FILE", "X"}, {"CODE", "000040"}}, "", "", ""},
    };
    for (const SCase& c : aCases)
    {
        add(c.aFields);
        SCOPED_TRACE(c.pszDescription);
        EXPECT_EQ(table.GetString("CODE_DESCRIPTION"), c.pszDescription);
        EXPECT_EQ(table.GetString("CODE_DESCRIPTION_LEVELS"), c.pszLevels);
        EXPECT_EQ(table.GetString("FILE_DESC"), c.pszFileDesc);
    }
    add({{"BRLK", "0000001"}});
    EXPECT_EQ(table.GetString("TITLE_GMD_SOR"), "Volcanoes / Carson, Rachel");
    // With an article key the text describes the article instead: its name, then in brackets the
    // holding title, the issue and, after the semicolon, the page.
    add({{"BRLK", "0000009"}, {"ARTSOURCE", "L"}, {"ARTKEY", "0000001"}});
    EXPECT_EQ(table.GetString("TITLE_GMD_SOR"), "Lava (Earth monthly, March issue; 12)");
    EXPECT_EQ(table.GetDate("ArticleKey->FULLPDATE"), CDate(10, 3, 2026));
    // An unknown link name must raise an exception; an empty string would hide a misspelt field in
    // a layout.
    EXPECT_THROW((void)table.GetString("NoSuchLink->TITLE"), CQorException);

    // The borrower part is padded to 14 characters, so B1 is followed by 12 blanks before the
    // title number. With title (7), source (1) and article key (7) the full key is 14 + 7 + 1 + 7
    // = 29 characters. Four prefix parts fill it, so a further value gives an empty key.
    table.SetKeyPrefix(0, "B1");
    EXPECT_EQ(table.Key("0000001").str(), std::string("B1            0000001"));
    for (int i = 1; i < 4; ++i)
        table.SetKeyPrefix(i, i == 1 ? "0000001" : i == 2 ? "L" : "0000002");
    EXPECT_EQ(table.Key().GetLength(), 29);
    EXPECT_TRUE(table.Key("X").IsEmpty()) << "five parts";
    table.Close();
    (void)table.EraseTable(1);
}

TEST_F(CSDINoticeDlgTest, DatesAndPrintFollowWhatTheUserEntersAndAReportResetsThem)
{
    CSDINoticeDlg& dlg = Open();
    // The fixture sets today to 15 March 2026, and seven days earlier is the 8th.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_178_DATE_FROM), "08/03/2026") << "a week before today";
    EXPECT_EQ(dlg.GetDlgItemText(IDC_178_DATE_TO), "");
    EXPECT_EQ(GetDlgItemAs<CComboBox>(&dlg, IDC_178_EMAIL)->GetCurSel(), -1);
    EXPECT_EQ(GetDlgItemAs<CComboBox>(&dlg, IDC_178_EMAIL)->GetCount(), 3);
    const auto print = [&] { return dlg.GetDlgItem(IDC_178_PRINT)->IsWindowEnabled(); };
    EXPECT_FALSE(print()) << "no format chosen";
    auto* pFormat = GetDlgItemAs<CComboBox>(&dlg, IDC_178_FORMAT);
    // Any selected entry counts as a format for the Print button, so no layout file is needed in
    // this test.
    pFormat->AddString("01 Notices");
    pFormat->SetCurSel(0);
    dlg.Check();
    EXPECT_TRUE(print());
    struct SCase
    {
        const char* pszFrom;
        const char* pszTo;
        bool bPrint;
    };
    // From must be a real date, so blank and 31 February both disable Print. To may be blank for
    // an open end, but once filled in it has to be a real date too.
    for (const SCase& c : {SCase{"", "", false}, SCase{"31/02/2026", "", false}, SCase{"01/03/2026", "31/02/2026", false},
                           SCase{"01/03/2026", "", true}, SCase{"01/03/2026", "31/03/2026", true}})
    {
        SCOPED_TRACE(std::string(c.pszFrom) + "-" + c.pszTo);
        dlg.SetDlgItemText(IDC_178_DATE_FROM, c.pszFrom);
        dlg.SetDlgItemText(IDC_178_DATE_TO, c.pszTo);
        dlg.Check();
        EXPECT_EQ(print(), c.bPrint);
    }
    // Set to something other than the opening state of -1, so that keeping it can be told from
    // resetting it.
    GetDlgItemAs<CComboBox>(&dlg, IDC_178_EMAIL)->SetCurSel(2);
    dlg.PostReport();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_178_DATE_FROM), "08/03/2026") << "back to the date it opens with";
    EXPECT_EQ(dlg.GetDlgItemText(IDC_178_DATE_TO), "");
    EXPECT_EQ(pFormat->GetCurSel(), -1);
    EXPECT_EQ(GetDlgItemAs<CComboBox>(&dlg, IDC_178_EMAIL)->GetCurSel(), 2) << "the e-mail choice stays";
}

TEST_F(CSDINoticeDlgTest, AMatchTableThatCannotBeMadeEndsTheDialog)
{
    // A directory where the table's file goes.
    CSDIMatchTemp probe;
    const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / "LSDINTCE.D";
    // The subdirectory keeps the directory from being empty, so a plain delete cannot clear it out
    // of the table's way.
    std::filesystem::create_directories(dir / "blocker");
    m_user.ExpectMessageBox("Unable to create/index temporary file", IDOK, "Catalogue Update Notification",
                            MB_OK | MB_ICONSTOP);
    // IDOK is scripted but 3 is expected from DoModal, so the result has to come from the dialog
    // ending itself and not from the scripted answer.
    m_user.AnswerModal(IDD_SDINOTICE, IDOK);
    CSDINoticeDlg dlg(nullptr, &m_permission);
    EXPECT_EQ(dlg.DoModal(), 3);
    // Drops what is left of the script, in case the dialog ended before taking its answer.
    m_user.ForgetScript();
    std::filesystem::remove_all(dir);
}

// During a run the dialog's thread waits for the report without handling
// its messages: the printer's threads are answered from what Print found
// in the dialog, the matching included.
TEST_F(CSDINoticeDlgTest, ThePrintersThreadsAreAnsweredWithoutTheDialogsThread)
{
    CopyShippedLayouts(KEL178_LAYOUT_SOURCE_DIR, m_library, {"SDINFN01.ZMT"});
    AddBorrower("R1", "", {{"INTEXT", "D"}, {"GIVENNAME", "Ann"}, {"SURNAME", "Ash"}, {"GROUPCODE", "7A"}});
    AddEntry("R1", "A", "000001");
    AddBorrower("R2", "r2@school.example");
    AddEntry("R2", "A", "000001");
    // Declared before the printer, whose callback fills it by reference, so that it outlives the
    // printer.
    std::vector<std::string> aAsked;
    COffThreadPrinter printer([&](IReportDatabase& db) {
        // The field name is in lower case here and in capitals further down, and both must be
        // answered.
        aAsked.push_back(db.Retrieve("PREFIX").str() + " " + db.Retrieve("layout").str());
        CDBViewOuter* pBorrowers = db.GetDBFile(kBorrowerNotice);
        for (int bOn = pBorrowers && pBorrowers->GoTop(); bOn; bOn = pBorrowers->Skip(1))
        {
            aAsked.push_back(db.Retrieve("ADDRESS_BLOCK").str());
            CDBViewOuter* pNotices = db.GetDBFile(kNotification);
            for (int bNotice = pNotices->GoTop(); bNotice; bNotice = pNotices->Skip(1))
            {
                aAsked.push_back(pNotices->GetString("TITLE_GMD_SOR").str());
                CDBViewOuter* pCriteria = db.GetDBFile(kMatchingCriteria);
                for (int bCriterion = pCriteria->GoTop(); bCriterion; bCriterion = pCriteria->Skip(1))
                    aAsked.push_back(pCriteria->GetString("FILE_DESC").str());
            }
        }
    });
    Open();
    // Choice 2 leaves out R2, who has an address, so the list below holds R1 alone. No author
    // record is on file in this test, which is why the title reads "Volcanoes" with no name after
    // it.
    SetRange("01/03/2026", "31/03/2026", 2);
    ASSERT_TRUE(GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_178_FORMAT)->ChooseLayout("01"));
    GetDlgItemAs<CButton>(m_pDlg.get(), IDC_178_PRINT)->Click();

    EXPECT_TRUE(printer.AnsweredInTime()) << "a question waited for the dialog's thread";
    EXPECT_EQ(aAsked, (std::vector<std::string>{"SDINFN 01", "Roll class : 7A\nStudent : Ann Ash\n\n", "Volcanoes",
                                                "Author"}));
    // After the run the dialog answers from its controls again: the layout
    // printed is chosen again, ready for the next report.
    EXPECT_EQ(m_pDlg->Retrieve("LAYOUT"), CText("01"));
    // Closes the dialog while the printer still exists; left to the fixture's destructor, that
    // would happen only after the printer is gone.
    m_pDlg->DestroyWindow();
}

} // namespace
