// The borrower load dialog: when OK may be pressed, the two barcode boxes,
// the locale guess and question, Define and the field-order file, the
// refusals of bad files, and a load that leaves a file for the shutdown.
#include "BorrowerLoadFixture.h"

#include "FieldOrderDlg.h"
#include "QORDB32/DragListBox.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <functional>

using namespace kel307test;

namespace
{

// Puts the little-endian mark in front and a zero byte after each character, so "B1" becomes FF FE
// 42 00 31 00. This is right for ASCII only.
std::string Utf16(const std::string& strAscii)
{
    std::string str = "\xFF\xFE";
    for (char c : strAscii)
        str += std::string{c, '\0'};
    return str;
}

// Adds nothing to the fixture; it gives these tests a suite name apart from DefineTest, which
// shares it.
class BorrowerLoadDlgTest : public CBorrowerLoadFixture
{
};

// Checks the state of a fresh dialog, then OK and its tip for each set of inputs, and last the
// layout of the window.
TEST_F(BorrowerLoadDlgTest, ANewDialogAndWhenOKMayBePressed)
{
    const std::string strFile = WriteFile("b.txt", "B1\tM\tSmith\tAnn\t\t\t\r\n");
    const std::string strDir = Library().GetHome();
    Open();
    EXPECT_EQ(Text(IDC_BL_NEXT), CText(".NEXT."));
    EXPECT_EQ(Text(IDC_BL_PREFIX), CText(""));
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_FALSE(Enabled(IDC_BL_DEFINE));

    // Most cases spoil one input of the first, so the tip names just that one. The last case lacks
    // four, and its tip joins them with "; " in a fixed order.
    const struct
    {
        const char* pszName;
        std::string strFile;
        bool bLoanCat, bType, bLocale;
        const char* pszNext;
        const char* pszPrefix;
        bool bOK;
        const char* pszTip;  // OK's: what it waits for
    } aCases[] = {
        {"all set, .NEXT. and a prefix", strFile, true, true, true, ".NEXT.", "P", true, "Load borrowers"},
        {"a file that is not there", strFile + "x", true, true, true, ".NEXT.", "P", false,
         "OK needs: a file to load that exists"},
        {"a directory", strDir, true, true, true, ".NEXT.", "P", false, "OK needs: a file to load that exists"},
        {"no file", "", true, true, true, ".NEXT.", "P", false, "OK needs: File filled in"},
        {"no loan category", strFile, false, true, true, ".NEXT.", "P", false, "OK needs: a choice in Loan category"},
        {"no borrower type", strFile, true, false, true, ".NEXT.", "P", false, "OK needs: a choice in Borrower type"},
        {"no locale", strFile, true, true, false, ".NEXT.", "P", false, "OK needs: a choice in Locale"},
        {".NEXT. without a prefix", strFile, true, true, true, ".NEXT.", "", false,
         "OK needs: Barcode prefix filled in"},
        {".NEXT. with a prefix that is no barcode", strFile, true, true, true, ".NEXT.", "*", false,
         "OK needs: a barcode prefix, or a valid next borrower barcode"},
        {"a barcode, empty prefix", strFile, true, true, true, "B100", "", true, "Load borrowers"},
        {"nothing but the file", strFile, false, false, false, ".NEXT.", "", false,
         "OK needs: a choice in Borrower type; a choice in Loan category; Barcode prefix filled in; "
         "a choice in Locale"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // The two barcode boxes clear each other, so the order matters: the prefix is emptied,
        // then the next barcode is typed, and the case's own prefix comes last.
        Type(IDC_BL_PREFIX, "");
        Type(IDC_BL_NEXT, c.pszNext);
        Type(IDC_BL_PREFIX, c.pszPrefix);
        Choose(IDC_BL_LOANCAT, c.bLoanCat ? 0 : -1);
        Choose(IDC_BL_TYPE, c.bType ? 0 : -1);
        // Entry 1 is UTF-8, which an ASCII file fits, so typing the path afterwards leaves the
        // choice alone.
        Choose(IDC_BL_LOCALE, c.bLocale ? 1 : -1);
        Type(IDC_BL_FILE, c.strFile.c_str());
        EXPECT_EQ(Enabled(IDOK), c.bOK);
        EXPECT_EQ(Item<CButton>(IDOK).GetToolTip(), CText(c.pszTip));
        // The format is not looked at.
        ChooseFormat(kUserDefined);
        EXPECT_EQ(Enabled(IDOK), c.bOK);
    }

    // The window is shown as the last case left it, with OK disabled. Every layout fault is
    // reported as a failure of its own, so one run names them all.
    auto* pWindow = static_cast<QWidget*>(Dlg().GetNativeWidget());
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "borrower-load").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

TEST_F(BorrowerLoadDlgTest, ThePrefixAndTheNextBorrowerClearEachOther)
{
    Open();
    Type(IDC_BL_NEXT, "B100");
    Type(IDC_BL_PREFIX, "P");
    // A prefix only goes with the marker, so typing one replaces the barcode B100 by .NEXT.;
    // typing a barcode then empties the prefix in turn.
    EXPECT_EQ(Text(IDC_BL_NEXT), CText(".NEXT."));
    Type(IDC_BL_NEXT, "B200");
    EXPECT_EQ(Text(IDC_BL_PREFIX), CText(""));
    // Leaving the box rearranges a barcode, never the marker.
    Type(IDC_BL_NEXT, "b300");
    // Sent by hand to stand for the user leaving the box, which turns b300 into B300.
    Dlg().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BL_NEXT, EN_KILLFOCUS), 0);
    EXPECT_EQ(Text(IDC_BL_NEXT), CText("B300"));
    // The button takes its barcode from this library parameter, which must be set before the
    // click.
    Library().SetParameter("NextBorr", "N0042");
    Click(IDC_BL_NEXT_BARCODE);
    EXPECT_EQ(Text(IDC_BL_NEXT), CText("N0042"));
}

// Starts from a locale that fits neither guess, so that both results must come from the file. Here
// -1 is the UTF-16 entry and 0x409 the thread's locale.
TEST_F(BorrowerLoadDlgTest, TheFileChoosesTheUtf16EntryOrTheThreadsLocale)
{
    const std::string strWide = WriteFile("w.txt", Utf16("B1\tM\tSmith\tAnn\t\t\t\r\n"));
    const std::string strNarrow = WriteFile("n.txt", "B1\tM\tSmith\tAnn\t\t\t\r\n");
    Open();
    ChooseLocale(0x804);
    Type(IDC_BL_FILE, strWide.c_str());
    EXPECT_EQ(Locale(), -1);
    Type(IDC_BL_FILE, strNarrow.c_str());
    EXPECT_EQ(Locale(), 0x409);
    // A file that matches leaves the choice alone.
    ChooseLocale(0x804);
    // The path with a space added makes the next Type a real change of text; typing the same path
    // twice would not be one.
    Type(IDC_BL_FILE, (strNarrow + " ").c_str());
    Type(IDC_BL_FILE, strNarrow.c_str());
    EXPECT_EQ(Locale(), 0x804);
}

// UTF-8 is offered after UTF-16; a file of UTF-8 with letters past ASCII
// chooses it by itself, and a code page's file leaves it for the threads'
// locale.
TEST_F(BorrowerLoadDlgTest, TheFileChoosesTheUtf8Entry)
{
    // The same names in two encodings: u-umlaut is the two bytes C3 BC in UTF-8 and the single
    // byte FC in the code page. FC never occurs in valid UTF-8, which tells the files apart.
    const std::string strUtf8 = WriteFile("u8.txt", "B1\tM\tM\xC3\xBCller\tJ\xC3\xB6rg\t\t\t\r\n");
    const std::string strAnsi = WriteFile("cp.txt", "B1\tM\tM\xFCller\tJ\xF6rg\t\t\t\r\n");
    const std::string strAscii = WriteFile("a.txt", "B1\tM\tSmith\tAnn\t\t\t\r\n");
    Open();
    CLocaleCombo& locales = Item<CLocaleCombo>(IDC_BL_LOCALE);
    // Reading entry 1 below needs at least two entries, so the test stops here if there are fewer.
    ASSERT_GE(locales.GetCount(), 2);
    CText strEntry;
    locales.GetLBText(1, strEntry);
    EXPECT_EQ(strEntry, CText("Unicode (UTF-8)"));

    // The file must win over each kind of earlier choice: a single-byte locale, UTF-16 and a
    // locale with lead bytes.
    for (long nChosen : {0x409L, -1L, 0x804L})
    {
        SCOPED_TRACE(nChosen);
        // The box is emptied before the locale is chosen, so that typing the path is a change that
        // comes after the choice.
        Type(IDC_BL_FILE, "");
        ChooseLocale(nChosen);
        Type(IDC_BL_FILE, strUtf8.c_str());
        EXPECT_EQ(Locale(), CLocaleCombo::kUtf8);
        EXPECT_EQ(locales.GetCurSel(), 1);
    }
    // ASCII reads alike in UTF-8: the choice stays.
    Type(IDC_BL_FILE, strAscii.c_str());
    EXPECT_EQ(Locale(), CLocaleCombo::kUtf8);
    Type(IDC_BL_FILE, strAnsi.c_str());
    // The file is not valid UTF-8, so the UTF-8 entry left by the ASCII file gives way to the
    // thread's locale.
    EXPECT_EQ(Locale(), 0x409);
}

// A UTF-8 file loaded in a single-byte locale is questioned first: No (the
// default) loads nothing; a locale of lead bytes, or UTF-8, asks nothing.
TEST_F(BorrowerLoadDlgTest, AUtf8FileInASingleByteLocaleIsQuestioned)
{
    const std::string strFile = WriteFile("u8.txt", "Q1\tM\tM\xC3\xBCller\tJ\xC3\xB6rg\t\t\t\r\n");
    Open();
    Fill(strFile);
    Type(IDC_BL_NEXT, "Q1");
    // Chosen after Fill, since typing the path of a UTF-8 file would select UTF-8 and no question
    // would come.
    ChooseLocale(0x409);
    const std::string strQuestion =
        "The file is UTF-8 text: read in the locale chosen, its accented letters and other characters would load "
        "as other letters.\r\n  Load it in that locale anyway?";
    // Answered No: the load stops, the focus goes to the locale list and no load file is written.
    // MB_DEFBUTTON2 makes No the default.
    m_user.ExpectMessageBox(strQuestion, IDNO, "UTF-8 borrower file", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    Click(IDOK);
    EXPECT_EQ(CWnd::GetFocus(), &Item<CLocaleCombo>(IDC_BL_LOCALE));
    EXPECT_TRUE(LoadFiles().empty());

    // A load that succeeds empties the file box and brings back .NEXT., so each pass enters both
    // again. The path comes before the locale, as it would otherwise replace 0x804 by UTF-8.
    for (long nLocale : {CLocaleCombo::kUtf8, 0x804L})
    {
        SCOPED_TRACE(nLocale);
        m_user.ClearRecords();
        Type(IDC_BL_FILE, strFile.c_str());
        ChooseLocale(nLocale);
        Type(IDC_BL_NEXT, "Q1");
        m_user.AnswerMessageBox(IDOK);
        Click(IDOK);
        // The records were cleared at the start of the pass, so a single box, the success message,
        // shows that no question was asked.
        ASSERT_EQ(m_user.MessageBoxCount(), 1u);
        EXPECT_EQ(m_user.MessageBoxes()[0].strCaption, "Data loaded");
    }
}

TEST_F(BorrowerLoadDlgTest, TheLocaleQuestionAnsweredNoThenYes)
{
    const std::string strFile = WriteFile("n.txt", "Q1\tM\tSmith\tAnn\t\t\t\r\n");
    Open();
    Fill(strFile);
    Type(IDC_BL_NEXT, "Q1");
    // Picks UTF-16 for an 8-bit file. It must follow Fill, because typing the path sets the locale
    // to suit the file.
    ChooseLocale(-1);
    const std::string strQuestion =
        "Kel has determined that the locale chosen does not match the file locale.\r\n  Proceed with load anyway?";
    m_user.ExpectMessageBox(strQuestion, IDNO, "File error", MB_YESNO | MB_ICONQUESTION);
    Click(IDOK);
    EXPECT_EQ(CWnd::GetFocus(), &Item<CLocaleCombo>(IDC_BL_LOCALE));
    EXPECT_TRUE(LoadFiles().empty());

    // Yes reads the 8-bit file as UTF-16: the source refuses it.
    m_user.ExpectMessageBox(strQuestion, IDYES, "File error", MB_YESNO | MB_ICONQUESTION);
    m_user.AnswerMessageBox(IDOK);
    Click(IDOK);
    // The records are not cleared between the two clicks: box 0 is the question answered No, box 1
    // the one answered Yes, and box 2 the refusal checked below.
    ASSERT_EQ(m_user.MessageBoxCount(), 3u);
    EXPECT_EQ(m_user.MessageBoxes()[2].strCaption, "Prepare Error");
    EXPECT_NE(m_user.MessageBoxes()[2].strText.find("n.txt"), std::string::npos) << m_user.MessageBoxes()[2].strText;
    EXPECT_TRUE(LoadFiles().empty());
}

TEST_F(BorrowerLoadDlgTest, DefineFollowsTheFormatAndAUserDefinedLoadNeedsAFieldOrder)
{
    const std::string strFile = WriteFile("u.txt", "U1\tJones\r\n");
    Open();
    ChooseFormat(kUserDefined);
    EXPECT_TRUE(Enabled(IDC_BL_DEFINE));
    ChooseFormat(kFixed);
    EXPECT_FALSE(Enabled(IDC_BL_DEFINE));

    Fill(strFile, kUserDefined);
    // No field-order file: the file error of the class library.
    m_user.AnswerMessageBox(IDOK);
    Click(IDOK);
    ASSERT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_NE(m_user.MessageBoxes()[0].strText.find("UDBORROW.WEP"), std::string::npos)
        << m_user.MessageBoxes()[0].strText;
    // An empty line 1.
    WriteOrder("\r\nBARCODE;");
    m_user.ExpectMessageBox("The field order must be defined for user defined formats", IDOK,
                            "No field order defined");
    Click(IDOK);
    EXPECT_TRUE(LoadFiles().empty());
    // With an order the load is prepared.
    WriteOrder("BARCODE;SURNAME;\r\n");
    m_user.ExpectMessageBox("The data has loaded successfully (pending a shutdown)", IDOK, "Data loaded", MB_OK);
    Click(IDOK);
    // One load leaves two files. Afterwards the file and barcode boxes are reset, which disables
    // OK, while the format stays for the next load.
    EXPECT_EQ(LoadFiles().size(), 2u);
    EXPECT_EQ(Text(IDC_BL_FILE), CText(""));
    EXPECT_EQ(Text(IDC_BL_NEXT), CText(".NEXT."));
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_EQ(Item<CComponentCombo>(IDC_BL_FORMAT).GetNumber(), CText(kUserDefined));
}

// Define: the editor's texts come from the file, the saver or the dialog,
// and OK writes the file.
class DefineTest : public CBorrowerLoadFixture
{
protected:
    // Runs Define; fnScript works the editor and answers OK (true) or Cancel.
    void Define(const std::function<bool(CFieldOrderDlg&)>& fnScript)
    {
        // The script must be set before the click, since Define runs the editor inside it. OK and
        // Cancel go through the editor's own commands, so OnOK really rebuilds the texts from the
        // lists.
        m_user.OnModal(IDD_FIELD_ORDER, [&](CWnd* pWnd) -> INT_PTR {
            auto* pEditor = static_cast<CFieldOrderDlg*>(pWnd);
            const bool bOK = fnScript(*pEditor);
            pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(bOK ? IDOK : IDCANCEL, BN_CLICKED), 0);
            return bOK ? IDOK : IDCANCEL;
        });
        Click(IDC_BL_DEFINE);
    }
    static int Count(CFieldOrderDlg& dlg, int nID) { return GetDlgItemAs<CListBox>(&dlg, nID)->GetCount(); }
    static std::string Name(CFieldOrderDlg& dlg, int nID, int n)
    {
        CText str;
        GetDlgItemAs<CListBox>(&dlg, nID)->GetText(n, str);
        return str.str();
    }
};

// Opening and confirming without a change must give the same bytes: each code followed by ";", one
// line break between the two lines and none at the end. The lists show names while the file keeps
// codes.
TEST_F(DefineTest, AFileOfTwoOrderedCodesIsWrittenBackByteForByte)
{
    const std::string strBytes = "SURNAME;BARCODE;\r\nGIVENNAME;";
    WriteOrder(strBytes);
    Open();
    ChooseFormat(kUserDefined);
    Define([](CFieldOrderDlg& dlg) {
        EXPECT_EQ(Count(dlg, IDC_FO_ORDER), 2);
        EXPECT_EQ(Name(dlg, IDC_FO_ORDER, 0), "Surname");
        EXPECT_EQ(Name(dlg, IDC_FO_ORDER, 1), "Barcode");
        EXPECT_EQ(Count(dlg, IDC_FO_UNAVAILABLE), 1);
        EXPECT_EQ(Name(dlg, IDC_FO_UNAVAILABLE, 0), "Given name");
        return true;
    });
    EXPECT_EQ(ReadFile(FieldOrderPath()), strBytes);
    EXPECT_TRUE(Enabled(IDC_BL_DEFINE));
}

// With no file, all fields stand in the order and none is unavailable. The count is taken before
// Remove all, for comparison with the codes written.
TEST_F(DefineTest, WithoutAFileTheSaversOrderThenRemoveAllWritesEveryCodeOnLine2)
{
    Open();
    ChooseFormat(kUserDefined);
    int nFields = 0;
    Define([&](CFieldOrderDlg& dlg) {
        nFields = Count(dlg, IDC_FO_ORDER);
        EXPECT_GT(nFields, 40);
        EXPECT_EQ(Count(dlg, IDC_FO_UNAVAILABLE), 0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FO_REMOVE_ALL, BN_CLICKED), 0);
        return true;
    });
    const std::string strFile = ReadFile(FieldOrderPath());
    ASSERT_EQ(strFile.substr(0, 2), "\r\n");
    // One ";" per code: equal counts show that no field was lost. A blank in the order would break
    // this, since removed blanks are dropped.
    EXPECT_EQ(std::count(strFile.begin(), strFile.end(), ';'), nFields);
    EXPECT_EQ(strFile.find("\r\n", 2), std::string::npos);
    EXPECT_EQ(strFile.back(), ';');

    // A second Define opens with the texts confirmed last, though the file
    // changed since.
    WriteOrder("BARCODE;\r\n");
    Define([&](CFieldOrderDlg& dlg) {
        EXPECT_EQ(Count(dlg, IDC_FO_ORDER), 0);
        EXPECT_EQ(Count(dlg, IDC_FO_UNAVAILABLE), nFields);
        // Cancel, so the file must keep what was written to it just above, although the editor
        // showed other texts.
        return false;
    });
    EXPECT_EQ(ReadFile(FieldOrderPath()), "BARCODE;\r\n");
}

TEST_F(DefineTest, DamagedFilesOpenWithoutACrash)
{
    const std::string aFiles[] = {"BARCODE;SURNAME;", ";;", std::string("\x01\xFF\x00\x80;\r\n\r\n\xFE;;", 12),
                                  "\r\n\r\n"};
    for (const std::string& strBytes : aFiles)
    {
        SCOPED_TRACE(strBytes);
        WriteOrder(strBytes);
        Open();
        ChooseFormat(kUserDefined);
        Define([](CFieldOrderDlg&) { return false; });
        // Cancel must leave even a damaged file as it was, byte for byte.
        EXPECT_EQ(ReadFile(FieldOrderPath()), strBytes);
        // A dialog remembers the texts confirmed last, so each file gets a new one. The window
        // goes before the object that owns it.
        Dlg().DestroyWindow();
        m_pDlg.reset();
    }
}

// Files the source cannot take: the load is refused naming the file and
// the line, no load file is left and no borrower changes.
TEST_F(BorrowerLoadDlgTest, BadLinesRefuseTheLoadNamingTheFileAndTheLine)
{
    Library().AddBorrower("K1", {{"SURNAME", "Kept"}});
    const struct
    {
        const char* pszName;
        std::string strBytes;
        long nLocale;
        const char* pszWhere;
    } aCases[] = {
        {"a short line", "K1\tM\tNew\tAnn\t\t\t\r\nK2\tF\tShort\r\n", 0x409, "short.txt, line 2: the line has 3 fields"},
        {"a bad date", "K1\tM\tNew\tAnn\t\t\t\r\n\r\nK3\tM\tX\tY\t20241341\t\t\r\n", 0x409,
         "date.txt, line 3: MEMBSTART \"20241341\" is not a date"},
        {"bytes that are not text", "K1\tM\tNew\tAnn\t\t\t\r\nK4\tM\t\x81\x20\xFF\tY\t\t\t\r\n", 0x804,
         "bytes.txt, line 2: the line is not text in code page 936"},
    };
    // Matched to aCases by index. The expected texts contain these names, so both arrays must be
    // changed together.
    const char* aNames[] = {"short.txt", "date.txt", "bytes.txt"};
    Open();
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        const auto& c = aCases[i];
        SCOPED_TRACE(c.pszName);
        // Forgets the boxes of the pass before, so that the count of 1 below holds for each case.
        m_user.ClearRecords();
        Fill(WriteFile(aNames[i], c.strBytes), kFixed, c.nLocale);
        Type(IDC_BL_PREFIX, "K");
        m_user.AnswerMessageBox(IDOK);
        Click(IDOK);
        ASSERT_EQ(m_user.MessageBoxCount(), 1u);
        const auto box = m_user.MessageBoxes()[0];
        EXPECT_EQ(box.strCaption, "Prepare Error");
        // Finding the text at position 0 means the message must begin with this line; the file and
        // line number may follow anywhere after it.
        EXPECT_EQ(box.strText.rfind("Borrower preparer failed to prepare data file\r\n", 0), 0u) << box.strText;
        EXPECT_NE(box.strText.find(c.pszWhere), std::string::npos) << box.strText;
        EXPECT_TRUE(LoadFiles().empty());
        EXPECT_EQ(Borrower("K1", "SURNAME"), "Kept");
        // Only K1 is on file, so no line of the refused file has added a borrower.
        EXPECT_EQ(Borrowers(), 1);
    }
}

} // namespace
