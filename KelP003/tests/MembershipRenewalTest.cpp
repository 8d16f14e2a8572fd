// Membership renewal at the desk: an expired borrower renewed by the
// membership type's period or by the date the operator gives, the renewal
// charge booked to the payer, and the answers that leave everything as it
// was.
#include "CirculateDlgTestSupport.h"

#include "circulation/1005Component.h"
#include "dialogs/RenewMembershipDlg.h"

#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LMemtype.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace desktest;

namespace
{

// Dates are given as day, month, year. No test here sets the clock, so the desk's own day has to
// be this one: the ledger rows below expect 10/03/2027.
const CDate kToday(10, 3, 2027);
// One day before kToday, so the borrower has just lapsed, and a yearly renewal from here ends on
// 09/03/2028, well clear of the question about a period in the past.
const CDate kExpired(9, 3, 2027);

class CMembershipRenewalTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        // Decides which operators may renew. With "STAFF" the prompt offers "Renew or Finish"; the
        // test that switches it to "SENIOR" gets "Enter Finish" and no renewal.
        m_library.SetParameter("OverRenew", "STAFF");
        // The desk obtains its renewal component through this factory. Each call hands over a new
        // object and keeps no pointer to it.
        CMenuComponents::RegisterFactory("1005", [] { return new C1005Component; });
        // Three yearly types: renewal charged 5.00, charged nothing worth
        // booking, and without a renewal rule at all.
        for (const char* pszCode : {"ANN", "FRE", "NOR"})
        {
            CLMemtype memtypes;
            CTestLibrary::AddRecord(memtypes, {{"CODE", pszCode}, {"DESC", "Yearly"}, {"PERIOD", "1"}, {"UNIT", "Y"}},
                                    {});
        }
        // The two fine codes must differ, since the code ties a rule to its schedule. Tests that
        // add a rule of their own use "3" for the same reason.
        AddRenewalCharge("ANN", "1", "5");
        AddRenewalCharge("FRE", "2", "0");
    }

    void TearDown() override
    {
        // The desk goes first. The registration is not part of the fixture object, so it is
        // emptied here, or later tests would still get this component.
        CDeskTest::TearDown();
        CMenuComponents::RegisterFactory("1005", {});
    }

    // The "M" fine rule of a membership type (blank: everyone), with a
    // schedule whose minimum fine is the renewal charge.
    static void AddRenewalCharge(const char* pszMemtype, const char* pszCode, const char* pszMinimum)
    {
        // The rule names the membership type and the schedule holds the amount. They meet through
        // event "M" and the fine code, so both records must carry the same pszCode.
        CLFinevnt rules;
        CTestLibrary::AddRecord(rules, {{"EVENTID", "M"}, {"MEMTYPE", pszMemtype}, {"FINECODE", pszCode}}, {});
        CLFineSch schedules;
        CTestLibrary::AddRecord(schedules, {{"FINETYPE", "M"}, {"FINECODE", pszCode}, {"FINEMIN", pszMinimum}}, {});
    }

    // MEMSINCE and EXPIRY of the borrower as stored.
    static std::pair<CDate, CDate> Period(const char* pszBarcode)
    {
        // Opens the table afresh, so the test compares what was written to the record and not what
        // the desk holds in memory.
        CBorrBarcode borrowers;
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this function
        // must return one.
        EXPECT_TRUE(borrowers.Use(0, 1));
        EXPECT_TRUE(borrowers.Seek(borrowers.Key(pszBarcode)));
        return {borrowers.GetDate("MEMSINCE"), borrowers.GetDate("EXPIRY")};
    }

    // The fine-ledger records of a member as "CONTEXT|BORRCODE|MEMBER|DATE|
    // ITEM|DEBIT|DESC".
    static std::vector<std::string> Ledger(const char* pszMember)
    {
        std::vector<std::string> rows;
        CLFineled ledger;
        EXPECT_TRUE(ledger.Use(0, 1));
        // Walks the whole table. The loop ends when a move fails or the end is reached, so an
        // empty ledger gives an empty list.
        for (int bOn = ledger.GoTop(); bOn && !ledger.IsEof(); bOn = ledger.Skip(1))
        {
            // Selects by the member the charge is for, not by the payer in BORRCODE: a charge for
            // B1 paid by M1 is found under "B1".
            if (ledger.GetString("MEMBER") != pszMember)
                continue;
            char szDebit[32];
            // Fixed to two decimals so that rows compare as text: a debit of 5 becomes "5.00".
            std::snprintf(szDebit, sizeof szDebit, "%.2f", ledger.GetDouble("DEBIT"));
            rows.push_back((ledger.GetString("CONTEXT") + "|" + ledger.GetString("BORRCODE") + "|" +
                            ledger.GetString("MEMBER") + "|" + ledger.GetDate("DATE").Export(-2) + "|" +
                            ledger.GetString("ITEM") + "|" + szDebit + "|" + ledger.GetString("DESC"))
                               .str());
        }
        return rows;
    }

    // Command 1045 at the desk.
    void RenewCommand() { m_pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_RENEW_MEMBERSHIP, 0), 0); }

    // The renewal dialog shows pszProposed; the operator types pszTyped
    // (null: leaves it) and presses OK, or Cancel when bCancel.
    void AnswerDialog(const char* pszProposed, const char* pszTyped, bool bCancel = false)
    {
        // Only queues the answer; it runs when the dialog opens, so this must be called before the
        // renewal is started. The arguments are captured by copy because the handler outlives this
        // call.
        m_user.OnModal(IDD_RENEW_MEMBERSHIP, [=](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CRenewMembershipDlg*>(pWnd);
            // Checked before typing, which would overwrite the proposed date.
            EXPECT_EQ(pDlg->GetDlgItemText(IDC_RENEW_EXPIRY), pszProposed);
            if (pszTyped)
                pDlg->SetDlgItemText(IDC_RENEW_EXPIRY, pszTyped);
            GetDlgItemAs<CButton>(pDlg, bCancel ? IDCANCEL : IDOK)->Click();
            return pDlg->GetResult();
        });
    }

    // An empty string when the desk shows no bar, as after a successful renewal, so a comparison
    // fails instead of following a null pointer.
    std::string BarLine1()
    {
        COverrideBar* pBar = m_pDesk->GetOverrideBar();
        return pBar ? pBar->GetMessage1().str() : std::string();
    }
};

// The override button on an expired borrower carries out the renewal itself. MEMSINCE moves from
// 09/03/2026 to the old expiry, and EXPIRY moves on one year from there.
TEST_F(CMembershipRenewalTest, OverrideOnAnExpiredBorrowerRenewsByTheMembershipTypeAndCharges)
{
    m_library.AddBorrower("B1", {{"MEMTYPE", "ANN"}, {"MEMSINCE", CDate(9, 3, 2026).DtoS()}, {"EXPIRY", kExpired.DtoS()}});
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    // In these tests 5 is the state of an expired borrower and 7 that of one whose membership is
    // in order. Nothing after this makes sense without state 5, hence the ASSERT.
    ASSERT_EQ(desk.GetBorrowerState(), 5);
    EXPECT_EQ(desk.GetPromptLabel(), "Renew or Finish");

    // Both boxes are scripted before the click, because the click does not return until the
    // renewal is over.
    m_user.ExpectMessageBox("Renewal period: 09/03/2027 - 09/03/2028", IDOK, "Renew", MB_OK | MB_ICONINFORMATION);
    m_user.ExpectMessageBox("An amount has been charged for membership renewal: 5.00", IDOK, "Membership renewal",
                            MB_OK | MB_ICONINFORMATION);
    GetDlgItemAs<CButton>(&desk, CCirculateDlg::IDC_OVERRIDE)->Click();

    EXPECT_EQ(desk.GetBorrowerState(), 7);
    EXPECT_EQ(desk.GetOverrideBar(), nullptr);
    // The new period starts at the old expiry and not today, so the day between them is not given
    // away.
    EXPECT_EQ(Period("B1"), std::make_pair(kExpired, CDate(9, 3, 2028)));
    // The charge is dated today, although the renewed period starts a day earlier.
    EXPECT_EQ(Ledger("B1"), std::vector<std::string>{"R|B1|B1|10/03/2027|Member renewal|5.00|Membership renewal"});
    EXPECT_DOUBLE_EQ(desk.GetFinesTotal(), 5.0);
}

TEST_F(CMembershipRenewalTest, ChargeIsBookedToThePayerWhenTheRuleHasAMinimumFine)
{
    struct SCase
    {
        const char* pszBorrower;
        const char* pszWhy;
        const char* pszMemtype;
        std::vector<std::string> ledger;
    };
    const SCase aCases[] = {
        {"B1", "a family member: the master pays", "ANN", {"R|M1|B1|10/03/2027|Member renewal|5.00|Membership renewal"}},
        {"B2", "no renewal rule", "NOR", {}},
        {"B3", "a minimum of nothing is no charge", "FRE", {}},
    };
    // The master must be on file before the charge is booked to it; all three borrowers name it,
    // but only B1 has something to pay.
    m_library.AddBorrower("M1");
    for (const SCase& c : aCases)
        m_library.AddBorrower(c.pszBorrower, {{"MEMTYPE", c.pszMemtype}, {"EXPIRY", kExpired.DtoS()}, {"MASTER", "M1"}});
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszBorrower) + ": " + c.pszWhy);
        OpenDesk();
        Scan(c.pszBorrower);
        ASSERT_EQ(m_pDesk->GetBorrowerState(), 5);
        m_user.ExpectMessageBox("Renewal period: 09/03/2027 - 09/03/2028", IDOK);
        // The second box belongs to a charge, so it is expected only where the case lists a ledger
        // row.
        if (!c.ledger.empty())
            m_user.ExpectMessageBox("An amount has been charged for membership renewal: 5.00", IDOK);
        RenewCommand();
        EXPECT_EQ(Period(c.pszBorrower).second, CDate(9, 3, 2028));
        EXPECT_EQ(Ledger(c.pszBorrower), c.ledger);
        // Closes this desk so that the next case starts with a new one and no borrower left on it.
        m_pDesk.reset();
    }
}

// B1 has no type and B2 has a type with no record. Both fall back to the dialog, and since the
// charge rules name other types, no charge box is expected.
TEST_F(CMembershipRenewalTest, WithoutAMembershipTypeOnFileTheOperatorGivesTheExpiry)
{
    // The length is in months and only feeds the proposal: 09/03/2027 plus 6 gives 09/09/2027. The
    // date the operator types replaces it.
    m_library.SetParameter("MemShipLen", "6");
    m_library.AddBorrower("B1", {{"EXPIRY", kExpired.DtoS()}});
    m_library.AddBorrower("B2", {{"MEMTYPE", "ZZZ"}, {"EXPIRY", kExpired.DtoS()}});
    for (const char* pszBorrower : {"B1", "B2"})
    {
        SCOPED_TRACE(pszBorrower);
        OpenDesk();
        Scan(pszBorrower);
        ASSERT_EQ(m_pDesk->GetBorrowerState(), 5);
        AnswerDialog("09/09/2027", "31/12/2027");
        RenewCommand();
        EXPECT_EQ(m_pDesk->GetBorrowerState(), 7);
        EXPECT_EQ(Period(pszBorrower), std::make_pair(kExpired, CDate(31, 12, 2027)));
        m_pDesk.reset();
    }
}

// Each answer leaves the record and the ledger as they were, and the expiry
// prompt comes back.
TEST_F(CMembershipRenewalTest, DeclinedRenewalWritesAndChargesNothing)
{
    // A year from 01/01/2020 ends on 01/01/2021, still before today, so the desk asks before it
    // renews.
    m_library.AddBorrower("P1", {{"MEMTYPE", "ANN"}, {"EXPIRY", CDate(1, 1, 2020).DtoS()}});
    m_library.AddBorrower("D1", {{"EXPIRY", kExpired.DtoS()}});
    // A blank type applies to everyone, so D1 would be charged if it were renewed. Without this
    // rule its empty ledger would prove nothing.
    AddRenewalCharge("", "3", "5");

    // Taken before the desk opens, because the test sets no MEMSINCE and needs the stored value to
    // compare with.
    const auto p1Before = Period("P1");
    const auto d1Before = Period("D1");
    CCirculateDlg& desk = OpenDesk();
    Scan("P1");
    m_user.ExpectMessageBox(
        "Renewal period is entirely in the past.\n01/01/2020 - 01/01/2021\nDo you want to proceed with the renewal?",
        IDNO, "Renew", MB_YESNO | MB_ICONQUESTION);
    RenewCommand();
    EXPECT_EQ(desk.GetBorrowerState(), 5);
    EXPECT_EQ(BarLine1(), "Membership expired on 01/01/2020.");
    EXPECT_EQ(Period("P1"), p1Before);
    EXPECT_TRUE(Ledger("P1").empty());

    // P1 is still on the desk as expired, so it has to be finished before the next borrower is
    // scanned.
    Scan("FINISH");
    Scan("FINISH");
    Scan("D1");
    // This test sets no MemShipLen, and the proposal is one year after the old expiry.
    AnswerDialog("09/03/2028", nullptr, true);
    RenewCommand();
    EXPECT_EQ(desk.GetBorrowerState(), 5);
    EXPECT_EQ(BarLine1(), "Membership expired on 09/03/2027.");

    // An emptied date once wrote a blank expiry, so the membership never
    // expired, and charged for it.
    m_user.ExpectMessageBox("Enter a valid membership expiry date.", IDOK, "Renew");
    // AnswerDialog presses one button, but here OK must be refused first. The result stays 0 while
    // the dialog is undecided, and Cancel then ends it.
    m_user.OnModal(IDD_RENEW_MEMBERSHIP, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CRenewMembershipDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_RENEW_EXPIRY, "");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        EXPECT_EQ(pDlg->GetResult(), 0);
        GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
        return pDlg->GetResult();
    });
    RenewCommand();
    EXPECT_EQ(desk.GetBorrowerState(), 5);
    EXPECT_EQ(BarLine1(), "Membership expired on 09/03/2027.");
    EXPECT_EQ(Period("D1"), d1Before);
    EXPECT_TRUE(Ledger("D1").empty());
}

// An expiry equal to today still counts as expired. The renewal is written and charged all the
// same, but the borrower stays in state 5 and the bar shows the new date.
TEST_F(CMembershipRenewalTest, RenewalEndingOnOrBeforeTodayLeavesTheBorrowerExpired)
{
    AddRenewalCharge("", "3", "2");
    m_library.AddBorrower("B1", {{"EXPIRY", CDate(1, 1, 2027).DtoS()}});
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    AnswerDialog("01/01/2028", "10/03/2027");
    m_user.ExpectMessageBox("An amount has been charged for membership renewal: 2.00", IDOK);
    RenewCommand();
    EXPECT_EQ(Period("B1"), std::make_pair(CDate(1, 1, 2027), kToday));
    EXPECT_EQ(desk.GetBorrowerState(), 5);
    EXPECT_EQ(BarLine1(), "Membership expired on 10/03/2027.");
    EXPECT_EQ(Ledger("B1").size(), 1u);
}

// "NOR" carries no charge, so the period is the only box to expect. A scanned RENEW does the same
// as the command.
TEST_F(CMembershipRenewalTest, TypedRenewRenewsAndOperatorOutsideTheRenewGroupsCannot)
{
    m_library.AddBorrower("B1", {{"MEMTYPE", "NOR"}, {"EXPIRY", kExpired.DtoS()}});
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    m_user.ExpectMessageBox("Renewal period: 09/03/2027 - 09/03/2028", IDOK);
    Scan("RENEW");
    EXPECT_EQ(desk.GetBorrowerState(), 7);
    EXPECT_EQ(Period("B1").second, CDate(9, 3, 2028));

    m_library.AddBorrower("B2", {{"MEMTYPE", "NOR"}, {"EXPIRY", kExpired.DtoS()}});
    m_library.SetParameter("OverRenew", "SENIOR");
    OpenDesk();
    // From here on the test goes through m_pDesk, because the reference taken above belongs to the
    // first desk.
    Scan("B2");
    ASSERT_EQ(m_pDesk->GetBorrowerState(), 5);
    EXPECT_EQ(m_pDesk->GetPromptLabel(), "Enter Finish");
    // Forgets the box of the first renewal, so the count of 0 below covers just the two refused
    // attempts.
    m_user.ClearRecords();
    Scan("RENEW");
    RenewCommand();
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(m_pDesk->GetBorrowerState(), 5);
    EXPECT_EQ(BarLine1(), "Membership expired on 09/03/2027.");
    EXPECT_EQ(Period("B2").second, kExpired);
}

// Stand-ins for "1005": one without the calculation interface, one whose
// run fails and leaves the dates it was given.
class CNoCalculation : public C1005Component
{
public:
    // Refuses one interface name and passes on the rest, so the component itself is created and
    // the failure comes at the second step.
    void* ConvertTo(const char* pszName) override
    {
        return std::string(pszName) == "IRenewalCalculation" ? nullptr : C1005Component::ConvertTo(pszName);
    }
};

class CFailingCalculation : public C1005Component
{
public:
    void Run() override
    {
        // Calls the base of C1005Component directly and so skips the calculation, which leaves the
        // dates as they were given.
        CQorComponent::Run();
        m_bSucceeded = 0;
        // The desk appends this text to its own message, as the third case expects.
        SetReason("LMemtype: disk I/O error");
    }
};

// Each failure is shown and nothing is written or charged: a failed run
// once renewed with the old dates and charged for it.
TEST_F(CMembershipRenewalTest, CalculationThatFailsIsShownAndRenewsNothing)
{
    struct SCase
    {
        std::function<CQorComponent*()> fnMake;
        const char* pszMessage;
    };
    // One case for each step in the order the desk takes them: create the component, get its
    // interface, run it. An empty function stands for a component that cannot be created.
    const SCase aCases[] = {
        {{}, "Unable to create renewal component"},
        {[] { return new CNoCalculation; }, "Unable to create renewal calculation interface"},
        {[] { return new CFailingCalculation; }, "Unable to run renewal component: LMemtype: disk I/O error"},
    };
    m_library.AddBorrower("B1", {{"MEMTYPE", "ANN"}, {"EXPIRY", kExpired.DtoS()}});
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszMessage);
        // Replaces the factory set in SetUp; TearDown empties it whichever case ran last.
        CMenuComponents::RegisterFactory("1005", c.fnMake);
        OpenDesk();
        Scan("B1");
        m_user.ExpectMessageBox(c.pszMessage, IDOK, std::nullopt, MB_ICONEXCLAMATION);
        RenewCommand();
        EXPECT_EQ(m_pDesk->GetBorrowerState(), 5);
        EXPECT_EQ(BarLine1(), "Membership expired on 09/03/2027.");
        EXPECT_EQ(Period("B1").second, kExpired);
        EXPECT_TRUE(Ledger("B1").empty());
        m_pDesk.reset();
    }
}

// Another desk holding the borrower record: the operator is told and
// nothing is written or charged.
TEST_F(CMembershipRenewalTest, BorrowerRecordHeldElsewhereIsNotRenewed)
{
    m_library.AddBorrower("B1", {{"MEMTYPE", "ANN"}, {"EXPIRY", kExpired.DtoS()}});
    m_library.AddBorrower("B2", {{"EXPIRY", kExpired.DtoS()}});
    for (const char* pszBorrower : {"B1", "B2"})
    {
        SCOPED_TRACE(pszBorrower);
        OpenDesk();
        Scan(pszBorrower);
        // A second table object plays the other desk. It takes the lock after the scan, so the
        // borrower is already loaded and only the update meets the lock.
        CBorrBarcode other;
        ASSERT_TRUE(other.Use(1, 1));
        ASSERT_TRUE(other.Seek(other.Key(pszBorrower)));
        ASSERT_TRUE(other.Lock());
        // With a type the period is announced before the record is refused. B2 has none, and no
        // dialog is scripted for it: the refusal is expected before any date is asked.
        if (std::string(pszBorrower) == "B1")
            m_user.ExpectMessageBox("Renewal period: 09/03/2027 - 09/03/2028", IDOK);
        m_user.ExpectMessageBox("The borrower record could not be updated. The membership was not renewed.", IDOK,
                                "Renew", MB_OK | MB_ICONEXCLAMATION);
        RenewCommand();
        other.Unlock();
        EXPECT_EQ(m_pDesk->GetBorrowerState(), 5);
        EXPECT_EQ(Period(pszBorrower).second, kExpired);
        EXPECT_TRUE(Ledger(pszBorrower).empty());
        m_pDesk.reset();
    }
}

// The command reaches the desk in state 7 and must do nothing: no box, no write, no charge, and
// the desk not left busy.
TEST_F(CMembershipRenewalTest, BorrowerNotExpiredAndNoLoanWaitingRenewsNothing)
{
    m_library.AddBorrower("B1", {{"MEMTYPE", "ANN"}, {"EXPIRY", CDate(1, 1, 2028).DtoS()}});
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    RenewCommand();
    EXPECT_EQ(desk.GetBorrowerState(), 7);
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(Period("B1").second, CDate(1, 1, 2028));
    EXPECT_TRUE(Ledger("B1").empty());
    EXPECT_FALSE(desk.IsBusy());
}

} // namespace
