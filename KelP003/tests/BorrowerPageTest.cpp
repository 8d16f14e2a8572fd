// The Borrower page in the borrower file's frame: what each borrower type
// shows, Renew through the renewal calculation with its charge, the
// membership edit dialog with its charge, a refused ledger append, and the
// new PIN.
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerPage.h"
#include "borrowers/EditMembershipDlg.h"
#include "circulation/1005Component.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LMemtype.h"
#include "testing/Library.h"
#include "testing/ScopedBuild.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"
#include "win/SecureRandom.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace
{

using CFrame = CBorrowerMainDlg;
using P = CBorrowerPage;

// The fixed today of the tests. CDate takes day, month, year, so this is 10 March 2027, shown on
// the page as 10/03/2027 and logged as 20270310. The expected dates are worked out from it: two
// weeks on is 24/03/2027. Changing it means changing the literal dates in the expectations too.
const CDate kToday(10, 3, 2027);

// Each test puts its records in the library, queues the answers to the dialogs and message boxes
// it expects, and then opens the frame with RunFrame. The body passed to RunFrame works the page
// while the frame is open. Dates, Ledger and Log read the files through views of their own, so
// they show what was written and not what the page displays.
class CBorrowerPageTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        m_permission.SetRights(CPermission::RightAll);
        Library().SetToday(kToday);
        // Renew and the membership dialog reach the calculation through this registration under
        // "1005". It is made through a static call, outside the fixture object, which is why
        // TearDown has to undo it.
        CMenuComponents::RegisterFactory("1005", [] { return new C1005Component; });
        // Two weeks, the type most tests use: a period that starts on kToday ends on 24/03/2027,
        // 14 days later.
        AddMemtype("TWO", "2", "W");
    }
    // An empty function in place of the factory, so the component registered here does not stay
    // behind for tests that run later in the same program.
    void TearDown() override { CMenuComponents::RegisterFactory("1005", {}); }

    static void AddMemtype(const char* pszCode, const char* pszPeriod, const char* pszUnit)
    {
        CLMemtype memtypes;
        CTestLibrary::AddRecord(memtypes,
                                {{"CODE", pszCode}, {"DESC", "Type"}, {"PERIOD", pszPeriod}, {"UNIT", pszUnit}}, {});
    }

    // The fine rule of event pszEvent for everyone, its schedule's minimum
    // fine pszMinimum.
    static void AddCharge(const char* pszEvent, const char* pszMinimum)
    {
        // The rule and the schedule are tied together by the same FINECODE, and the schedule's
        // FINETYPE repeats the rule's EVENTID. AddCharge("M", "4") therefore makes a renewal cost
        // 4.00. The rule names no MEMTYPE, unlike those in RenewChargesOnlyAboveHalfACent.
        CLFinevnt rules;
        CTestLibrary::AddRecord(rules, {{"EVENTID", pszEvent}, {"FINECODE", pszEvent}}, {});
        CLFineSch schedules;
        CTestLibrary::AddRecord(schedules, {{"FINETYPE", pszEvent}, {"FINECODE", pszEvent}, {"FINEMIN", pszMinimum}},
                                {});
    }

    // Opens the frame on pszBarcode (null: the first) and runs fn.
    void RunFrame(const char* pszBarcode, const std::function<void(CFrame&, P&)>& fn)
    {
        // The handler must be queued before DoModal, which does not return until the frame is
        // closed. It can capture pszBarcode and fn by reference because it runs inside that call,
        // while both are still alive. An ASSERT in fn leaves only fn: the frame is still closed
        // and the test goes on after RunFrame.
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&](CWnd* pWnd) -> INT_PTR {
            auto& frame = *static_cast<CFrame*>(pWnd);
            if (pszBarcode)
            {
                // The barcode order is chosen before the find, so that the text is looked up as a
                // barcode. The check after it compares the whole barcode, so a find that stops on
                // a neighbouring borrower is reported.
                Click(frame, CFrame::IDC_ORDER_BARCODE);
                frame.SetDlgItemText(IDC_FM_FINDEDIT, pszBarcode);
                Click(frame, IDC_FM_FIND);
                EXPECT_EQ(frame.GetView()->GetString("BARCODE"), pszBarcode);
            }
            fn(frame, *frame.GetBorrowerPage());
            return IDCANCEL;
        });
        CFrame frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static bool Visible(CQorDlg& dlg, int nID) { return dlg.GetDlgItem(nID)->IsWindowVisible() != FALSE; }
    static bool Enabled(CQorDlg& dlg, int nID) { return dlg.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    static bool ReadOnly(CQorDlg& dlg, int nID) { return GetDlgItemAs<CEdit>(&dlg, nID)->IsReadOnly() != FALSE; }
    // One button both starts and saves an edit. This helper is for a frame that is browsing; the
    // same click during an edit would be the save.
    static void Edit(CFrame& frame) { Click(frame, IDC_FM_EDITSAVE); }

    // Returns the view it was given, so a field can be read in the same expression. The caller
    // owns the view and must keep it alive while the reference is in use.
    static CBorrBarcode& Borrower(CBorrBarcode& view, const char* pszBarcode)
    {
        EXPECT_TRUE(view.Use(0, 1));
        EXPECT_TRUE(view.Seek(view.Key(pszBarcode)));
        return view;
    }
    static std::string Dates(const char* pszBarcode)
    {
        // Gives "MEMTYPE|MEMBSTART|MEMSINCE|EXPIRY" as stored, the dates as dd/mm/yyyy. A blank
        // date becomes an empty part, so a borrower with nothing but an expiry reads
        // "|||01/01/2028".
        CBorrBarcode view;
        Borrower(view, pszBarcode);
        auto date = [&view](const char* pszField) { return CText(view.GetDate(pszField).Export(-2)).AllTrim(); };
        return (view.GetString("MEMTYPE") + "|" + date("MEMBSTART") + "|" + date("MEMSINCE") + "|" + date("EXPIRY"))
            .str();
    }

    // Ledger entries "CONTEXT|BORRCODE|MEMBER|ITEM|DEBIT|DESC" in record order.
    static std::vector<std::string> Ledger()
    {
        std::vector<std::string> rows;
        CLFineled ledger;
        EXPECT_TRUE(ledger.Use(0, 1));
        // No index order: the entries come in the order they were added, and a whole vector can be
        // compared with the order in which a test made its charges.
        ledger.SetOrderTo(0);
        for (int bOn = ledger.GoTop(); bOn && !ledger.IsEof(); bOn = ledger.Skip(1))
        {
            char szDebit[32];
            // Two decimals always, so that a debit of 4 reads "4.00" and one cent reads "0.01",
            // the same form the message boxes use.
            std::snprintf(szDebit, sizeof szDebit, "%.2f", ledger.GetDouble("DEBIT"));
            rows.push_back((ledger.GetString("CONTEXT") + "|" + ledger.GetString("BORRCODE") + "|" +
                            ledger.GetString("MEMBER") + "|" + ledger.GetString("ITEM") + "|" + szDebit + "|" +
                            ledger.GetString("DESC"))
                               .str());
        }
        return rows;
    }

    // Change-log lines "TYPE FNAME FLDNAME DATA" (an opening line carries
    // its title as DATA).
    static std::vector<std::string> Log()
    {
        std::vector<std::string> rows;
        CDBViewOuter log(CChangeLog::Definition());
        if (!log.Use(0, 1))
            return rows;
        // An opening line has a blank FLDNAME, which leaves two spaces before its title, as in "O
        // LFINELED  HEAD KID". An edit line carries old and new value as "old|new" in DATA, with
        // nothing before the bar when the field was blank.
        for (int bOn = log.GoTop(); bOn && !log.IsEof(); bOn = log.Skip(1))
            rows.push_back((log.GetString("TYPE") + " " + log.GetString("FNAME") + " " + log.GetString("FLDNAME") +
                            " " + log.GetString("DATA"))
                               .str());
        return rows;
    }
    static bool Has(const std::vector<std::string>& rows, const std::string& str)
    {
        // The whole line must match, spaces included; a part of a line is not enough.
        for (const std::string& s : rows)
            if (s == str)
                return true;
        return false;
    }

    CPermission m_permission;
    CScriptedUser m_user;
};

// ---- what the page shows -----------------------------------------------------------

TEST_F(CBorrowerPageTest, ShowsTheFieldsOfEachBorrowerType)
{
    struct SCase
    {
        const char* pszType;
        const char* pszLabel;
        bool bInstitution, bSex, bStudentCode, bDepartment, bStudentData;
    };
    const SCase aCases[] = {
        {"D", "Surname", false, true, true, false, true},
        {"F", "Surname", false, true, false, true, false},
        {"E", "Surname", false, true, false, false, false},
        {"I", "Name", true, false, false, false, false},
    };
    // Every borrower gets both a surname and an institution, whatever his type. A page that read
    // the wrong one of the two would then show the wrong text, and not just an empty field.
    for (const SCase& c : aCases)
        Library().AddBorrower((std::string("B") + c.pszType).c_str(),
                              {{"INTEXT", c.pszType}, {"SURNAME", "Field"}, {"INSTITUTION", "Town Hall"}});
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszType);
        RunFrame((std::string("B") + c.pszType).c_str(), [&](CFrame&, P& page) {
            EXPECT_EQ(page.GetDlgItemText(P::IDC_SURNAME_LABEL), c.pszLabel);
            EXPECT_EQ(Visible(page, P::IDC_INSTITUTION), c.bInstitution);
            EXPECT_EQ(Visible(page, P::IDC_SURNAME), !c.bInstitution);
            EXPECT_EQ(Visible(page, P::IDC_GIVENNAME_LABEL), !c.bInstitution);
            // The one name field the type shows must also hold the right value: "Town Hall" for
            // "I", "Field" for the other three.
            EXPECT_EQ(page.GetDlgItemText(c.bInstitution ? P::IDC_INSTITUTION : P::IDC_SURNAME),
                      c.bInstitution ? "Town Hall" : "Field");
            EXPECT_EQ(Visible(page, P::IDC_SEX), c.bSex);
            EXPECT_EQ(Visible(page, P::IDC_STUDENT_CODE), c.bStudentCode);
            EXPECT_EQ(Visible(page, P::IDC_DEPARTMENT), c.bDepartment);
            EXPECT_EQ(Visible(page, P::IDC_DEPARTMENT_LABEL), c.bDepartment);
            for (int nID : {P::IDC_DOB, P::IDC_SCHYEAR, P::IDC_ROLLCLASS})
                EXPECT_EQ(Visible(page, nID), c.bStudentData) << nID;
        });
    }
}

TEST_F(CBorrowerPageTest, BuildBit0x20HidesTheScholasticYear)
{
    Library().AddBorrower("S1", {{"INTEXT", "D"}});
    // The build bit is set before the frame is made and stays set until the test ends, so the page
    // is both built and edited under it.
    CScopedBuild build(0x20);
    RunFrame("S1", [](CFrame& frame, P& page) {
        EXPECT_FALSE(Visible(page, P::IDC_SCHYEAR));
        EXPECT_FALSE(Visible(page, P::IDC_SCHYEAR_LABEL));
        // Looked at again after Edit, because starting an edit enables the page's fields and could
        // bring the hidden one back. The roll class, another student field, stays visible and
        // shows that the bit does not hide the whole group.
        Edit(frame);
        EXPECT_FALSE(Visible(page, P::IDC_SCHYEAR));
        EXPECT_FALSE(Enabled(page, P::IDC_SCHYEAR));
        EXPECT_TRUE(Visible(page, P::IDC_ROLLCLASS));
    });
}

// Special terms 2 to 4 are empty in a new library: their limits are hidden
// and stay read-only while editing; 1 and 5 are used.
TEST_F(CBorrowerPageTest, AnEmptySpecialTermHidesItsLimit)
{
    Library().AddBorrower("S1", {{"LIMITCAT1", "3"}});
    RunFrame("S1", [](CFrame& frame, P& page) {
        EXPECT_EQ(page.GetDlgItemText(P::IDC_LIMIT1_LABEL), "Fiction");
        EXPECT_EQ(page.GetDlgItemText(P::IDC_LIMIT1), "3");
        Edit(frame);
        EXPECT_TRUE(Visible(page, P::IDC_LIMIT1));
        EXPECT_FALSE(ReadOnly(page, P::IDC_LIMIT1));
        EXPECT_TRUE(Visible(page, P::IDC_LIMIT5));
        for (int nID : {P::IDC_LIMIT2, P::IDC_LIMIT3, P::IDC_LIMIT4})
        {
            EXPECT_FALSE(Visible(page, nID)) << nID;
            EXPECT_TRUE(ReadOnly(page, nID)) << nID;
        }
    });
}

// A master's barcode is the MASTER of another borrower, whole: 12 heads a
// group, 1 does not (a member of 12 says nothing about 1).
TEST_F(CBorrowerPageTest, AMasterShowsSelfAndHisMasterFieldIsNeverEditable)
{
    Library().AddBorrower("1", {{"SURNAME", "One"}});
    Library().AddBorrower("12", {{"SURNAME", "Head"}});
    // The one membership here is 30 in the group of 12. A search for the members of 1 that matched
    // by prefix would find this record and wrongly show 1 as "Self".
    Library().AddBorrower("30", {{"SURNAME", "Member"}, {"MASTER", "12"}});
    RunFrame("12", [](CFrame& frame, P& page) {
        EXPECT_EQ(page.GetDlgItemText(P::IDC_MASTER), "Self");
        Edit(frame);
        EXPECT_TRUE(ReadOnly(page, P::IDC_MASTER));
        EXPECT_FALSE(Enabled(page, P::IDC_SEARCH));
        // An ordinary field is open, so the edit really has started and the read-only master field
        // is not just the browsing state.
        EXPECT_FALSE(ReadOnly(page, P::IDC_SURNAME));
    });
    RunFrame("1", [](CFrame& frame, P& page) {
        EXPECT_EQ(page.GetDlgItemText(P::IDC_MASTER), "");
        Edit(frame);
        EXPECT_FALSE(ReadOnly(page, P::IDC_MASTER));
    });
    RunFrame("30", [](CFrame&, P& page) { EXPECT_EQ(page.GetDlgItemText(P::IDC_MASTER), "12"); });
}

TEST_F(CBorrowerPageTest, TheMasterSearchListsTheBorrowersToChooseFrom)
{
    Library().AddBorrower("1", {{"SURNAME", "One"}});
    Library().AddBorrower("2", {{"SURNAME", "Two"}});
    constexpr UINT kMasterFind = 15117;
    // Starts at -1 so that a search dialog that never opened is told apart from one that opened
    // with an empty list. With two borrowers on file and one of them being edited, the right
    // answer is 1.
    int nListed = -1;
    m_user.OnModal(kMasterFind, [&](CWnd* pWnd) -> INT_PTR {
        auto* pFind = static_cast<CQorDlg*>(pWnd);
        auto* pList = GetDlgItemAs<CListBox>(pFind, 2013);
        // An ASSERT needs a function that returns void, and this handler returns the dialog's
        // result. The null check therefore goes with EXPECT and a return of its own, before the
        // list is used.
        EXPECT_NE(pList, nullptr);
        if (!pList)
            return IDCANCEL;
        nListed = pList->GetCount();
        EXPECT_EQ(pList->GetToolTip(), CText("Select a borrower from the list"));
        auto* pOK = GetDlgItemAs<CButton>(pFind, IDOK);
        EXPECT_EQ(pOK->GetToolTip(), CText("Accept the highlighted borrower"));
        EXPECT_EQ(pFind->GetDlgItemText(IDOK), "&OK");
        for (int nID : {IDCANCEL, 57670})
            EXPECT_NE(pFind->GetDlgItem(nID), nullptr) << nID;
        return IDCANCEL;
    });
    RunFrame("1", [](CFrame& frame, P& page) {
        Edit(frame);
        Click(page, P::IDC_SEARCH);
    });
    // Every borrower but the one being edited.
    EXPECT_EQ(nListed, 1);
}

TEST_F(CBorrowerPageTest, RendersAFixtureBorrower)
{
    Library().AddBorrower("1001", {{"SURNAME", "Adams"},
                                   {"GIVENNAME", "Ann"},
                                   {"SEX", "F"},
                                   {"CODE", "ST1001"},
                                   {"MEMTYPE", "TWO"},
                                   {"MEMBSTART", CDate(1, 2, 2026).DtoS()},
                                   {"MEMSINCE", CDate(24, 2, 2027).DtoS()},
                                   {"EXPIRY", kToday.DtoS()},
                                   {"COMMENT", "Prefers large print"}});
    RunFrame("1001", [](CFrame& frame, P& page) {
        auto* pWindow = static_cast<QWidget*>(frame.GetNativeWidget());
        // The window is shown before its layout is examined and its picture taken. Each layout
        // fault is then added as a failure of its own, so one run lists them all.
        screencheck::Show(pWindow);
        EXPECT_EQ(page.GetDlgItemText(P::IDC_EXPIRY), "10/03/2027");
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "borrower-page").empty());
    });
}

// ---- Renew -------------------------------------------------------------------------

TEST_F(CBorrowerPageTest, RenewRollsThePeriodAndChargesTheMaster)
{
    AddCharge("M", "4");
    Library().AddBorrower("HEAD");
    Library().AddBorrower("KID", {{"MASTER", "HEAD"},
                                  {"MEMTYPE", "TWO"},
                                  {"MEMSINCE", CDate(24, 2, 2027).DtoS()},
                                  {"EXPIRY", kToday.DtoS()}});
    // Boxes are queued before the frame opens, because they come up while RunFrame is still
    // running. The amount is the schedule's minimum of 4 with two decimals.
    m_user.ExpectMessageBox("An amount has been charged for membership renewal: 4.00", IDOK, "Membership renewal",
                            MB_OK | MB_ICONINFORMATION);
    RunFrame("KID", [](CFrame& frame, P& page) {
        EXPECT_TRUE(Visible(page, P::IDC_RENEW));
        EXPECT_FALSE(Enabled(page, P::IDC_RENEW));
        Edit(frame);
        ASSERT_TRUE(Enabled(page, P::IDC_RENEW));
        Click(page, P::IDC_RENEW);
        // The old expiry, 10/03/2027, becomes the start of the new period, and two weeks on gives
        // 24/03/2027. IDC_START shows MEMSINCE, while IDC_SINCE shows MEMBSTART: the control names
        // and the field names cross over. The new period starts today, so no question is asked
        // first.
        EXPECT_EQ(page.GetDlgItemText(P::IDC_START), "10/03/2027");
        EXPECT_EQ(page.GetDlgItemText(P::IDC_EXPIRY), "24/03/2027");
    });
    EXPECT_EQ(Dates("KID"), "TWO|10/03/2027|10/03/2027|24/03/2027");
    // The charge stands on the master's account, with HEAD as BORRCODE, and KID is kept as the
    // MEMBER it was made for.
    EXPECT_EQ(Ledger(), std::vector<std::string>{"R|HEAD|KID|Member renewal|4.00|Membership renewal"});
    const auto log = Log();
    EXPECT_TRUE(Has(log, "O LFINELED  HEAD KID")) << ::testing::PrintToString(log);
    EXPECT_TRUE(Has(log, "E LFINELED MEMBER |KID"));
    EXPECT_TRUE(Has(log, "E LBORROW EXPIRY 20270310|20270324"));
}

// Renewal rules by membership type: nothing to charge (FINEMIN holds
// cents, so half a cent is stored rounded) charges nothing, a cent does.
TEST_F(CBorrowerPageTest, RenewChargesOnlyAboveHalfACent)
{
    // HLF is given 0.004, which is stored as 0.00 and charges nothing; CNT is given 0.01, which is
    // charged. Each rule names its own MEMTYPE, so the two can stand side by side under the same
    // event "M".
    for (const char* pszType : {"HLF", "CNT"})
    {
        AddMemtype(pszType, "2", "W");
        CLFinevnt rules;
        CTestLibrary::AddRecord(rules, {{"EVENTID", "M"}, {"MEMTYPE", pszType}, {"FINECODE", pszType}}, {});
        CLFineSch schedules;
        CTestLibrary::AddRecord(schedules,
                                {{"FINETYPE", "M"},
                                 {"FINECODE", pszType},
                                 {"FINEMIN", std::string(pszType) == "HLF" ? "0.004" : "0.01"}},
                                {});
        Library().AddBorrower(pszType, {{"MEMTYPE", pszType}, {"EXPIRY", kToday.DtoS()}});
    }
    // One box for two renewals. HLF is renewed first, so a charge for it would meet this
    // expectation with the wrong amount.
    m_user.ExpectMessageBox("An amount has been charged for membership renewal: 0.01", IDOK);
    for (const char* pszType : {"HLF", "CNT"})
        RunFrame(pszType, [](CFrame& frame, P& page) {
            Edit(frame);
            Click(page, P::IDC_RENEW);
        });
    // Both memberships are renewed alike; the missing charge does not hold back the one for HLF.
    EXPECT_EQ(Dates("HLF"), "HLF|10/03/2027|10/03/2027|24/03/2027");
    EXPECT_EQ(Dates("CNT"), "CNT|10/03/2027|10/03/2027|24/03/2027");
    EXPECT_EQ(Ledger(), std::vector<std::string>{"R|CNT|CNT|Member renewal|0.01|Membership renewal"});
}

TEST_F(CBorrowerPageTest, RenewAsksFirstOutsideTodayAndNoChangesNothing)
{
    struct SCase
    {
        const char* pszBarcode;
        CDate expiry;
        const char* pszQuestion;
    };
    // FUT would start on 20/03/2027, ten days after today. PST would run from 01/01/2027 to
    // 15/01/2027 and so end before today. Both run on from the old expiry, which is what decides
    // the question.
    const SCase aCases[] = {
        {"FUT", CDate(20, 3, 2027), "Renewal period starts in the future.  Do you wish to proceed?"},
        {"PST", CDate(1, 1, 2027), "Renewal period is entirely in the past.  Do you wish to proceed?"},
    };
    for (const SCase& c : aCases)
        Library().AddBorrower(c.pszBarcode, {{"MEMTYPE", "TWO"}, {"EXPIRY", c.expiry.DtoS()}});
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszQuestion);
        // The same question comes twice for each borrower, first answered No and then Yes, to
        // match the two clicks on Renew in one edit.
        m_user.ExpectMessageBox(c.pszQuestion, IDNO, "Renew", MB_YESNO | MB_ICONQUESTION);
        m_user.ExpectMessageBox(c.pszQuestion, IDYES);
        RunFrame(c.pszBarcode, [&c](CFrame& frame, P& page) {
            Edit(frame);
            Click(page, P::IDC_RENEW);
            // Read from the file between the two clicks: after No the stored dates are still the
            // ones the borrower was added with, and the page still shows the old expiry.
            EXPECT_EQ(Dates(c.pszBarcode), "TWO|10/03/2027|10/03/2027|" + c.expiry.Export(-2).str());
            EXPECT_EQ(page.GetDlgItemText(P::IDC_EXPIRY), c.expiry.Export(-2));
            Click(page, P::IDC_RENEW);
        });
        // After Yes the old expiry is the new start and 14 days are added: FUT gets 20/03/2027 to
        // 03/04/2027, PST gets 01/01/2027 to 15/01/2027.
        EXPECT_EQ(Dates(c.pszBarcode),
                  "TWO|10/03/2027|" + c.expiry.Export(-2).str() + "|" + (c.expiry + 14).Export(-2).str());
    }
}

// The membership type went from the file after the page listed it: the
// calculation runs and fails, and nothing is written or charged.
TEST_F(CBorrowerPageTest, RenewWithATypeNoLongerOnFileWritesNothing)
{
    // A renewal charge is set up although none is expected. Without it the empty ledger at the end
    // would prove nothing.
    AddCharge("M", "4");
    Library().AddBorrower("B1", {{"MEMTYPE", "TWO"}, {"EXPIRY", kToday.DtoS()}});
    m_user.ExpectMessageBox("Unable to run renewal component: Membership type not found: TWO", IDOK);
    RunFrame("B1", [](CFrame& frame, P& page) {
        Edit(frame);
        // The type is deleted after Edit, when the page's list has already been filled. The page
        // therefore still offers TWO and Renew stays available, and the failure comes from the
        // calculation itself.
        CLMemtype memtypes;
        ASSERT_TRUE(memtypes.Use(1, 1));
        ASSERT_TRUE(memtypes.Seek(memtypes.Key("TWO")));
        ASSERT_TRUE(memtypes.OpenLogFile("TWO"));
        memtypes.Delete();
        memtypes.CloseLogFile();
        Click(page, P::IDC_RENEW);
        EXPECT_EQ(page.GetDlgItemText(P::IDC_EXPIRY), "10/03/2027");
    });
    EXPECT_EQ(Dates("B1"), "TWO|10/03/2027|10/03/2027|10/03/2027");
    EXPECT_TRUE(Ledger().empty());
}

// A borrower without a type, or whose type has gone from the file, shows
// none: Renew is hidden and the dates are typed directly.
TEST_F(CBorrowerPageTest, RenewIsHiddenWithoutATypeAndDisabledForANewBorrower)
{
    // GON has no record in the membership type file, so the combo has nothing to select and its
    // selection is -1, the same as for a borrower with no type at all.
    Library().AddBorrower("NT", {{"MEMTYPE", "GON"}});
    Library().AddBorrower("B1", {{"MEMTYPE", "TWO"}, {"EXPIRY", kToday.DtoS()}});
    RunFrame("NT", [](CFrame& frame, P& page) {
        EXPECT_EQ(GetDlgItemAs<CComboBox>(&page, P::IDC_MEMTYPE)->GetCurSel(), -1);
        EXPECT_FALSE(Visible(page, P::IDC_RENEW));
        Edit(frame);
        // No type: the dates are typed directly.
        EXPECT_FALSE(ReadOnly(page, P::IDC_EXPIRY));
        EXPECT_TRUE(Enabled(page, P::IDC_MEMTYPE));
    });
    RunFrame("B1", [](CFrame& frame, P& page) {
        // The flag is set by hand, without going through Add. It is on before Edit and before the
        // page is loaded again, so both run as for a new borrower, and it is put back before the
        // frame closes.
        frame.m_bNewBorrower = true;
        Edit(frame);
        page.Load(frame.GetView()->RecNo(), true);
        EXPECT_TRUE(Visible(page, P::IDC_RENEW));
        EXPECT_FALSE(Enabled(page, P::IDC_RENEW));
        EXPECT_TRUE(ReadOnly(page, P::IDC_EXPIRY));
        EXPECT_FALSE(Enabled(page, P::IDC_MEMTYPE));
        frame.m_bNewBorrower = false;
    });
}

// A refused append leaves the entry the ledger view stood on as it was,
// writes no renewal without its charge, and says so.
TEST_F(CBorrowerPageTest, ARefusedLedgerAppendChangesNoOtherEntry)
{
    AddCharge("M", "4");
    Library().AddBorrower("B1", {{"MEMTYPE", "TWO"}, {"EXPIRY", kToday.DtoS()}});
    // This fine is the entry the refused append could damage: the ledger view is placed on it
    // below, and it must come out unchanged.
    Library().AddFine("B1", "2.50", {{"CONTEXT", "O"}, {"ITEM", "Overdue"}});
    const std::vector<std::string> before = Ledger();
    m_user.ExpectMessageBox("The renewal charge could not be recorded.  The membership was not renewed.", IDOK,
                            "Membership renewal", MB_OK | MB_ICONEXCLAMATION);
    RunFrame("B1", [](CFrame& frame, P& page) {
        Edit(frame);
        CLFineled* pLedger = page.GetLedgerView();
        ASSERT_TRUE(pLedger->GoTop());
        // Makes one append to the ledger fail. The setting is static and outlives the page, so it
        // is cleared straight after the click; otherwise a later append in another test could be
        // refused.
        CDBView::FailAppendsForTest(pLedger->GetName().c_str(), 1);
        Click(page, P::IDC_RENEW);
        CDBView::FailAppendsForTest("", 0);
        EXPECT_EQ(page.GetDlgItemText(P::IDC_EXPIRY), "10/03/2027");
    });
    EXPECT_EQ(Ledger(), before);
    EXPECT_EQ(Dates("B1"), "TWO|10/03/2027|10/03/2027|10/03/2027");
}

// ---- Edit membership ------------------------------------------------------------------

TEST_F(CBorrowerPageTest, EditMembershipBlankDatesBecomeTodayAndCancelKeepsThePage)
{
    Library().AddBorrower("B1", {{"MEMBSTART", ""}, {"MEMSINCE", ""}, {"EXPIRY", CDate(1, 1, 2028).DtoS()}});
    // The two handlers are taken in turn: this one for the first opening of the dialog, which
    // types an expiry and cancels, the next one for the second opening.
    m_user.OnModal(IDD_EDIT_MEMBERSHIP, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CEditMembershipDlg*>(pWnd);
        pDlg->SetDlgItemText(CEditMembershipDlg::IDC_EXPIRY, "01/06/2027");
        Click(*pDlg, IDCANCEL);
        // The handler clicks the button and returns the dialog's own result, so it is the dialog's
        // handling of OK or Cancel that decides and not a value made up here.
        return pDlg->GetResult();
    });
    CEditMembershipDlg* pSeen = nullptr;
    // pSeen shows after the frame has closed that the second dialog was opened. Outside the
    // handler it is compared with null and not followed, since the dialog belongs to the page's
    // code.
    m_user.OnModal(IDD_EDIT_MEMBERSHIP, [&pSeen](CWnd* pWnd) -> INT_PTR {
        pSeen = static_cast<CEditMembershipDlg*>(pWnd);
        // The page's expiry, not the 01/06/2027 typed into the dialog that was cancelled.
        EXPECT_EQ(pSeen->GetDlgItemText(CEditMembershipDlg::IDC_EXPIRY), "01/01/2028");
        pSeen->GetMemtypeCombo().SelectCode("TWO");
        Click(*pSeen, IDOK);
        EXPECT_EQ(pSeen->GetSince(), kToday);
        EXPECT_EQ(pSeen->GetStart(), kToday);
        return pSeen->GetResult();
    });
    // The question comes because an expiry is already there. With No it stays 01/01/2028, although
    // TWO counted from today would give 24/03/2027.
    m_user.ExpectMessageBox("An expiry date is already set.  Do you want the expiry date recalculated?", IDNO,
                            "Expiry date", MB_YESNO | MB_ICONQUESTION);
    RunFrame("B1", [](CFrame& frame, P& page) {
        Edit(frame);
        Click(page, P::IDC_EDIT_MEMBERSHIP);
        EXPECT_EQ(page.GetDlgItemText(P::IDC_EXPIRY), "01/01/2028");
        EXPECT_EQ(Dates("B1"), "|||01/01/2028");
        Click(page, P::IDC_EDIT_MEMBERSHIP);
        EXPECT_EQ(page.GetDlgItemText(P::IDC_SINCE), "10/03/2027");
    });
    EXPECT_NE(pSeen, nullptr);
    EXPECT_EQ(Dates("B1"), "TWO|10/03/2027|10/03/2027|01/01/2028");
}

// A borrower without a type gets the new-membership rule "N" and its texts;
// one with a type the renewal rule "M". Yes to the expiry question
// recalculates it from the new start; the charge and the borrower's fields
// are in the change log.
TEST_F(CBorrowerPageTest, EditMembershipChargesNewOrRenewalAndLogsBoth)
{
    AddCharge("N", "10");
    AddCharge("M", "3");
    AddMemtype("ONE", "1", "M");
    Library().AddBorrower("HEAD");
    Library().AddBorrower("NEW", {{"MASTER", "HEAD"}, {"EXPIRY", ""}});
    Library().AddBorrower("OLD", {{"MEMTYPE", "ONE"}, {"EXPIRY", CDate(1, 1, 2028).DtoS()}});

    // Queues one answer to the membership dialog. The inner handler copies the two pointers,
    // because it runs long after choose has returned; they point to string literals, which stay
    // valid.
    auto choose = [this](const char* pszCode, const char* pszStart) {
        m_user.OnModal(IDD_EDIT_MEMBERSHIP, [=](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CEditMembershipDlg*>(pWnd);
            pDlg->GetMemtypeCombo().SelectCode(pszCode);
            pDlg->SetDlgItemText(CEditMembershipDlg::IDC_START, pszStart);
            Click(*pDlg, IDOK);
            return pDlg->GetResult();
        });
    };
    // NEW has no expiry, so one is worked out without asking: 01/03/2027 and two weeks give
    // 15/03/2027. The charge question is the one box to answer.
    choose("TWO", "01/03/2027");
    m_user.ExpectMessageBox("Do you wish to generate the new membership charge?\r\n10.00", IDYES,
                            "Edit membership details", MB_YESNO | MB_ICONQUESTION);
    RunFrame("NEW", [](CFrame& frame, P& page) {
        Edit(frame);
        Click(page, P::IDC_EDIT_MEMBERSHIP);
        EXPECT_EQ(page.GetDlgItemText(P::IDC_EXPIRY), "15/03/2027");
    });
    EXPECT_EQ(Dates("NEW"), "TWO|10/03/2027|01/03/2027|15/03/2027");

    choose("TWO", "01/04/2027");
    // Two boxes, in this order: first the expiry, then the charge. Yes to the first gives
    // 01/04/2027 plus two weeks, 15/04/2027, in place of 01/01/2028.
    m_user.ExpectMessageBox("An expiry date is already set.  Do you want the expiry date recalculated?", IDYES);
    m_user.ExpectMessageBox("Do you wish to generate the membership renewal charge?\r\n3.00", IDYES,
                            "Edit membership details", MB_YESNO | MB_ICONQUESTION);
    RunFrame("OLD", [](CFrame& frame, P& page) {
        Edit(frame);
        Click(page, P::IDC_EDIT_MEMBERSHIP);
    });
    EXPECT_EQ(Dates("OLD"), "TWO|10/03/2027|01/04/2027|15/04/2027");

    // Mind the letters: the ledger's CONTEXT is not the event of the fine rule. A new membership
    // is priced by event "N" and entered as "M"; a renewal is priced by event "M" and entered as
    // "R". NEW's charge goes to his master, while OLD has none and pays himself.
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"M|HEAD|NEW|New member|10.00|New membership",
                                                  "R|OLD|OLD|Member renewal|3.00|Membership renewal"}));
    const auto log = Log();
    // The MEMTYPE line with nothing before the bar comes from NEW, who had no type. The EXPIRY and
    // MEMSINCE lines are OLD's, each with the date before and after the edit.
    for (const char* psz : {"O LFINELED  HEAD NEW", "E LFINELED ITEM |New member", "O LFINELED  OLD OLD",
                            "E LBORROW MEMTYPE |TWO", "E LBORROW EXPIRY 20280101|20270415",
                            "E LBORROW MEMSINCE 20270310|20270401"})
        EXPECT_TRUE(Has(log, psz)) << psz << "\n" << ::testing::PrintToString(log);
}

// A calculation that fails in Edit is reported, and the membership is
// written without a recalculated expiry.
TEST_F(CBorrowerPageTest, EditMembershipGoesOnWhenTheCalculationFails)
{
    Library().AddBorrower("B1", {{"EXPIRY", ""}});
    m_user.OnModal(IDD_EDIT_MEMBERSHIP, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CEditMembershipDlg*>(pWnd);
        // The type is chosen while it is still on file and deleted before OK. The dialog thus
        // holds a code for which the calculation no longer finds a record.
        pDlg->GetMemtypeCombo().SelectCode("TWO");
        CLMemtype memtypes;
        EXPECT_TRUE(memtypes.Use(1, 1));
        EXPECT_TRUE(memtypes.Seek(memtypes.Key("TWO")));
        EXPECT_TRUE(memtypes.OpenLogFile("TWO"));
        memtypes.Delete();
        memtypes.CloseLogFile();
        Click(*pDlg, IDOK);
        return pDlg->GetResult();
    });
    m_user.ExpectMessageBox("Unable to run renewal component: Membership type not found: TWO", IDOK);
    RunFrame("B1", [](CFrame& frame, P& page) {
        Edit(frame);
        Click(page, P::IDC_EDIT_MEMBERSHIP);
    });
    // The type and both dates are written; the expiry, blank before, stays blank, which leaves
    // nothing after the last bar.
    EXPECT_EQ(Dates("B1"), "TWO|10/03/2027|10/03/2027|");
}

// ---- the PIN --------------------------------------------------------------------------

TEST_F(CBorrowerPageTest, ResetPinDrawsFourUnbiasedDigitsAndShowsThemOnce)
{
    Library().AddBorrower("B1", {{"PIN", "1111"}});
    // 250 and above would favour 0 to 5: skipped.
    std::deque<std::uint8_t> bytes = {13, 255, 250, 7, 249, 100, 21, 22, 23, 24};
    securerandom::SetSourceForTest([&bytes] {
        const std::uint8_t b = bytes.front();
        bytes.pop_front();
        return b;
    });
    m_user.ExpectMessageBox("The new PIN for this borrower is: 3790", IDOK, "Borrower PIN",
                            MB_OK | MB_ICONINFORMATION);
    m_user.ExpectMessageBox("The new PIN for this borrower is: 1234", IDOK);
    RunFrame("B1", [](CFrame& frame, P& page) {
        Edit(frame);
        Click(page, P::IDC_RESET_PIN);
        Click(page, P::IDC_RESET_PIN);
        // A drawn PIN waits in the page until the save. The file still holds 1111 after two draws,
        // the second draw has replaced the first, and taking the PIN leaves none waiting.
        EXPECT_TRUE(page.HasPendingPin());
        CBorrBarcode view;
        EXPECT_EQ(Borrower(view, "B1").GetString("PIN"), "1111");
        CText strPin;
        EXPECT_TRUE(page.TakePendingPin(strPin));
        EXPECT_EQ(strPin, "1234");
        EXPECT_FALSE(page.HasPendingPin());
    });
    // The source refers to the local deque, so it has to be removed before the deque goes out of
    // scope at the end of the test.
    securerandom::SetSourceForTest({});
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
}

TEST(SecureRandomTest, DigitsFromTheKernelAreDigits)
{
    // Uses the real source, with no test source set and no library needed. The values are random,
    // so just their number and their range can be checked.
    const std::string str = securerandom::Digits(64);
    ASSERT_EQ(str.size(), 64u);
    for (char c : str)
        EXPECT_TRUE(c >= '0' && c <= '9');
}

} // namespace
