// The receive run: the copies and their fields, accession numbers, the
// duplicate prompt, a cancelled or stopped run, the issue's update, the
// issue's own resource, the articles, and what an exception leaves behind.
#include "ChangeLogTitles.h"
#include "ReceiveFixture.h"

#include "ReceiveProgressDlg.h"

#include "VUMAX32/LArticle.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LSubCat.h"

using namespace kel201test;

namespace
{

class CReceiveProcessTest : public CReceiveTest
{
protected:
    ~CReceiveProcessTest() override
    {
        CReceiveProgressDlg::SetStepObserverForTest({});
        CDBView::FailAppendsForTest("LBARITEM", 0);
        CDBView::FailLogOpensForTest("LBARITEM", 0);
        CDBView::ThrowOnAppendForTest("LBARITEM", -1);
    }

    // The report dialog offered after the run answers No Print; its message
    // goes to pstrMessage.
    void ExpectReport(std::string* pstrMessage)
    {
        m_user.OnModal(IDD_CIRCULATION_LIST_REPORT, [=](CWnd* pWnd) -> INT_PTR {
            if (pstrMessage)
                *pstrMessage = static_cast<CQorDlg*>(pWnd)->GetDlgItemText(IDC_CLR_MESSAGE).str();
            return IDCANCEL;
        });
    }
    // Receives with the first barcode and number; fnSet fills the dialog
    // before Process. Returns the dialog's result; pstrAfter gets what it
    // shows when it stays open ("first barcode|number|accession").
    INT_PTR Receive(const char* pszBarcode, const char* pszNumber,
                    const std::function<void(CReceiveIssueDlg&)>& fnSet = {}, std::string* pstrAfter = nullptr)
    {
        Initiate(pszBarcode, pszNumber);
        return RunReceive(m_nIssue, 'C', [&](CReceiveIssueDlg& dlg) -> INT_PTR {
            EXPECT_TRUE(GetDlgItemAs<CLocnCombo>(&dlg, IDC_REC_LOCATION)->SelectCode("MAI"));
            EXPECT_TRUE(GetDlgItemAs<CRLCatCombo>(&dlg, IDC_REC_LOANCAT)->SelectCode("N"));
            dlg.SetDlgItemText(IDC_REC_CLASS, "050");
            if (fnSet)
                fnSet(dlg);
            GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
            if (!dlg.IsOpen())
                return dlg.GetResult();
            if (pstrAfter)
                *pstrAfter = dlg.GetDlgItemText(IDC_REC_FIRST_BARCODE).str() + "|" +
                             dlg.GetDlgItemText(IDC_REC_NUMBER).str() + "|" + std::to_string(dlg.GetRemaining()) + "|" +
                             (dlg.GetDlgItem(IDOK)->IsWindowEnabled() ? "on" : "off");
            return IDCANCEL;
        });
    }
    // The copies of a title, "BARCODE|REFNO", in barcode order.
    static std::vector<std::string> Copies(const char* pszBrlk = "0000042", const char* pszField = "REFNO")
    {
        std::vector<std::string> a;
        CCopyBarcode copies;
        EXPECT_TRUE(copies.Use(0, 1));
        for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
            if (copies.GetString("BRLK") == pszBrlk)
                a.push_back(copies.GetString("BARCODE").str() + "|" + copies.GetString(pszField).str());
        return a;
    }
    static CText IssueField(long nRecNo, const char* pszField)
    {
        CLIssues issues;
        EXPECT_TRUE(issues.Use(0, 1));
        if (!issues.GoTo(nRecNo) || issues.IsDeleted())
            return "<deleted>";
        return issues.GetString(pszField);
    }
    static void SetMissing(long nRecNo)
    {
        CLIssues issues;
        ASSERT_TRUE(issues.Use(1, 1));
        ASSERT_TRUE(issues.GoTo(nRecNo));
        ASSERT_TRUE(issues.Lock(0, -1));
        issues.Replace("MISSING", true);
        issues.Unlock(-1);
    }
};

TEST_F(CReceiveProcessTest, CopiesGetConsecutiveBarcodesAndAccessionNumbersAndTheFieldsOfTheDialog)
{
    const long nMay = AddIssue("PER001", CDate(1, 5, 2024));
    const long nApril = AddIssue("PER001", CDate(1, 4, 2024));
    const long nMarch = AddIssue("PER001", CDate(1, 3, 2024));
    SetMissing(nApril);
    CQorControl::m_sParams.SetText("SchoolNum", "S1");
    std::string strMessage;
    ExpectReport(&strMessage);
    CText strAccession;
    EXPECT_EQ(Receive("AB09", "3", [&](CReceiveIssueDlg& dlg) { dlg.SetDlgItemText(IDC_REC_ACCESSION, "00120"); }),
              IDOK);
    EXPECT_EQ(Copies(), (std::vector<std::string>{"AB09|00120", "AB10|00121", "AB11|00122"}));
    EXPECT_EQ(strMessage, "Receive process completed.\nCopies received: 3");
    EXPECT_EQ(g_sNextReceiveBarcode, CText("AB12"));

    CCopyBarcode copy;
    ASSERT_TRUE(copy.Use(0, 1));
    ASSERT_TRUE(copy.Seek(copy.Key("AB10")));
    const std::pair<const char*, const char*> aFields[] = {
        {"BRLK", "0000042"},    {"LOCATION", "MAI"}, {"DEWCLASS", "050"},    {"COMMENT", "June"},
        {"LOANSTATUS", "N"},    {"STATUS", "C"},     {"RECEIVED", "10/06/2024"}, {"COST", "25.00"},
        {"SCHOOL", "S1"},       {"FULLPDATE", "01/06/2024"}, {"DISSCODE", "123-456"}, {"TOBIND", "F"},
        {"COPYNUM", "0"},
    };
    for (auto [pszField, pszValue] : aFields)
    {
        const CText strValue = copy.GetFieldType(pszField) == 'D' ? copy.GetDate(pszField).Export(-2)
                               : copy.GetFieldType(pszField) == 'L' ? CText(copy.GetBool(pszField) ? "T" : "F")
                                                                   : copy.GetString(pszField);
        EXPECT_EQ(strValue, CText(pszValue)) << pszField;
    }
    // Every copy expected came: the issue goes, and the issues before it are
    // marked missing back to the first one already missing.
    EXPECT_EQ(IssueField(m_nIssue, "PERCODE"), CText("<deleted>"));
    EXPECT_EQ(IssueField(nMay, "MISSING"), CText("T"));
    EXPECT_EQ(IssueField(nApril, "MISSING"), CText("T"));
    EXPECT_EQ(IssueField(nMarch, "MISSING"), CText("F"));
    EXPECT_EQ(LogTitles("LBARITEM"), std::vector<std::string>(3, "01/06/2024 - June"));
    EXPECT_EQ(LogTitles("LISSUES"), (std::vector<std::string>{"", "Mark missing"}));
}

TEST_F(CReceiveProcessTest, AccessionNumbersFromTheBarcodeOrTheNextNumber)
{
    const struct
    {
        const char* pszName;
        bool bMatchBar;
        const char* pszAccession;
        std::vector<std::string> aCopies;
        const char* pszNextAfter;
    } aCases[] = {
        {"from the barcode", true, ".NEXT.", {"ABCDEF01|ABCDEF", "ABCDEF02|ABCDEF"}, "00500"},
        {"the next number", false, ".NEXT.", {"ABCDEF01|00500", "ABCDEF02|00501"}, "00502"},
        {"none", false, "", {"ABCDEF01|", "ABCDEF02|"}, "00500"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CCopyBarcode copies;
        ASSERT_TRUE(copies.Use(1, 1));
        for (int bOn = copies.GoTop(); bOn; bOn = copies.GoTop())
        {
            ASSERT_TRUE(copies.Lock(0, -1));
            copies.Delete();
            copies.Unlock(-1);
        }
        SetIssueCopies(m_nIssue, 3);
        m_library.SetParameter("NextAccNum", "00500");
        m_library.SetParameter("MatchBar", c.bMatchBar ? "T" : "F");
        CQorControl::m_sParams.SetFlag("MatchBar", c.bMatchBar);
        CQorControl::m_sParams.SetText("NextAccNum", "00500");
        ExpectReport(nullptr);
        Receive("ABCDEF01", "2", [&](CReceiveIssueDlg& dlg) { dlg.SetDlgItemText(IDC_REC_ACCESSION, c.pszAccession); });
        EXPECT_EQ(Copies(), c.aCopies);
        EXPECT_EQ(CQorControl::m_sParams.GetNextAccNum(), CText(c.pszNextAfter));
    }
}

TEST_F(CReceiveProcessTest, CancelAfterTwoOfFiveLeavesTheRestExpectedAndTheIssueMissing)
{
    SetIssueCopies(m_nIssue, 5);
    CReceiveProgressDlg::SetStepObserverForTest([](CReceiveProgressDlg& progress, int nSteps) {
        if (nSteps == 2)
            progress.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    std::string strMessage;
    ExpectReport(&strMessage);
    std::string strAfter;
    EXPECT_EQ(Receive("P100", "5", {}, &strAfter), IDCANCEL);
    EXPECT_EQ(strMessage, "Process cancelled.\nTotal attempted: 5\nNumber completed: 2");
    EXPECT_EQ(strAfter, "P102|3|3|on");
    EXPECT_EQ(g_sNextReceiveBarcode, CText("P102"));
    EXPECT_EQ(Copies().size(), 2u);
    EXPECT_EQ(IssueField(m_nIssue, "COPIES"), CText("3"));
    EXPECT_EQ(IssueField(m_nIssue, "MISSING"), CText("T"));
}

TEST_F(CReceiveProcessTest, DuplicateBarcodesAskAbortIgnoreOrIgnoreAll)
{
    const struct
    {
        const char* pszName;
        std::vector<int> aButtons;  // the prompt's answers, by button id
        std::vector<std::string> aNew;
    } aCases[] = {
        {"abort", {IDOK}, {"AB09"}},
        {"ignore asks again", {IDC_EXISTS_IGNORE, IDC_EXISTS_IGNORE}, {"AB09", "AB10", "AB11"}},
        {"escape ignores", {IDCANCEL, IDCANCEL}, {"AB09", "AB10", "AB11"}},
        {"ignore all asks once", {IDC_EXISTS_IGNORE_ALL}, {"AB09", "AB10", "AB11"}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CCopyBarcode copies;
        ASSERT_TRUE(copies.Use(1, 1));
        for (int bOn = copies.GoTop(); bOn; bOn = copies.GoTop())
        {
            ASSERT_TRUE(copies.Lock(0, -1));
            copies.Delete();
            copies.Unlock(-1);
        }
        m_library.AddCopy("AB10", "OTHER");
        m_library.AddCopy("AB11", "OTHER");
        SetIssueCopies(m_nIssue, 3);
        std::vector<std::string> aShown;
        for (int nButton : c.aButtons)
            m_user.OnModal(IDD_BARCODE_EXISTS, [&aShown, nButton](CWnd* pWnd) -> INT_PTR {
                auto* pDlg = static_cast<CQorDlg*>(pWnd);
                aShown.push_back(pDlg->GetDlgItemText(IDC_EXISTS_BARCODE).str());
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
                return pDlg->GetResult();
            });
        ExpectReport(nullptr);
        Receive("AB09", "3", {});
        std::vector<std::string> aNew;
        for (const std::string& str : Copies())
            aNew.push_back(str.substr(0, str.find('|')));
        EXPECT_EQ(aNew, c.aNew);
        EXPECT_EQ(aShown.size(), c.aButtons.size());
        EXPECT_EQ(aShown.front(), "AB10");
    }
}

TEST_F(CReceiveProcessTest, ANewResourceForEachIssue)
{
    CPeriodCode period;
    ASSERT_TRUE(period.Use(1, 1));
    ASSERT_TRUE(period.Seek(period.Key("PER001")));
    ASSERT_TRUE(period.Lock(0, -1));
    period.Replace("NEWISSUE", true);
    period.Unlock(-1);
    ExpectReport(nullptr);
    EXPECT_EQ(Receive("P100", "3"), IDOK);
    CResTitle titles;
    ASSERT_TRUE(titles.Use(0, 1));
    ASSERT_TRUE(titles.Seek(titles.Key("Reading Monthly - June")));
    const CText strBrlk = titles.GetString("BRLK");
    EXPECT_NE(strBrlk, CText("0000042"));
    EXPECT_EQ(Copies(strBrlk.c_str(), "FULLPDATE").size(), 3u);
    EXPECT_TRUE(Copies().empty());
    CSerCatBRLK series;
    ASSERT_TRUE(series.Use(0, 1));
    ASSERT_TRUE(series.Seek(series.Key(strBrlk.c_str())));
    EXPECT_EQ(series.GetString("SUBCODE"), CText("REA001"));
}

TEST_F(CReceiveProcessTest, UnheldArticlesThatMatchSoftlyAreLinkedAsARun)
{
    CLArticle articles;
    long aRec[5];
    const char* apszDescs[] = {"  june ", "  june ", "July", "July", "June"};
    for (int i = 0; i < 5; ++i)
    {
        aRec[i] = CTestLibrary::AddRecord(
            articles, {{"SOURCE", "A"}, {"ARTKEY", CText().FromLong(i + 1, 7)}, {"BRLK", "0000042"},
                       {"ISSUEDESC", apszDescs[i]}, {"ARTNAME", "An article"}},
            {});
    }
    // A held article (dated) sorts after the unheld ones and keeps its date.
    const long nHeld = CTestLibrary::AddRecord(articles, {{"SOURCE", "A"}, {"ARTKEY", "9"}, {"BRLK", "0000042"}, {"ISSUEDESC", "May"},
                                       {"FULLPDATE", "20240501"}},
                            {});
    ExpectReport(nullptr);
    Receive("P100", "3");
    std::string strDates;
    CLArticle read;
    ASSERT_TRUE(read.Use(0, 1));
    for (long nRecNo : aRec)
    {
        ASSERT_TRUE(read.GoTo(nRecNo));
        strDates += read.GetDate("FULLPDATE").IsEmpty() ? "-" : "D";
    }
    // The run of "june" matches; "July" does not; a later "June" starts a
    // matching run again.
    EXPECT_EQ(strDates, "DD--D");
    ASSERT_TRUE(read.GoTo(nHeld));
    EXPECT_EQ(read.GetDate("FULLPDATE").Export(-2), CText("01/05/2024"));
    EXPECT_EQ(LogTitles("LARTICLE"), (std::vector<std::string>{"Linking articles to copies"}));
}

TEST_F(CReceiveProcessTest, AFailedAppendOrARefusedCopyLogStopsTheRunWithAMessage)
{
    for (bool bLog : {false, true})
    {
        SCOPED_TRACE(bLog ? "log" : "append");
        if (bLog)
            CDBView::FailLogOpensForTest("LBARITEM", 1);
        else
            CDBView::FailAppendsForTest("LBARITEM", 1);
        m_user.ExpectMessageBox("The copy could not be added.  Receive stopped.", IDOK, "Receive copies",
                                MB_OK | MB_ICONEXCLAMATION);
        std::string strMessage;
        ExpectReport(&strMessage);
        std::string strAfter;
        EXPECT_EQ(Receive("P100", "3", {}, &strAfter), IDCANCEL);
        EXPECT_EQ(strMessage, "Process cancelled.\nTotal attempted: 3\nNumber completed: 0");
        EXPECT_EQ(strAfter, "P100|3|3|on");
        EXPECT_TRUE(Copies().empty());
    }
}

TEST_F(CReceiveProcessTest, AnExceptionAtTheThirdCopyLeavesNoLockAndNoOpenLog)
{
    CDBView::ThrowOnAppendForTest("LBARITEM", 2);
    m_user.AnswerMessageBox(IDOK);
    std::string strAfter;
    EXPECT_EQ(Receive("P100", "3", {}, &strAfter), IDCANCEL);
    const auto aBoxes = m_user.MessageBoxes();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_NE(aBoxes[0].strText.find("append failed"), std::string::npos) << aBoxes[0].strText;
    EXPECT_EQ(Copies().size(), 2u);
    // Still open: the issue is untouched and another desk can take it on.
    EXPECT_EQ(strAfter.substr(strAfter.rfind('|')), "|on");
    CLIssues issues;
    ASSERT_TRUE(issues.Use(1, 1));
    EXPECT_TRUE(issues.Lock(0, m_nIssue));
    issues.Unlock(m_nIssue);
    CCopyBRLK copies;
    ASSERT_TRUE(copies.Use(1, 1));
    EXPECT_TRUE(copies.LogicalLock(1));
    copies.LogicalUnlock();
    EXPECT_EQ(IssueField(m_nIssue, "COPIES"), CText("3"));
    // Every bracket opened on the copies was closed.
    CDBViewOuter changes(CChangeLog::Definition());
    ASSERT_TRUE(changes.Use(0, 1));
    int nOpen = 0;
    for (int bOn = changes.GoTop(); bOn && !changes.IsEof(); bOn = changes.Skip(1))
        if (changes.GetString("FNAME") == "LBARITEM")
            nOpen += changes.GetString("TYPE") == "O" ? 1 : changes.GetString("TYPE") == "C" ? -1 : 0;
    EXPECT_EQ(nOpen, 0);
}

TEST_F(CReceiveProcessTest, BookHireAsksOnlyWithAHireFactorAndNoCopyNumber)
{
    CResBRLK titles;
    ASSERT_TRUE(titles.Use(1, 1));
    ASSERT_TRUE(titles.Seek(titles.Key("0000042")));
    ASSERT_TRUE(titles.Lock(0, -1));
    titles.Replace("HIREFAC", "1.50");
    titles.Unlock(-1);
    m_user.ExpectMessageBox("Resource details suggest that this is a bookhire resource, but a copy number has not "
                            "been given.  Leave the copy number blank?",
                            IDNO, "Receive copies", MB_YESNO);
    EXPECT_EQ(Receive("P100", "3"), IDCANCEL);
    EXPECT_TRUE(Copies().empty());
    // With a copy number nothing is asked, and the numbers go up.
    ExpectReport(nullptr);
    EXPECT_EQ(Receive("P100", "3", [](CReceiveIssueDlg& dlg) { dlg.SetDlgItemText(IDC_REC_COPYNO, "4"); }), IDOK);
    EXPECT_EQ(Copies("0000042", "COPYNUM"), (std::vector<std::string>{"P100|4", "P101|5", "P102|6"}));
}

} // namespace
