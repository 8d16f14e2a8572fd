// The borrower's address: one copy, in his family or non-student record,
// read by every borrower view and written through the full views; the
// Address page that shows it by borrower type; the Contract page.
#include "borrowers/BorrowerAddressPage.h"
#include "borrowers/BorrowerContractPage.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"

#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LNonStud.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using CFrame = CBorrowerMainDlg;
using P = CBorrowerAddressPage;

// Three lines joined by CRLF, and the breaks are part of the value, since the tests compare the
// whole text after a round trip. The first line is stored split, the number 12 apart from the
// street name, so it also exercises taking the text apart and joining it again.
constexpr const char* kAddress = "12 High St\r\nNorthtown\r\nShire";

// The permission and the scripted user are members so that they outlive the frame RunFrame builds:
// the frame is given a pointer to the first, and the second plays the operator while DoModal
// blocks.
class CBorrowerAddressTest : public CLibraryTest
{
protected:
    // All rights are granted because the tests that go through the frame switch it to edit and
    // save; they are about where the address goes, not about who may change it.
    void SetUp() override { m_permission.SetRights(CPermission::RightAll); }

    // Puts the family on file directly, past the borrower views, so a test can set up stored
    // values without relying on the write path it is about to check.
    static void AddFamily(const char* pszCode, const CFieldValues& aMore)
    {
        CLFamily families;
        CTestLibrary::AddRecord(families, {{"FAMCODE", pszCode}}, aMore);
    }
    // Keyed by the borrower's barcode, where a family is keyed by its own code. Nothing here looks
    // at the borrower's type, which lets a test give a student such a record as well.
    static void AddNonStud(const char* pszBarcode, const CFieldValues& aMore)
    {
        CLNonStud records;
        CTestLibrary::AddRecord(records, {{"BARCODE", pszBarcode}}, aMore);
    }

    // Writes the fields through a full view of the borrower, under his
    // change log.
    static void Write(const char* pszBarcode, const std::vector<std::pair<const char*, const char*>>& aFields)
    {
        // In this file a view that calls Replace is opened with Use(1, 1) and one that just reads
        // with Use(0, 1). A failed ASSERT leaves Write but not the calling test, which goes on and
        // then fails at its reads.
        CBorrFBarcode view;
        ASSERT_TRUE(view.Use(1, 1));
        ASSERT_TRUE(view.Seek(view.Key(pszBarcode)));
        ASSERT_TRUE(view.OpenLogFile(pszBarcode));
        // The fields are set one after another and stored together by the single ReplaceRecord.
        // Both happen between OpenLogFile and CloseLogFile, so the changes are logged under the
        // barcode the log was opened with.
        for (const auto& [pszField, pszValue] : aFields)
            view.Replace(pszField, pszValue);
        view.ReplaceRecord();
        view.CloseLogFile();
    }
    // Opens a new view of another class than the one Write uses, so the value comes from the
    // stored records and not from the writer's own buffer. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    static CText Read(const char* pszBarcode, const char* pszField)
    {
        CBorrBarcode view;
        EXPECT_TRUE(view.Use(0, 1));
        EXPECT_TRUE(view.Seek(view.Key(pszBarcode)));
        return view.GetString(pszField);
    }

    // Runs the main dialog for one borrower, brings up his Address page and hands both to fn. The
    // frame lives just for this call, so fn must not keep references to it or to the page.
    void RunFrame(const char* pszBarcode, const std::function<void(CFrame&, P&)>& fn)
    {
        // Registered before DoModal, which does not return until the script is done. The captures
        // by reference hold for the same reason: the handler runs while RunFrame is still on the
        // stack.
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&](CWnd* pWnd) -> INT_PTR {
            auto& frame = *static_cast<CFrame*>(pWnd);
            // The barcode order is chosen before the text is entered, so that the search is made
            // by barcode. The check on BARCODE below shows whether the right borrower was found
            // before fn relies on him.
            Click(frame, CFrame::IDC_ORDER_BARCODE);
            frame.SetDlgItemText(IDC_FM_FINDEDIT, pszBarcode);
            Click(frame, IDC_FM_FIND);
            EXPECT_EQ(frame.GetView()->GetString("BARCODE"), pszBarcode);
            Click(frame, CFrame::IDC_THUMB_ADDRESS);
            // The page is fetched after its thumb has been clicked, so fn gets it as the frame
            // loaded it for this borrower.
            fn(frame, *static_cast<P*>(frame.GetPage(CFrame::IDC_THUMB_ADDRESS)));
            return IDCANCEL;
        });
        CFrame frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static bool Visible(CQorDlg& dlg, int nID) { return dlg.GetDlgItem(nID)->IsWindowVisible() != FALSE; }

    CPermission m_permission;
    CScriptedUser m_user;
};

// ---- one copy of the address ----------------------------------------------------------

// A student's address is his family's: written through his view, it lands
// in the family record, reads back the same for every member of the
// family, and makes the address lines the desk's slip prints.
TEST_F(CBorrowerAddressTest, AStudentsAddressIsHisFamilysAndMakesTheSlipLines)
{
    // The family starts without any address, so what is read later can only have come from the
    // write through S1.
    AddFamily("FAM1", {});
    Library().AddBorrower("S1", {{"INTEXT", "D"}, {"FAMCODE", "FAM1"}, {"EMAIL", "s1@school"}});
    Library().AddBorrower("S2", {{"INTEXT", "D"}, {"FAMCODE", "FAM1"}});
    // Just S1 is written. S2 shares nothing with him but FAMCODE, so the same values read through
    // S2 prove that there is one stored copy and not one for each borrower.
    Write("S1", {{"TITLE", "Mr and Mrs"},
                 {"ADDRESS", kAddress},
                 {"POSTCODE", "4000"},
                 {"PHONE", "555 1000"},
                 {"FWKPHONE", "555 2000"},
                 {"MWKPHONE", "555 3000"}});

    for (const char* pszBarcode : {"S1", "S2"})
    {
        SCOPED_TRACE(pszBarcode);
        EXPECT_EQ(Read(pszBarcode, "ADDRESS"), kAddress);
        EXPECT_EQ(Read(pszBarcode, "TITLE"), "Mr and Mrs");
        EXPECT_EQ(Read(pszBarcode, "FWKPHONE"), "555 2000");
        EXPECT_EQ(Read(pszBarcode, "BORR_ADDRLINE1"), "12 High St");
        EXPECT_EQ(Read(pszBarcode, "BORR_ADDRLINE2"), "Northtown");
        EXPECT_EQ(Read(pszBarcode, "BORR_ADDRLINE3"), "Shire");
        EXPECT_EQ(Read(pszBarcode, "BORR_ADDRLINE4"), "4000");
    }
    // The e-mail belongs to the borrower's own record, not to the family's, so writing the address
    // must leave it as it was.
    EXPECT_EQ(Read("S1", "EMAIL"), "s1@school");
    CLFamily families;
    ASSERT_TRUE(families.Use(0, 1));
    ASSERT_TRUE(families.Seek(families.Key("FAM1")));
    // The typed first line "12 High St" is split at the number: 12 goes to STNUM and the rest,
    // High St, to STNAME. The second line goes to ADDR1.
    EXPECT_EQ(families.GetString("STNUM"), "12");
    EXPECT_EQ(families.GetString("STNAME"), "High St");
    EXPECT_EQ(families.GetString("ADDR1"), "Northtown");
    EXPECT_EQ(families.GetString("PHONE"), "555 1000");
}

// Anyone else's address is his own non-student record, made on the first
// write and logged as that table's change; FAX is his, the parents' work
// phones are not.
TEST_F(CBorrowerAddressTest, AnotherBorrowerGetsHisOwnRecordOnTheFirstWrite)
{
    Library().AddBorrower("E1", {{"INTEXT", "E"}});
    // With no record of his own yet, the address reads as empty and the read does not fail.
    EXPECT_EQ(Read("E1", "ADDRESS"), "");
    // The empty middle line is deliberate. It must survive the round trip and keep its place, so
    // East End stays the third line and is stored in ADDR2, as the log entry below shows, and does
    // not move up.
    Write("E1", {{"ADDRESS", "Flat 2\r\n\r\nEast End"}, {"FAX", "555 9000"}, {"CONTACT", "Reception"}});
    EXPECT_EQ(Read("E1", "ADDRESS"), "Flat 2\r\n\r\nEast End");
    EXPECT_EQ(Read("E1", "BORR_ADDRLINE1"), "Flat 2");
    EXPECT_EQ(Read("E1", "BORR_ADDRLINE3"), "East End");
    EXPECT_EQ(Read("E1", "FAX"), "555 9000");
    // The field can be read through the view for this borrower too, but comes back empty, as he
    // has no family to take it from.
    EXPECT_EQ(Read("E1", "FWKPHONE"), "");

    // Looks into the table itself, by barcode, to show that the record now exists there and that
    // the view did not merely echo the value.
    CLNonStud records;
    ASSERT_TRUE(records.Use(0, 1));
    ASSERT_TRUE(records.Seek(records.Key("E1")));
    EXPECT_EQ(records.GetString("CONTACT"), "Reception");

    std::vector<std::string> log;
    CDBViewOuter changes(CChangeLog::Definition());
    ASSERT_TRUE(changes.Use(0, 1));
    // GoTop and Skip return zero when there is no record to stand on, which ends the walk. Each
    // entry becomes one text of type, table, field and data with a blank between them, so an empty
    // field name leaves two blanks in a row, as in "O LNONSTUD  E1".
    for (int bOn = changes.GoTop(); bOn && !changes.IsEof(); bOn = changes.Skip(1))
        log.push_back((changes.GetString("TYPE") + " " + changes.GetString("FNAME") + " " +
                       changes.GetString("FLDNAME") + " " + changes.GetString("DATA"))
                          .str());
    // Each text is looked up on its own, so neither the order of the entries nor further ones
    // matter. For a field that was empty before, the data is a bar followed by the new value.
    for (const char* psz : {"O LNONSTUD  E1", "A LNONSTUD  ", "E LNONSTUD FAX |555 9000", "E LNONSTUD ADDR2 |East End"})
        EXPECT_NE(std::find(log.begin(), log.end(), psz), log.end()) << psz << "\n"
                                                                     << ::testing::PrintToString(log);
}

// A student without a family starts one, coded with his barcode.
TEST_F(CBorrowerAddressTest, AStudentWithoutAFamilyStartsOne)
{
    // No FAMCODE is given, so there is no family record the address could go to when the write
    // below starts.
    Library().AddBorrower("S9", {{"INTEXT", "D"}});
    Write("S9", {{"POSTCODE", "5000"}});
    // The new code is also stored in the student's own record; without that link the postcode read
    // next could not be found again.
    EXPECT_EQ(Read("S9", "FAMCODE"), "S9");
    EXPECT_EQ(Read("S9", "POSTCODE"), "5000");
    EXPECT_EQ(Read("S9", "BORR_ADDRLINE4"), "5000");
}

// ---- the Address page -----------------------------------------------------------------

TEST_F(CBorrowerAddressTest, FaxForOthersAndTheParentsWorkPhonesForAStudent)
{
    // The family and the non-student records get different titles and phones, so each value on the
    // page tells which record it was read from.
    AddFamily("FAM1", {{"FWKPHONE", "555 2000"}, {"MWKPHONE", "555 3000"}, {"TITLE", "The Smiths"}});
    Library().AddBorrower("D1", {{"INTEXT", "D"}, {"FAMCODE", "FAM1"}});
    // Three types other than D, each with a borrower of its own: XF, XE and XI. All three must be
    // treated alike.
    for (const char* pszType : {"F", "E", "I"})
    {
        const std::string strBarcode = std::string("X") + pszType;
        Library().AddBorrower(strBarcode.c_str(), {{"INTEXT", pszType}, {"EMAIL", "x@y"}});
        AddNonStud(strBarcode.c_str(), {{"FAX", "555 9000"}, {"TITLE", "Office"}});
    }
    for (const char* pszBarcode : {"D1", "XF", "XE", "XI"})
    {
        SCOPED_TRACE(pszBarcode);
        // Compared as std::string, because comparing the two pointers would compare addresses and
        // not the text.
        const bool bStudent = std::string(pszBarcode) == "D1";
        RunFrame(pszBarcode, [&](CFrame&, P& page) {
            EXPECT_EQ(Visible(page, P::IDC_FAX), !bStudent);
            EXPECT_EQ(Visible(page, P::IDC_FAX_LABEL), !bStudent);
            for (int nID : {P::IDC_FATHER_WORK, P::IDC_FATHER_WORK_LABEL, P::IDC_MOTHER_WORK,
                            P::IDC_MOTHER_WORK_LABEL})
                EXPECT_EQ(Visible(page, nID), bStudent) << nID;
            EXPECT_TRUE(Visible(page, P::IDC_EMAIL));
            // Both edits have the same rectangle, so just one of them may be visible at a time;
            // showing both would put one on top of the other.
            int ax[4], bx[4];
            GetDlgItemAs<CEdit>(&page, P::IDC_FAX)->GetWindowRect(ax[0], ax[1], ax[2], ax[3]);
            GetDlgItemAs<CEdit>(&page, P::IDC_FATHER_WORK)->GetWindowRect(bx[0], bx[1], bx[2], bx[3]);
            EXPECT_TRUE(std::equal(ax, ax + 4, bx)) << "Fax is not on the line of Father Work";
            EXPECT_EQ(page.GetDlgItemText(P::IDC_TITLE), bStudent ? "The Smiths" : "Office");
            EXPECT_EQ(page.GetDlgItemText(bStudent ? P::IDC_FATHER_WORK : P::IDC_FAX),
                      bStudent ? "555 2000" : "555 9000");
        });
    }
}

// After a change of type the frame forces the reload: the page switches
// between fax and the parents' phones for the same record. With no record
// every field is empty.
TEST_F(CBorrowerAddressTest, AForcedReloadFollowsTheTypeAndNoRecordShowsNothing)
{
    // D1 has a family and also a non-student record with a fax. Once his type changes, the page
    // must turn to the second, and 555 9000 can come from nowhere else.
    AddFamily("FAM1", {{"FWKPHONE", "555 2000"}, {"TITLE", "The Smiths"}});
    Library().AddBorrower("D1", {{"INTEXT", "D"}, {"FAMCODE", "FAM1"}, {"EMAIL", "d1@x"}});
    AddNonStud("D1", {{"FAX", "555 9000"}});
    RunFrame("D1", [](CFrame& frame, P& page) {
        ASSERT_TRUE(Visible(page, P::IDC_FATHER_WORK));
        const long nRecNo = frame.GetView()->RecNo();
        // Leaves the Address page first, so that the later click on its thumb is a real change of
        // page.
        Click(frame, CFrame::IDC_THUMB_BORROWER);
        {
            // The type is changed behind the frame's back through a second view. The braces end
            // that view's life before the frame's own view goes back to the record.
            CBorrBarcode view;
            ASSERT_TRUE(view.Use(1, 1));
            ASSERT_TRUE(view.Seek(view.Key("D1")));
            ASSERT_TRUE(view.OpenLogFile("D1"));
            view.Replace("INTEXT", "E");
            view.ReplaceRecord();
            view.CloseLogFile();
        }
        frame.GetView()->GoTo(nRecNo);
        frame.SetControls(frame.GetState());
        page.Load(nRecNo, false); // the same record, not forced: as it was
        // The type on file is E by now, yet the page still has the student's layout: asking for
        // the record it already shows does not make it read again.
        EXPECT_TRUE(Visible(page, P::IDC_FATHER_WORK));
        // This flag is what turns the next click on the thumb into a forced load; the record
        // number is the same as before and would not cause one.
        frame.m_bTypeChanged = true;
        Click(frame, CFrame::IDC_THUMB_ADDRESS);
        EXPECT_FALSE(Visible(page, P::IDC_FATHER_WORK));
        EXPECT_TRUE(Visible(page, P::IDC_FAX));
        EXPECT_EQ(page.GetDlgItemText(P::IDC_FAX), "555 9000");

        // Here -1 stands for no record. The edits hidden for the current type are checked as well,
        // so no value of the last borrower is left behind in them.
        page.Load(-1, true);
        for (int nID : {P::IDC_TITLE, P::IDC_ADDRESS, P::IDC_POSTCODE, P::IDC_CONTACT, P::IDC_EMAIL, P::IDC_PHONE,
                        P::IDC_FATHER_WORK, P::IDC_FAX, P::IDC_MOTHER_WORK})
            EXPECT_EQ(page.GetDlgItemText(nID), "") << nID;
    });
}

// Saved through the frame, the Address page writes its fields into the
// borrower's address record (his family's for a student, with the
// parents' work phones; his own for anyone else, with the fax), under his
// change log; what was typed on the Borrower page is not this page's.
TEST_F(CBorrowerAddressTest, TheFramesSaveWritesTheAddressPageOnly)
{
    AddFamily("FAM1", {});
    Library().AddBorrower("D1", {{"INTEXT", "D"}, {"FAMCODE", "FAM1"}, {"SURNAME", "Stays"}, {"COMMENT", "kept"}});
    // D2 is never opened in the frame. He is there to show at the end that saving D1 changed the
    // address for the whole family.
    Library().AddBorrower("D2", {{"INTEXT", "D"}, {"FAMCODE", "FAM1"}});
    Library().AddBorrower("E1", {{"INTEXT", "E"}, {"SURNAME", "Stays"}, {"COMMENT", "kept"}});
    for (const char* pszBarcode : {"D1", "E1"})
    {
        SCOPED_TRACE(pszBarcode);
        const bool bStudent = pszBarcode[0] == 'D';
        RunFrame(pszBarcode, [](CFrame& frame, P& page) {
            // One button does both jobs: the first click goes from browsing to editing, the
            // second, after the typing, saves. Hence the check of the state before anything is
            // typed.
            Click(frame, IDC_FM_EDITSAVE);
            ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
            // All nine fields are typed for both borrowers, including those hidden for the type.
            // For D1 the fax 555 4000 must not be stored, and for E1 neither work phone; the reads
            // after the dialog check this.
            const std::pair<int, const char*> aTyped[] = {
                {P::IDC_TITLE, "Dr"},      {P::IDC_ADDRESS, kAddress},      {P::IDC_POSTCODE, "4000"},
                {P::IDC_CONTACT, "Desk"},  {P::IDC_EMAIL, "a@b"},           {P::IDC_PHONE, "555 1000"},
                {P::IDC_FAX, "555 4000"},  {P::IDC_FATHER_WORK, "555 2000"}, {P::IDC_MOTHER_WORK, "555 3000"},
            };
            for (const auto& [nID, pszText] : aTyped)
                page.SetDlgItemText(nID, pszText);
            // Typed on a page that is not the current one. The save must leave it out, so SURNAME
            // and COMMENT have to read as they were set up.
            frame.GetPage(CFrame::IDC_THUMB_BORROWER)->SetDlgItemText(1059, "Typed");
            Click(frame, IDC_FM_EDITSAVE);
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        });
        for (const auto& [pszField, pszValue] :
             {std::pair{"TITLE", "Dr"}, std::pair{"ADDRESS", kAddress}, std::pair{"POSTCODE", "4000"},
              std::pair{"CONTACT", "Desk"}, std::pair{"EMAIL", "a@b"}, std::pair{"PHONE", "555 1000"},
              std::pair{"SURNAME", "Stays"}, std::pair{"COMMENT", "kept"}})
            EXPECT_EQ(Read(pszBarcode, pszField), pszValue) << pszField;
        EXPECT_EQ(Read(pszBarcode, "FWKPHONE"), bStudent ? "555 2000" : "");
        EXPECT_EQ(Read(pszBarcode, "MWKPHONE"), bStudent ? "555 3000" : "");
        EXPECT_EQ(Read(pszBarcode, "FAX"), bStudent ? "" : "555 4000");
    }
    EXPECT_EQ(Read("D2", "ADDRESS"), kAddress); // the family's one copy
    std::vector<std::string> log;
    CDBViewOuter changes(CChangeLog::Definition());
    ASSERT_TRUE(changes.Use(0, 1));
    for (int bOn = changes.GoTop(); bOn && !changes.IsEof(); bOn = changes.Skip(1))
        log.push_back((changes.GetString("TYPE") + " " + changes.GetString("FNAME") + " " +
                       changes.GetString("FLDNAME") + " " + changes.GetString("DATA"))
                          .str());
    // One save reaches two tables: the address fields are logged for LFAMILY or LNONSTUD, but the
    // e-mail for LBORROW. The O entry names the address table yet carries the borrower's barcode,
    // D1, not the code of his family.
    for (const char* psz : {"O LFAMILY  D1", "E LFAMILY TITLE |Dr", "O LNONSTUD  E1", "E LNONSTUD FAX |555 4000",
                            "E LBORROW EMAIL |a@b"})
        EXPECT_NE(std::find(log.begin(), log.end(), psz), log.end()) << psz << "\n"
                                                                     << ::testing::PrintToString(log);
}

// The limit is the sum of the widths of the five fields the text is split into, 8 + 4 × 30 = 128.
// If a width changes, the limit has to follow. The edit is read-only until the frame goes into
// edit state.
TEST_F(CBorrowerAddressTest, TheAddressEditTakesTheFiveAddressFields)
{
    Library().AddBorrower("E1", {{"INTEXT", "E"}});
    RunFrame("E1", [](CFrame& frame, P& page) {
        EXPECT_EQ(GetDlgItemAs<CEdit>(&page, P::IDC_ADDRESS)->GetLimitText(), 8 + 30 + 30 + 30 + 30);
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&page, P::IDC_ADDRESS)->IsReadOnly());
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&page, P::IDC_ADDRESS)->IsReadOnly());
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&page, P::IDC_FAX)->IsReadOnly());
        // The contract page is loaded directly, without a click on its thumb, and must then report
        // the record number it was given.
        auto* pContract = static_cast<CBorrowerContractPage*>(frame.GetPage(CFrame::IDC_THUMB_CONTRACT));
        pContract->Load(frame.GetView()->RecNo(), true);
        EXPECT_EQ(pContract->GetLoadedRecNo(), frame.GetView()->RecNo());
    });
}

} // namespace
