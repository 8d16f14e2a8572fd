// Binding received issues: which copies may be bound, scanning, the binder
// and its group records, accession numbers, and a new binder resource.
#include "PeriodicalFixture.h"

#include "BinderResourceFindDlg.h"
#include "IssuesIds.h"
#include "PerBindDlg.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGroupl.h"

#include <functional>
#include <memory>

using namespace kel201test;

namespace
{

// The constructor fills the library and the parameters, a test adds its own copies or groups, and
// Run then shows the dialog. Records must be added before Run if the issue list is to reflect
// them, since the dialog is created inside it.
class CPerBindDlgTest : public CPeriodicalTest
{
protected:
    CPerBindDlgTest()
    {
        m_library.SetToday(10, 6, 2024);
        // m_sParams is static and tests change these flags, so each test starts by setting them to
        // known values.
        CQorControl::m_sParams.SetFlag("MatchBar", false);
        CQorControl::m_sParams.SetFlag("AutoPronunciation", false);
        // The leading zeros matter: the number is compared as text, and taking it once must give
        // 00501.
        CQorControl::m_sParams.SetText("NextAccNum", "00500");
        // The class number and suffix differ from those other tests give to title 0000077, so a
        // binder shows which title its classification came from.
        m_library.AddTitle("0000042", "Reading Monthly", {{"CLASSN", "050"}, {"DEWSUFFIX", "REA"}});
        for (const char* psz : {"I1", "I2", "I3"})
            m_library.AddCopy(psz, "0000042", {{"FULLPDATE", "20240601"}, {"COMMENT", "June"}});
    }
    // One record ties one owned copy to its owner, so a binder with two issues has two such
    // records. The owner is not flagged as BINDER here; it is known as one only by standing in
    // OWNING.
    static void Group(const char* pszOwning, const char* pszOwned)
    {
        CLGroupl groups;
        CTestLibrary::AddRecord(groups, {{"OWNING", pszOwning}, {"OWNED", pszOwned}}, {});
    }
    // The callback runs while DoModal has the dialog up, and the dialog is ended with IDCANCEL
    // when it returns. Capturing by reference is sound because DoModal returns before this
    // function does. The dialog is gone after Run, so its controls must be checked inside the
    // callback.
    void Run(const std::function<void(CPerBindDlg&)>& fnWhile)
    {
        CPerBindDlg dlg(nullptr, &m_permission, "0000042", "");
        m_user.OnModal(IDD_PER_BIND, [&](CWnd* pWnd) -> INT_PTR {
            fnWhile(*static_cast<CPerBindDlg*>(pWnd));
            return IDCANCEL;
        });
        dlg.DoModal();
    }
    static std::vector<std::string> Lines(CQorDlg& dlg, int nID)
    {
        std::vector<std::string> a;
        auto* pList = GetDlgItemAs<CListBox>(&dlg, nID);
        for (int i = 0; i < pList->GetCount(); ++i)
        {
            CText str;
            pList->GetText(i, str);
            // Keeps the barcode column only, cutting at the first blank or tab. With neither in
            // the line, find_first_of gives npos and substr returns the whole line.
            a.push_back(str.str().substr(0, str.str().find_first_of(" \t")));
        }
        return a;
    }
    // Calls the handler directly, so a test can scan without regard to the state of the add
    // button.
    static void Scan(CPerBindDlg& dlg, const char* pszBarcode)
    {
        dlg.SetDlgItemText(IDC_BIND_SCAN, pszBarcode);
        dlg.OnScan();
    }
};

TEST_F(CPerBindDlgTest, BindersOwnedCopiesAndOwnersAreNeverListed)
{
    m_library.AddCopy("BIND1", "0000042", {{"BINDER", "T"}});
    m_library.AddCopy("BOX1", "0000042");
    Group("BOX1", "I2");
    // Three separate rules leave I1 and I3: BIND1 carries the BINDER flag, BOX1 owns another copy
    // though it has no flag, and I2 is already owned by BOX1.
    Run([&](CPerBindDlg& dlg) { EXPECT_EQ(Lines(dlg, IDC_BIND_ISSUES), (std::vector<std::string>{"I1", "I3"})); });
}

TEST_F(CPerBindDlgTest, ScanningChecksTheGroupsAndTheBinderBarcode)
{
    m_library.AddCopy("BOX1", "0000042");
    Group("BOX1", "I2");
    // The order of the rows counts. " i1 " lists the issue despite blanks and case, and "I1" after
    // it meets an issue that is already listed, which is accepted without a message and without a
    // second line.
    const struct
    {
        const char* pszScan;
        const char* pszMessage;  // null: listed
    } aCases[] = {
        {"  ", "Barcode must be non-blank."},
        {"NOPE", "Unable to add.  Invalid barcode."},
        {"I2", "Unable to Add.  Item already in binder"},
        {"BOX1", "Unable to add.  Item is a binder."},
        {"B100", "Unable to add.  Item is a binder."},
        {" i1 ", nullptr},
        {"I1", nullptr},
    };
    // An ordinary copy with no group and no flag. It is refused only because the binder barcode
    // typed below, "b100", is the same barcode in another case.
    m_library.AddCopy("B100", "0000042");
    Run([&](CPerBindDlg& dlg) {
        dlg.SetDlgItemText(IDC_BIND_BARCODE, "b100");
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(c.pszScan);
            if (c.pszMessage)
                m_user.ExpectMessageBox(c.pszMessage, IDOK, "Add", MB_OK | MB_ICONINFORMATION);
            Scan(dlg, c.pszScan);
            // An accepted scan clears the field for the next one, while a refused barcode stays
            // there to be corrected.
            EXPECT_EQ(dlg.GetDlgItemText(IDC_BIND_SCAN).IsEmpty(), c.pszMessage == nullptr);
        }
        EXPECT_EQ(Lines(dlg, IDC_BIND_TO_BIND), (std::vector<std::string>{"I1"}));
    });
}

TEST_F(CPerBindDlgTest, CreatingABinderWritesTheCopyAndOneGroupRecordPerIssue)
{
    // The highest copy number on the chosen resource is 4, so the binder must become copy 5.
    m_library.AddCopy("OLD", "0000077", {{"COPYNUM", "4"}});
    m_library.AddTitle("0000077", "Bound volumes", {{"CLASSN", "051"}, {"DEWSUFFIX", "BND"}});
    Run([&](CPerBindDlg& dlg) {
        Scan(dlg, "I1");
        Scan(dlg, "I3");
        // The binder goes on another resource than the issues, which belong to 0000042.
        dlg.SetDlgItemText(IDC_BIND_RESOURCE, "0000077");
        dlg.SetDlgItemText(IDC_BIND_BARCODE, "bnd09");
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        m_user.ExpectMessageBox("The binder was created successfully", IDOK, "Create binder",
                                MB_OK | MB_ICONINFORMATION);
        GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
        EXPECT_TRUE(dlg.IsOpen());
        // The dialog stays open and offers the next barcode: bnd09 counts up to bnd10, with the
        // number's width and the typed case kept, although the copy itself is stored as BND09.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_BIND_BARCODE), CText("bnd10"));
        EXPECT_EQ(Lines(dlg, IDC_BIND_ISSUES), (std::vector<std::string>{"I2"}));
        EXPECT_TRUE(Lines(dlg, IDC_BIND_TO_BIND).empty());
        // OK is disabled again because nothing is left to bind, even though a next barcode is
        // already filled in.
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    });
    CCopyBarcode copy;
    ASSERT_TRUE(copy.Use(0, 1));
    ASSERT_TRUE(copy.Seek(copy.Key("BND09")));
    // The fields are joined so that one failure shows the whole record. 051 and BND come from
    // title 0000077, 00500 is the accession number taken, 5 follows copy 4, and 10/06/2024 is the
    // day set in the fixture, day first.
    EXPECT_EQ(copy.GetString("BRLK") + "|" + copy.GetString("DEWCLASS") + "|" + copy.GetString("DEWSUFFIX") + "|" +
                  copy.GetString("STATUS") + "|" + copy.GetString("COMMENT") + "|" + copy.GetString("REFNO") + "|" +
                  copy.GetString("COPYNUM") + "|" + (copy.GetBool("BINDER") ? "binder" : "-") + "|" +
                  (copy.GetBool("TOBIND") ? "tobind" : "-") + "|" + copy.GetDate("RECEIVED").Export(-2),
              CText("0000077|051|BND|A|Binder|00500|5|binder|-|10/06/2024"));
    // One binder takes one number, however many issues went into it.
    EXPECT_EQ(CQorControl::m_sParams.GetNextAccNum(), CText("00501"));
    // The return chain reads the binder through the group table this way.
    CGrOwned owned;
    ASSERT_TRUE(owned.Use(0, 1));
    for (const char* pszIssue : {"I1", "I3"})
    {
        SCOPED_TRACE(pszIssue);
        ASSERT_TRUE(owned.Seek(owned.Key(pszIssue)));
        EXPECT_EQ(owned.GetString("OWNING"), CText("BND09"));
        EXPECT_TRUE(owned.GetBool("OwningCopyBarcode->BINDER"));
    }
    // I2 was not scanned, so it must have no owner.
    EXPECT_FALSE(owned.Seek(owned.Key("I2")));
}

TEST_F(CPerBindDlgTest, AResourceWithoutCopiesGetsCopyOneAndMatchBarTakesNoNumber)
{
    // With this flag on, the reference number is taken from the barcode and not from the accession
    // counter.
    CQorControl::m_sParams.SetFlag("MatchBar", true);
    m_library.AddTitle("0000077", "Bound volumes");
    Run([&](CPerBindDlg& dlg) {
        Scan(dlg, "I1");
        dlg.SetDlgItemText(IDC_BIND_RESOURCE, "0000077");
        dlg.SetDlgItemText(IDC_BIND_BARCODE, "ABCDEFG1");
        // Any text is accepted here; the stored record is what this test is about.
        m_user.AnswerMessageBox(IDOK);
        GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
    });
    CCopyBarcode copy;
    ASSERT_TRUE(copy.Use(0, 1));
    ASSERT_TRUE(copy.Seek(copy.Key("ABCDEFG1")));
    // The barcode ABCDEFG1 has eight characters and REFNO keeps the first six, ABCDEF. No copy
    // exists on 0000077, so numbering starts at 1.
    EXPECT_EQ(copy.GetString("REFNO") + "|" + copy.GetString("COPYNUM"), CText("ABCDEF|1"));
    EXPECT_EQ(CQorControl::m_sParams.GetNextAccNum(), CText("00500"));
}

TEST_F(CPerBindDlgTest, RefusalsWriteNothing)
{
    // The barcode is taken by a copy of a different resource, so the duplicate check has to span
    // the whole copy table and not just the chosen title.
    m_library.AddCopy("BND09", "OTHER");
    Run([&](CPerBindDlg& dlg) {
        Scan(dlg, "I1");
        dlg.SetDlgItemText(IDC_BIND_RESOURCE, "0009999");
        dlg.SetDlgItemText(IDC_BIND_BARCODE, "NEW1");
        m_user.ExpectMessageBox("Unable to locate the binder resource", IDOK, "Binding error",
                                MB_OK | MB_ICONEXCLAMATION);
        dlg.OnOK();
        // The resource must now be a valid one, or the first refusal would come again and the
        // duplicate check would not be reached.
        dlg.SetDlgItemText(IDC_BIND_RESOURCE, "0000042");
        // A stored barcode typed in another form is still a duplicate.
        dlg.SetDlgItemText(IDC_BIND_BARCODE, " bnd09");
        m_user.ExpectMessageBox("A duplicate barcode was entered for the binder", IDOK, "Binding error",
                                MB_OK | MB_ICONEXCLAMATION);
        dlg.OnOK();
        // After two refusals the issue is still waiting to be bound, so the operator can correct
        // the entry without scanning again.
        EXPECT_EQ(Lines(dlg, IDC_BIND_TO_BIND), (std::vector<std::string>{"I1"}));
    });
    CLGroupl groups;
    ASSERT_TRUE(groups.Use(0, 1));
    // GoTop finding no record means the group table is empty.
    EXPECT_FALSE(groups.GoTop());
    EXPECT_EQ(CQorControl::m_sParams.GetNextAccNum(), CText("00500"));
}

// A binder whose copy or group records cannot be written is not made at
// all (no copy, no group, no accession number taken), and the operator
// reads why; the issues stay listed to try again.
TEST_F(CPerBindDlgTest, ABinderThatCannotBeWrittenSavesNothingAndSaysWhy)
{
    m_library.AddTitle("0000077", "Bound volumes");
    m_library.SetParameter("NextAccNum", "00500");
    struct SCase
    {
        const char* pszWhat;
        // A function and not a ready view, so that each case opens a table of its own; the caller
        // takes ownership of the pointer it returns.
        std::function<CDBViewOuter*()> fnTable;
        const char* pszMessage;
    };
    const SCase aCases[] = {
        {"the copy table locked at another desk", [] { return new CLBaritem; },
         "The binder was not saved: the copies are locked at another workstation.  Try again."},
        {"the group table locked at another desk", [] { return new CLGroupl; },
         "The binder was not saved: the binder groups are locked at another workstation.  Try again."},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        std::unique_ptr<CDBViewOuter> pOther(c.fnTable());
        ASSERT_TRUE(pOther->Use(1, 1));
        // A second view holding the lock stands for the other workstation. It must be taken before
        // Run, so that it is in force when OK tries to write.
        ASSERT_TRUE(pOther->Lock(1, -2));
        Run([&](CPerBindDlg& dlg) {
            Scan(dlg, "I1");
            dlg.SetDlgItemText(IDC_BIND_RESOURCE, "0000077");
            dlg.SetDlgItemText(IDC_BIND_BARCODE, "bnd09");
            m_user.ExpectMessageBox(c.pszMessage, IDOK, "Binding error", MB_OK | MB_ICONEXCLAMATION);
            GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
            // The issue and the typed barcode both stay as they were; after a success the list
            // would be empty and the barcode would have moved on to bnd10.
            EXPECT_EQ(Lines(dlg, IDC_BIND_TO_BIND), (std::vector<std::string>{"I1"}));
            EXPECT_EQ(dlg.GetDlgItemText(IDC_BIND_BARCODE), CText("bnd09"));
        });
        // Released with the same argument it was locked with, before the tables are read back and
        // the next case begins.
        pOther->Unlock(-2);
        CCopyBarcode copy;
        ASSERT_TRUE(copy.Use(0, 1));
        // This matters most in the second case: the copy table is free there, so a copy could be
        // written, yet none may remain without its group records.
        EXPECT_FALSE(copy.Seek(copy.Key("BND09")));
        CLGroupl groups;
        ASSERT_TRUE(groups.Use(0, 1));
        EXPECT_FALSE(groups.GoTop());
        EXPECT_EQ(CQorControl::m_sParams.GetNextAccNum(), CText("00500"));
    }
}

TEST_F(CPerBindDlgTest, ANewBinderResourceIsATextWithItsTitleInTwoPartsWhenAsked)
{
    for (bool bTwoParts : {false, true})
    {
        SCOPED_TRACE(bTwoParts);
        CQorControl::m_sParams.SetFlag("AutoPronunciation", bTwoParts);
        // This handler is set first but runs second: OnNew in the find dialog below opens the add
        // dialog, so the two are nested.
        m_user.OnModal(IDD_ADD_RESOURCE, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            if (bTwoParts)
            {
                pDlg->SetDlgItemText(IDC_ADDRES_READING, "Reading");
                pDlg->SetDlgItemText(IDC_ADDRES_MEANING, "Bound");
            }
            else
                pDlg->SetDlgItemText(IDC_ADDRES_TITLE, "Bound volumes");
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        // The find dialog works on this same view, so after IDOK the view must stand on the new
        // title; it is read below without a search.
        CResTitle titles;
        ASSERT_TRUE(titles.Use(1, 1));
        m_user.OnModal(IDD_BINDER_RESOURCE_FIND, [&](CWnd* pWnd) -> INT_PTR {
            auto* pFind = static_cast<CBinderResourceFindDlg*>(pWnd);
            pFind->OnNew();
            // Passing on the result shows that a new resource alone is enough to end the find
            // dialog with IDOK.
            return pFind->GetResult();
        });
        CBinderResourceFindDlg find(nullptr);
        find.SetIndex(0, &titles);
        find.SetField("TITLE_GMD");
        EXPECT_EQ(find.DoModal(), IDOK);
        // The two parts are stored as one title with " / " between them, so "Reading" and "Bound"
        // give "Reading / Bound".
        EXPECT_EQ(titles.GetString("TITLE"), CText(bTwoParts ? "Reading / Bound" : "Bound volumes"));
        EXPECT_EQ(titles.GetString("GMDCODE"), CText("TE"));
    }
}

} // namespace
