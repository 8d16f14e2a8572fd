// Component 307 through its menu entry: a file of 200 borrowers in each
// format is loaded, the host's shutdown applies it, and loading the same
// file again only updates the borrowers. Also the component as the host
// sees it, and Stop during a long prepare run.
#include "BorrowerLoadFixture.h"

#include "307Component.h"

#include "host/LoadFileShutdown.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ReportFrameRows.h"
#include "win/CodePage.h"
#include "win/Wnd.h"

#include <sstream>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel307test;

namespace
{

TEST(C307ComponentTest, TheComponentAndItsMenuPlace)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "307",
                     .nEntryIndex = 0,
                     .vecAliases = {{"System", "Data loading", "Borrower", 25}},
                     .nRights = 4,
                     .nFlags = 66}},
                   1);
}

class BorrowerLoadEndToEndTest : public CBorrowerLoadFixture
{
protected:
    bool Shutdown()
    {
        CLoadFileShutdown process(m_log);
        process.UpdateState(nullptr);
        return process.Do(true);
    }

    // Loads the file through the menu entry with the format, type F and
    // loan category B, and the given next barcode (or a prefix after
    // ".NEXT.").
    void LoadFromMenu(const std::string& strFile, const char* pszFormat, const char* pszNext, const char* pszPrefix,
                      bool bRefresh = false)
    {
        CMenuEntryRunner runner(KEL307_MODULE_DIR, "Kel307", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        m_user.ExpectMessageBox("The data has loaded successfully (pending a shutdown)", IDOK, "Data loaded");
        m_user.OnModal(IDD_BORROWER_LOAD, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            auto select = [&](int nID) { pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), 0); };
            EXPECT_TRUE(GetDlgItemAs<CComponentCombo>(pDlg, IDC_BL_FORMAT)->SelectNumber(pszFormat));
            select(IDC_BL_FORMAT);
            EXPECT_TRUE(GetDlgItemAs<CBorrowerTypeCombo>(pDlg, IDC_BL_TYPE)->SelectCode("F"));
            select(IDC_BL_TYPE);
            EXPECT_TRUE(GetDlgItemAs<CBorrLoanCatCombo>(pDlg, IDC_BL_LOANCAT)->SelectCode("B"));
            select(IDC_BL_LOANCAT);
            pDlg->SetDlgItemText(IDC_BL_NEXT, pszNext);
            pDlg->SetDlgItemText(IDC_BL_PREFIX, pszPrefix);
            pDlg->SetDlgItemText(IDC_BL_FILE, strFile.c_str());
            pDlg->CheckDlgButton(IDC_BL_REFRESH, bRefresh ? 1 : 0);
            EXPECT_TRUE(pDlg->GetDlgItem(IDOK)->IsWindowEnabled());
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return IDCANCEL;
        });
        ASSERT_TRUE(runner.Run("System", "Data loading", "Borrower"));
    }

    std::ostringstream m_log;
};

TEST_F(BorrowerLoadEndToEndTest, BothFormatsLoadedFromTheMenuAreAppliedAtShutdownAndASecondLoadUpdates)
{
    std::string strFixed;
    std::string strUser;
    for (int i = 1; i <= 200; ++i)
    {
        const std::string n = std::to_string(i);
        strFixed += "F" + n + "\t" + (i % 2 ? "M" : "F") + "\tFixed" + n + "\tGiven" + n + "\t20240101\t\t20301231\r\n";
        // User-defined: surname, an ignored column, given name, no barcode.
        strUser += "User" + n + "\tignored\tGiven" + n + "\r\n";
    }
    const std::string strFixedFile = WriteFile("fixed.txt", strFixed);
    const std::string strUserFile = WriteFile("user.txt", strUser);
    WriteOrder("SURNAME;BLANK;GIVENNAME;\r\nBARCODE;");

    for (int nRun = 1; nRun <= 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        LoadFromMenu(strFixedFile, kFixed, "F1", "");
        if (nRun == 1)
            LoadFromMenu(strUserFile, kUserDefined, ".NEXT.", "U");
        ASSERT_EQ(LoadFiles().size(), nRun == 1 ? 4u : 2u);
        ASSERT_TRUE(Shutdown()) << m_log.str();
        EXPECT_TRUE(LoadFiles().empty()) << m_log.str();
        EXPECT_EQ(Borrowers(), 400);
        EXPECT_EQ(Borrower("F7", "SURNAME"), nRun == 1 ? "Fixed7" : "Newer7");
        EXPECT_EQ(Borrower("F7", "SEX"), "M");
        EXPECT_EQ(Borrower("F7", "EXPIRY"), "20301231");
        EXPECT_EQ(Borrower("F200", "INTEXT"), "F");
        EXPECT_EQ(Borrower("F200", "BORRCAT"), "B");
        // New barcodes after the highest of the prefix on file.
        EXPECT_EQ(Borrower("U000001", "SURNAME"), "User1");
        EXPECT_EQ(Borrower("U000200", "GIVENNAME"), "Given200");
        EXPECT_EQ(Borrower("U000200", "INTEXT"), "F");
        EXPECT_EQ(Borrower("U000200", "BORRCAT"), "B");
        // The second load of the file changes one surname.
        if (nRun == 1)
        {
            strFixed.replace(strFixed.find("Fixed7\t"), 6, "Newer7");
            WriteFile("fixed.txt", strFixed);
        }
    }
}

// The same borrowers written in UTF-8 (with and without its mark),
// Windows-1252 and UTF-16: each file, loaded from the menu with the locale
// the dialog chooses for it and applied at shutdown, leaves the same names.
TEST_F(BorrowerLoadEndToEndTest, TheSameBorrowersInUtf8Windows1252AndUtf16ArriveAlike)
{
    const std::vector<std::pair<std::string, std::string>> vecNames = {
        {"M\u00fcller", "J\u00f6rg"}, {"N\u00fa\u00f1ez", "Zo\u00eb"}, {"Ch\u00e2teau", "Ren\u00e9e"}};
    std::string strText;
    for (size_t i = 0; i < vecNames.size(); ++i)
        strText += "W" + std::to_string(i + 1) + "\tF\t" + vecNames[i].first + "\t" + vecNames[i].second +
                   "\t20240101\t\t20301231\r\n";
    std::string strAnsi;
    ASSERT_TRUE(CCodePage::ToUtf8(1252, "x", strAnsi));  // the code page is known here
    strAnsi = CCodePage::FromUtf8(1252, strText);
    std::string strWide = "\xFF\xFE";
    for (char16_t c : CCodePage::Utf8ToUtf16(strText))
        strWide += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    const std::pair<const char*, std::string> aFiles[] = {
        {"utf8.txt", strText},
        {"ansi.txt", strAnsi},
        {"utf16.txt", strWide},
        {"utf8mark.txt", "\xEF\xBB\xBF" + strText},
    };
    for (const auto& [pszName, strBytes] : aFiles)
    {
        SCOPED_TRACE(pszName);
        // Each load starts from other names, so that every file must write them.
        {
            CBorrBarcode borrowers;
            borrowers.MustUse(1);
            for (size_t i = 0; i < vecNames.size(); ++i)
                if (borrowers.Seek(borrowers.Key(("W" + std::to_string(i + 1)).c_str())))
                {
                    borrowers.Replace("SURNAME", "Before");
                    borrowers.Replace("GIVENNAME", "Before");
                    borrowers.ReplaceRecord();
                }
        }
        LoadFromMenu(WriteFile(pszName, strBytes), kFixed, "W1", "");
        ASSERT_TRUE(Shutdown()) << m_log.str();
        EXPECT_TRUE(m_user.MessageBoxes().back().bExpected);
        for (size_t i = 0; i < vecNames.size(); ++i)
        {
            const std::string strBarcode = "W" + std::to_string(i + 1);
            EXPECT_EQ(Borrower(strBarcode.c_str(), "SURNAME"), vecNames[i].first) << strBarcode;
            EXPECT_EQ(Borrower(strBarcode.c_str(), "GIVENNAME"), vecNames[i].second) << strBarcode;
        }
    }
}

TEST_F(BorrowerLoadEndToEndTest, RefreshFromTheMenuRemovesAtShutdownTheBorrowersTheFileNoLongerHolds)
{
    const std::string strFile = WriteFile("staff.txt", "S1\tM\tOne\t\t\t\t\r\nS2\tF\tTwo\t\t\t\t\r\nS3\tM\tThree\t\t\t\t\r\n");
    LoadFromMenu(strFile, kFixed, "S1", "", true);
    ASSERT_TRUE(Shutdown()) << m_log.str();
    EXPECT_EQ(Borrowers(), 3);
    WriteFile("staff.txt", "S1\tM\tOne\t\t\t\t\r\nS3\tM\tThree\t\t\t\t\r\n");
    LoadFromMenu(strFile, kFixed, "S1", "", false);
    ASSERT_TRUE(Shutdown()) << m_log.str();
    EXPECT_EQ(Borrowers(), 3) << "without Refresh nobody goes";
    LoadFromMenu(strFile, kFixed, "S1", "", true);
    ASSERT_TRUE(Shutdown()) << m_log.str();
    EXPECT_EQ(Borrowers(), 2);
    EXPECT_EQ(Borrower("S2", "SURNAME"), "(none)");
    EXPECT_EQ(Borrower("S3", "SURNAME"), "Three");
    EXPECT_NE(m_log.str().find("refreshed: 1 borrowers not in the file removed, 0 kept"), std::string::npos)
        << m_log.str();
}

// A records-form file whose lines the applier cannot take is refused whole,
// naming the file and the line.
TEST_F(BorrowerLoadEndToEndTest, ARecordsFileWithABadLineIsRefusedAtShutdown)
{
    const struct
    {
        const char* pszText;
        const char* pszWhy;
    } aCases[] = {
        {"BARCODE=R1\nSURNAME=Good\n\nBARCODE=R2\nNOSUCHFIELD=x\n\n", ", line 5: the line names no borrower field"},
        {"BARCODE=R1\nEXPIRY=20241341\n\n", ", line 2: EXPIRY \"20241341\" is not a date"},
        {"SURNAME=Nobody\n\n", ", line 1: the borrower has no barcode"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        m_log.str("");
        CMarcLoadHeader header('B', false, 0);
        header.SetFileType('B');
        const CText strData = header.CreateUniqueDataFile('B');
        std::ofstream(strData.str(), std::ios::binary) << c.pszText;
        header.SetComponentID("389");
        header.SetFormat("RECORDS");
        header.SetLoanCat("A");
        header.SetBorrowerType('D');
        ASSERT_TRUE(header.Save(header.GetHeaderFile('P')));
        ASSERT_TRUE(Shutdown());
        const std::string strName = fs::path(strData.str()).filename().string();
        EXPECT_NE(m_log.str().find(strName + c.pszWhy), std::string::npos) << m_log.str();
        EXPECT_EQ(Borrowers(), 0);
        EXPECT_TRUE(LoadFiles().empty());
    }
}

TEST_F(BorrowerLoadEndToEndTest, StopDuringThePrepareRunLeavesNoLoadFile)
{
    std::string strFixed;
    for (int i = 1; i <= 3000; ++i)
        strFixed += "S" + std::to_string(i) + "\tM\tStop\tMe\t\t\t\r\n";
    const std::string strFile = WriteFile("stop.txt", strFixed);
    Open();
    Fill(strFile);
    Type(IDC_BL_PREFIX, "S");
    // Stop waits in the queue; the bar's first report lets it through.
    ASSERT_TRUE(Dlg().PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BL_STOP, BN_CLICKED), 0));
    Click(IDOK);
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_TRUE(LoadFiles().empty());
    EXPECT_FALSE(Dlg().GetDlgItem(IDC_BL_STOP)->IsWindowVisible());
    EXPECT_FALSE(Dlg().GetDlgItem(IDC_BL_PROGRESS)->IsWindowVisible());
    // The file stays in the box for another try.
    EXPECT_EQ(Text(IDC_BL_FILE), CText(strFile));
}

} // namespace
