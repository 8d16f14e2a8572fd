// The desk in fine mode with its fines page and the payment dialog: a
// payment spread over the account's fines and recorded as a receipt, the
// checks of the payment and of an edited fine, fines of a family booked to
// the master, receipt numbers, and the receipt printed through "077".
#include "CirculateDlgTestSupport.h"

#include "circfiles/PrintFineReceipt.h"
#include "desk/FinesPanel.h"
#include "dialogs/PaymentDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/L2Appl.h"
#include "QORDB32/LogFile.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LReceipt.h"
#include "VUMAX32/LReceiptLine.h"

#include "testing/ChildProcess.h"
#include "win/Path.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace desktest;

namespace
{

// What the recording "077" was told.
struct SPrinted
{
    int nRuns = 0;
    // The -1 tells a component that never got SetCopies from one that was given a count of 0.
    int nCopies = -1;
    std::string strReceipt;
};

// Registered as "077" in place of the real receipt printer. It writes into an SPrinted it does not
// own, so a test can still read the result once the panel is done with the component.
class CRecordingReceiptPrinter : public CQorComponent, public virtual IPrintFineReceipt
{
public:
    explicit CRecordingReceiptPrinter(SPrinted* pPrinted) : CQorComponent("077", 66, true), m_pPrinted(pPrinted) {}
    void* ConvertTo(const char* pszName) override
    {
        // The cast yields the address of the IPrintFineReceipt base inside the object. Returning
        // plain "this" as void* would lose that adjustment, and the caller would call through the
        // wrong address.
        if (CText(pszName) == "IPrintFineReceipt")
            return static_cast<IPrintFineReceipt*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void SetReceipt(const char* pszReceipt) override { m_pPrinted->strReceipt = pszReceipt; }
    void SetCopies(int nCopies) override { m_pPrinted->nCopies = nCopies; }

protected:
    void Run() override
    {
        ++m_pPrinted->nRuns;
        // Reports success to whoever ran the component, though nothing is printed.
        m_bSucceeded = 1;
    }

private:
    // Not owned: it points at the fixture's m_printed and must not be used after the fixture is
    // gone.
    SPrinted* m_pPrinted;
};

// One record of the receipt line table, cut down to the fields the tests compare: what the fine
// was, what was still owed before the payment, and what this payment gave it.
struct SLine
{
    std::string strReceipt;
    double dblOriginal;
    double dblOpening;
    double dblReceived;
};

// Reads the lines through a table object of its own, so the tests compare what is on file and not
// what the panel holds in memory.
std::vector<SLine> ReceiptLines()
{
    std::vector<SLine> lines;
    CLReceiptLine table;
    EXPECT_TRUE(table.Use(0, 1));
    // Record order makes line i belong to the fine added i-th, which the comparisons by index rely
    // on.
    table.SetOrderTo(0);
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        lines.push_back({table.GetString("RECEIPT").str(), table.GetDouble("ORIGINAL"), table.GetDouble("OPENING"),
                         table.GetDouble("RECEIVED")});
    return lines;
}

// CREDIT and CONTEXT of each fine, in record order.
std::vector<std::pair<double, std::string>> Fines()
{
    std::vector<std::pair<double, std::string>> fines;
    CLFineled table;
    EXPECT_TRUE(table.Use(0, 1));
    table.SetOrderTo(0);
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        fines.emplace_back(table.GetDouble("CREDIT"), table.GetString("CONTEXT").str());
    return fines;
}

// Each receipt as "number/borrower/payment", for example "1/B1/6.00". The payment is formatted to
// two decimals so that rows compare as text without rounding noise.
std::vector<std::string> Receipts()
{
    std::vector<std::string> rows;
    CLReceipt table;
    EXPECT_TRUE(table.Use(0, 1));
    table.SetOrderTo(0);
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
    {
        CText strPayment;
        strPayment.Format("%.2f", table.GetDouble("PAYMENT"));
        rows.push_back((table.GetString("RECEIPT") + "/" + table.GetString("BORRCODE") + "/" + strPayment).str());
    }
    return rows;
}

// "<no record>" keeps a missing parameter record apart from a record whose RECEIPTNO is empty; the
// two are different starting points for the numbering.
CText ReceiptNoParameter()
{
    CL2Appl params;
    EXPECT_TRUE(params.Use(0, 1));
    return params.GoTop() ? params.GetString("RECEIPTNO") : CText("<no record>");
}

// Tests add their fines and layout first, then open the desk with OpenWithBorrower, then queue the
// operator's answers with PayAs or ExpectMessageBox, and call the panel last. The answers must be
// queued before the call because the dialog comes up inside it.
class CFinesPanelTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddBorrower("B1");
        // The limit of 1000 lies far above the 12.50 of the ledger, so the debt stays below it in
        // these tests.
        m_library.AddBorrowerCategory("A", "Students", {{"FINELIMIT", "1000"}});
        // The factory keeps a pointer to this fixture, which is why TearDown has to take it out
        // again.
        CMenuComponents::RegisterFactory("077", [this] { return new CRecordingReceiptPrinter(&m_printed); });
    }

    void TearDown() override
    {
        // The desk is taken down while "077" is still registered; only then is the factory
        // emptied, so that no later test can reach this fixture's m_printed through it.
        CDeskTest::TearDown();
        CMenuComponents::RegisterFactory("077", {});
    }

    // The account owing 12.50: 5.00, then 4.00 of which 1.00 is paid, then 4.50.
    void AddLedger(const char* pszAccount = "B1", const char* pszMember = "B1")
    {
        // The account is who owes the fine and MEMBER is who it was made for; they differ for a
        // family, as in AddLedger("M1", "K1"). Dates rise with the record number, so both orders
        // list the fines alike. The second fine's 1.00 credit makes its outstanding amount, 3.00,
        // differ from its original 4.00.
        m_library.AddFine(pszAccount, "5.00",
                          {{"DATE", CLibraryBuilder::Day(1, 2, 2027)}, {"MEMBER", pszMember}, {"DESC", "First"}});
        m_library.AddFine(pszAccount, "4.00",
                          {{"DATE", CLibraryBuilder::Day(2, 2, 2027)}, {"MEMBER", pszMember}, {"CREDIT", "1.00"},
                           {"DESC", "Second"}});
        m_library.AddFine(pszAccount, "4.50",
                          {{"DATE", CLibraryBuilder::Day(3, 2, 2027)}, {"MEMBER", pszMember}, {"DESC", "Third"}});
    }

    // Puts a receipt layout into the library's home. Whether this file exists decides if a payment
    // prints, and its title line decides the number of copies offered: "Receipt (BC)" gives 2,
    // "Receipt" gives 1.
    void AddLayout(const char* pszTitleLine)
    {
        const auto dir = std::filesystem::path(m_library.GetHome()) / "RZEMAR";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "RECPTD01.ZMT") << pszTitleLine << "\r\nBODY\r\n";
    }

    // The returned panel belongs to the desk, so the reference is good only as long as the desk
    // is. Checking the borrower here makes a scan that was not taken show up before the payment
    // checks do.
    CFinesPanel& OpenWithBorrower(const char* pszBorrower = "B1")
    {
        OpenDesk(CCirculateDlg::MODE_FINES);
        Scan(pszBorrower);
        CFinesPanel& panel = *m_pDesk->GetFinesPanel();
        EXPECT_EQ(panel.GetBorrower(), pszBorrower);
        return panel;
    }

    // The payment dialog as the operator fills it: the amount, then OK;
    // a refused amount is followed by Cancel. Records what it showed.
    void PayAs(const char* pszAmount, bool bRefused = false)
    {
        // This only queues the handler; it runs later, when OnPayment opens the dialog. The amount
        // is therefore copied into a string of the lambda's own and not kept as the caller's
        // pointer.
        m_user.OnModal(CPaymentDlg::IDD, [this, strAmount = std::string(pszAmount), bRefused](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CPaymentDlg*>(pWnd);
            m_bCopiesShown = pDlg->m_editCopies.IsWindowVisible();
            m_strCopies = pDlg->m_editCopies.GetWindowTextString();
            // Must be read before the next line overwrites the field, or the offered debt would be
            // lost.
            m_strOffered = pDlg->m_editAmount.GetWindowTextString();
            pDlg->m_editAmount.SetWindowText(strAmount.c_str());
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            if (bRefused)
            {
                EXPECT_FALSE(pDlg->IsAccepted());
                EXPECT_EQ(CWnd::GetFocus(), &pDlg->m_editAmount) << "the amount is asked again";
                // A refused OK leaves the dialog open, so Cancel is what ends it and gives
                // GetResult an answer that is no payment.
                GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
            }
            return pDlg->GetResult();
        });
    }

    SPrinted m_printed;
    // These three keep their initial values when no payment dialog came up, so they say something
    // only after a payment that opened it.
    bool m_bCopiesShown = false;
    std::string m_strCopies;
    std::string m_strOffered;
};

// One amount typed into the payment dialog and its outcome on the AddLedger account. The credits
// are the totals after the payment, so the second one includes the 1.00 paid earlier: an untouched
// second fine reads 1.00, not 0. Refused cases leave them at zero and do not compare them.
struct SPaymentCase
{
    const char* pszName;
    const char* pszAmount;
    const char* pszRefusal; // null: accepted
    // Expected credits of the three fines after the payment.
    double adCredit[3];
};

class CFinesPanelPaymentTest : public CFinesPanelTest, public ::testing::WithParamInterface<SPaymentCase>
{
};

// Follows one payment through everything it writes: the credits of the fines, the receipt, its
// lines, the panel's total and the next receipt number. A refusal must leave all of the stored
// data as it was.
TEST_P(CFinesPanelPaymentTest, PaymentOfTheAccount)
{
    const SPaymentCase& c = GetParam();
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    ASSERT_EQ(panel.GetLineCount(), 3);

    PayAs(c.pszAmount, c.pszRefusal != nullptr);
    // The expected box has to be announced before OnPayment, since the refusal is shown while that
    // call is running.
    if (c.pszRefusal)
        m_user.ExpectMessageBox(c.pszRefusal, IDOK, "Payment", MB_OK | MB_ICONINFORMATION);
    panel.OnPayment();
    EXPECT_EQ(m_strOffered, "12.50") << "the dialog offers what is owed";

    const auto fines = Fines();
    ASSERT_EQ(fines.size(), 3u);
    if (c.pszRefusal)
    {
        EXPECT_TRUE(Receipts().empty());
        EXPECT_TRUE(ReceiptLines().empty());
        EXPECT_EQ(ReceiptNoParameter(), "<no record>") << "no receipt number is taken";
        // The second fine is the telling one here, as its credit was not zero to begin with.
        EXPECT_DOUBLE_EQ(fines[1].first, 1.0);
        return;
    }
    const double dblPayment = std::stod(c.pszAmount);
    // Worked out by hand: each fine's outstanding amount before the payment.
    const double adOpening[3] = {5.00, 3.00, 4.50};
    const double adOriginal[3] = {5.00, 4.00, 4.50};
    const double adCreditBefore[3] = {0, 1.00, 0};
    double dblTotalCredited = 0;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(fines[i].first, c.adCredit[i], 1e-6);
        dblTotalCredited += c.adCredit[i] - adCreditBefore[i];
    }
    // The tolerance covers a payment slightly above the debt: 12.504 credits 12.50, a difference
    // of 0.004.
    EXPECT_NEAR(dblTotalCredited, dblPayment, 0.005) << "the whole payment is credited";

    CText strPayment;
    strPayment.Format("%.2f", dblPayment);
    EXPECT_EQ(Receipts(), (std::vector<std::string>{"1/B1/" + strPayment.str()}));
    const auto lines = ReceiptLines();
    ASSERT_EQ(lines.size(), 3u) << "every fine is on the receipt";
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].strReceipt, "1");
        EXPECT_NEAR(lines[i].dblOriginal, adOriginal[i], 1e-9);
        EXPECT_NEAR(lines[i].dblOpening, adOpening[i], 1e-9);
        // A line shows what this receipt paid, not the fine's whole credit. With 6.00 the second
        // fine goes from 1.00 to 2.00, so its line says 1.00.
        EXPECT_NEAR(lines[i].dblReceived, c.adCredit[i] - adCreditBefore[i], 1e-6);
    }
    // For 12.504 the expected value is -0.004 while the panel may show 0, which the tolerance
    // allows.
    EXPECT_NEAR(panel.GetTotal(), 12.50 - dblPayment, 0.005);
    // Number 1 went to this receipt, so the parameter now holds the one after it.
    EXPECT_EQ(ReceiptNoParameter(), "2");
}

// The payment fills the fines in order. 6.00 gives 5.00 to the first and the remaining 1.00 to the
// second, whose credit becomes 1.00 + 1.00 = 2.00, and nothing reaches the third. At the upper end
// 12.504 is within half a cent of 12.50 and passes, while 12.506 is not and is refused.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CFinesPanelPaymentTest,
    ::testing::Values(
        SPaymentCase{"TheDebtClearsEveryFine", "12.50", nullptr, {5.00, 4.00, 4.50}},
        // Within half a cent of the debt: the last fine takes what is left.
        SPaymentCase{"JustAboveTheDebtIsAccepted", "12.504", nullptr, {5.00, 4.00, 4.50}},
        SPaymentCase{"AboveTheDebtIsRefused", "12.506", "Payment must not exceed debt (12.50).", {}},
        SPaymentCase{"NothingIsRefused", "0", "Payment amount must be set.", {}},
        SPaymentCase{"ANegativeAmountIsRefused", "-1", "Payment amount must be set.", {}},
        // Less than the first fine owes: all of it to that fine, the others
        // on the receipt with nothing received.
        SPaymentCase{"LessThanTheFirstFine", "2.25", nullptr, {2.25, 1.00, 0}},
        SPaymentCase{"IntoTheSecondFine", "6.00", nullptr, {5.00, 2.00, 0}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The receipt's lines cannot be logged: the payment is still credited and
// its receipt kept, but the operator is warned instead of a receipt that
// could not be reprinted whole being printed.
TEST_F(CFinesPanelTest, AReceiptLineThatCannotBeLoggedWarnsThatTheReceiptIsIncomplete)
{
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    PayAs("6.00");
    m_user.ExpectMessageBox("Warning : you may not be able to reprint every item on this receipt", IDOK, "Fines",
                            MB_OK | MB_ICONEXCLAMATION);
    // Set after the desk is open, so it bears on the payment alone, and only on the log of the
    // receipt lines; fines and receipt can still be written.
    CChangeLog::RefuseOpenForTesting("LReceiptLine");
    panel.OnPayment();
    // The refusal is not tied to this fixture object, so it has to be lifted here or it would
    // carry over into later tests.
    CChangeLog::RefuseOpenForTesting("");
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_EQ(m_printed.nRuns, 0);
    EXPECT_EQ(Receipts(), (std::vector<std::string>{"1/B1/6.00"}));
    // The credits are those of any 6.00 payment, so the missing lines take nothing back. The third
    // fine keeps its empty CONTEXT because the money never got to it.
    EXPECT_EQ(Fines(), (std::vector<std::pair<double, std::string>>{{5.00, "P"}, {2.00, "P"}, {0, ""}}));
    EXPECT_TRUE(ReceiptLines().empty());
}

TEST_F(CFinesPanelTest, EveryFineThePaymentReachesIsStampedWithTheReceipt)
{
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    PayAs("6.00");
    panel.OnPayment();
    EXPECT_EQ(Fines(), (std::vector<std::pair<double, std::string>>{{5.00, "P"}, {2.00, "P"}, {0, ""}}));
    CLFineled ledger;
    ASSERT_TRUE(ledger.Use(0, 1));
    ledger.SetOrderTo(0);
    // Record 2 is the fine that is only partly paid, 2.00 of 4.00; it carries the receipt number
    // just like the one paid in full.
    ASSERT_TRUE(ledger.GoTo(2));
    EXPECT_EQ(ledger.GetString("RECEIPT"), "1");
}

TEST_F(CFinesPanelTest, AMemberPaysTheMastersAccountAndTheReceiptCarriesThePayer)
{
    m_library.AddBorrower("M1");
    // MASTER ties K1 to M1's account: the fines stand under M1, while the member who caused them
    // is kept beside it.
    m_library.AddBorrower("K1", {{"MASTER", "M1"}});
    AddLedger("M1", "K1");
    CFinesPanel& panel = OpenWithBorrower("K1");
    EXPECT_EQ(panel.GetMaster(), "M1");
    EXPECT_EQ(panel.GetLineCount(), 3) << "the master's account is listed";

    // A fine added for the member is booked to the master.
    panel.OnAdd();
    ASSERT_EQ(panel.GetState(), CFileMainDlg::StateEdit);
    panel.m_editDebit.SetWindowText("1.00");
    panel.OnEditsave();
    ASSERT_EQ(panel.GetState(), CFileMainDlg::StateBrowse);
    {
        // The block ends this table object's life before the payment works on the same table.
        CLFineled ledger;
        ASSERT_TRUE(ledger.Use(0, 1));
        ledger.SetOrderTo(0);
        // In record order the bottom record is the one added last, which is the fine just saved.
        ASSERT_TRUE(ledger.GoBottom());
        EXPECT_EQ(ledger.GetString("BORRCODE"), "M1");
        EXPECT_EQ(ledger.GetString("MEMBER"), "K1");
    }

    PayAs("1.00");
    panel.OnPayment();
    EXPECT_EQ(Receipts(), (std::vector<std::string>{"1/K1/1.00"}));

    // The master pays at another moment, from his own side.
    Scan("FINISH");
    Scan("M1");
    CFinesPanel& master = *m_pDesk->GetFinesPanel();
    // The three fines of the ledger and the one added from the member's side.
    EXPECT_EQ(master.GetLineCount(), 4);
    PayAs("2.00");
    master.OnPayment();
    EXPECT_EQ(Receipts(), (std::vector<std::string>{"1/K1/1.00", "2/M1/2.00"}));
    // Both payments went into the oldest fine of the shared account: 1.00 from K1 and 2.00 from
    // M1, out of 5.00.
    EXPECT_NEAR(Fines()[0].first, 3.00, 1e-9);
}

// CONTEXT tells where a fine came from: "A" survives further edits, while "R" turns into "E".
// OnEditsave is one button with two meanings, opening the fine in the browse state and saving it
// in the edit state, so the calls come in pairs and their order matters.
TEST_F(CFinesPanelTest, AFineAddedAndEditedKeepsAddedAndOneFromElsewhereBecomesEdited)
{
    m_library.AddFine("B1", "2.00", {{"DATE", CLibraryBuilder::Day(1, 2, 2027)}, {"CONTEXT", "R"}});
    CFinesPanel& panel = OpenWithBorrower();

    panel.OnAdd();
    panel.m_editDebit.SetWindowText("3.00");
    panel.OnEditsave();
    ASSERT_EQ(panel.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(Fines()[1].second, "A");
    // Edited again: still the panel's own addition.
    panel.OnEditsave();
    panel.m_editDebit.SetWindowText("3.50");
    panel.OnEditsave();
    EXPECT_EQ(Fines()[1], (std::pair<double, std::string>{0, "A"}));

    // The other fine, made by the return chain.
    panel.OnGoTop();
    // Without going to the top the edit would open the added fine again, which was the current
    // one.
    panel.OnEditsave();
    ASSERT_EQ(panel.GetState(), CFileMainDlg::StateEdit);
    panel.m_editCredit.SetWindowText("0.50");
    panel.OnEditsave();
    EXPECT_EQ(Fines()[0], (std::pair<double, std::string>{0.50, "E"}));
    // The total counts what is owed, so the credit is taken off: 1.50 for the first fine and 3.50
    // for the second make 5.00.
    EXPECT_NEAR(panel.GetTotal(), 2.00 - 0.50 + 3.50, 1e-9);
    EXPECT_EQ(panel.m_editTotal.GetWindowTextString(), "       5.00") << "2 decimals in a width of 11";
}

// One set of field values that must be refused, with the message shown and the control that gets
// the focus afterwards.
struct SValidCase
{
    const char* pszName;
    const char* pszDate;
    const char* pszDebit;
    const char* pszCredit;
    const char* pszMessage;
    int nFocus;
};

class CFinesPanelValidTest : public CFinesPanelTest, public ::testing::WithParamInterface<SValidCase>
{
};

// Opens a stored fine, fills in the bad values and tries to save them. The panel must stay in the
// edit state with the focus on the offending field.
TEST_P(CFinesPanelValidTest, TheEditedFineIsChecked)
{
    const SValidCase& c = GetParam();
    m_library.AddFine("B1", "2.00", {{"DATE", CLibraryBuilder::Day(1, 2, 2027)}});
    CFinesPanel& panel = OpenWithBorrower();
    panel.OnEditsave();
    ASSERT_EQ(panel.GetState(), CFileMainDlg::StateEdit);
    panel.m_editDate.SetWindowText(c.pszDate);
    panel.m_editDebit.SetWindowText(c.pszDebit);
    panel.m_editCredit.SetWindowText(c.pszCredit);
    m_user.ExpectMessageBox(c.pszMessage, IDOK, "Fines", MB_OK | MB_ICONINFORMATION);
    panel.OnEditsave();
    EXPECT_EQ(panel.GetState(), CFileMainDlg::StateEdit) << "the fine stays open";
    EXPECT_EQ(CWnd::GetFocus(), panel.GetDlgItem(c.nFocus));
    // A save would have turned the empty CONTEXT into "E", so comparing it catches a write even
    // where the credit entered was 0.00.
    EXPECT_EQ(Fines()[0], (std::pair<double, std::string>{0, ""})) << "nothing saved";
}

// Each row breaks a single rule and leaves the other fields acceptable, so the message can come
// from one check only. With a debit of 2.00, a credit of 2.01 is the smallest excess in whole
// cents.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CFinesPanelValidTest,
    ::testing::Values(
        SValidCase{"EmptyDate", "", "2.00", "0.00", "Fine date must be set.", CFinesPanel::IDC_DATE},
        SValidCase{"NoDebit", "01/02/2027", "0.00", "0.00", "Debit amount must be set.", CFinesPanel::IDC_DEBIT},
        SValidCase{"NegativeCredit", "01/02/2027", "2.00", "-0.50", "Credit amount may not be negative.",
                   CFinesPanel::IDC_CREDIT},
        SValidCase{"CreditAboveDebit", "01/02/2027", "2.00", "2.01", "Credit must not exceed debit.",
                   CFinesPanel::IDC_CREDIT}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(CFinesPanelTest, TheReceiptRecordsWhenHowAndByWhomItWasPaid)
{
    CLLucodes codes;
    // The payment methods come from the codes of TYPE "Q" and must be on file before the dialog
    // fills its list.
    CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", "CA"}, {"DESC", "Cash"}}, {});
    CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", "CH"}, {"DESC", "Cheque"}}, {});
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    // PayAs does not touch the payment method, so this test answers the dialog itself.
    m_user.OnModal(CPaymentDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CPaymentDlg*>(pWnd);
        EXPECT_EQ(pDlg->m_cbPayMethod.GetEntryCount(), 2);
        EXPECT_TRUE(pDlg->m_cbPayMethod.SelectCode("CH"));
        pDlg->m_editAmount.SetWindowText("3.00");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    panel.OnPayment();
    CLReceipt receipt;
    ASSERT_TRUE(receipt.Use(0, 1));
    ASSERT_TRUE(receipt.GoTop());
    EXPECT_EQ(receipt.GetString("PAYMETHOD"), "CH");
    // Literal values for date and time match only while the tests run on a clock set to that
    // moment; moving that clock means changing both lines.
    EXPECT_EQ(receipt.GetDate("DATE"), CDate(10, 3, 2027));
    EXPECT_EQ(receipt.GetString("TIME", 0), "12:00:00") << "the time of day as the C locale writes it";
    EXPECT_EQ(receipt.GetString("BLC"), "A") << "the borrower's loan category";
    EXPECT_EQ(receipt.GetString("BORRCODE"), "B1");
}

TEST_F(CFinesPanelTest, WithoutTheLayoutNoCopiesAreAskedAndNothingPrints)
{
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    PayAs("1.00");
    panel.OnPayment();
    // The layout governs the copies field and the printing, not the payment, which is credited and
    // numbered without it.
    EXPECT_FALSE(m_bCopiesShown);
    EXPECT_EQ(m_printed.nRuns, 0);
    EXPECT_EQ(Receipts().size(), 1u) << "the receipt is on file all the same";
}

TEST_F(CFinesPanelTest, ALayoutForTwoCopiesPrintsTwoThroughTheReceiptComponent)
{
    AddLayout("Receipt (BC)");
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    PayAs("1.00");
    panel.OnPayment();
    EXPECT_TRUE(m_bCopiesShown);
    // PayAs reads the copies field but leaves it alone, so the 2 offered by the dialog is also the
    // count that has to arrive at the component.
    EXPECT_EQ(m_strCopies, "2");
    EXPECT_EQ(m_printed.nRuns, 1);
    EXPECT_EQ(m_printed.nCopies, 2);
    EXPECT_EQ(m_printed.strReceipt, "1");
}

TEST_F(CFinesPanelTest, APlainLayoutOffersOneCopy)
{
    AddLayout("Receipt");
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    PayAs("1.00");
    panel.OnPayment();
    EXPECT_EQ(m_strCopies, "1");
    EXPECT_EQ(m_printed.nCopies, 1);
}

TEST_F(CFinesPanelTest, AMissingReceiptComponentOnlyBeeps)
{
    // Replaces the recording factory of SetUp with one that yields no component. The layout is
    // still added, so the panel does get as far as asking for it.
    CMenuComponents::RegisterFactory("077", [] { return nullptr; });
    AddLayout("Receipt");
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    // Drops whatever opening the desk and scanning recorded, so that the beep counted below is the
    // payment's own.
    m_user.ClearRecords();
    PayAs("1.00");
    panel.OnPayment();
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(m_user.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
    EXPECT_EQ(Receipts().size(), 1u);
}

TEST_F(CFinesPanelTest, AnAccountOwingNothingTakesNoPayment)
{
    // 2.00 less 1.996 leaves 0.004, under half a cent, which the panel treats as nothing owed. No
    // answer is queued for the payment dialog because it must not open.
    m_library.AddFine("B1", "2.00", {{"CREDIT", "1.996"}});
    CFinesPanel& panel = OpenWithBorrower();
    m_user.ClearRecords();
    panel.OnPayment();
    EXPECT_TRUE(m_user.Dialogs().empty());
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

TEST_F(CFinesPanelTest, AReceiptNumberThatCannotBeTakenRecordsNothing)
{
    // With a layout present the payment would normally print, so zero runs shows that the failed
    // numbering stopped it.
    AddLayout("Receipt");
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    // Every change log is refused from now on.
    m_library.BreakTable("LCHGLOG");
    PayAs("6.00");
    m_user.ExpectMessageBox("The next receipt number could not be taken; the payment was not recorded.", IDOK);
    panel.OnPayment();
    EXPECT_EQ(m_printed.nRuns, 0);
    EXPECT_TRUE(Receipts().empty());
    EXPECT_EQ(Fines()[0], (std::pair<double, std::string>{0, ""}));
    // A payment given up halfway must still reset this state, or the desk would stay as if a fine
    // were being worked on.
    EXPECT_EQ(m_pDesk->GetFineEditState(), 0) << "the desk gets its mode buttons back";
}

TEST_F(CFinesPanelTest, AFineHeldAtAnotherDeskLeavesThePaymentUnrecordedAsAWhole)
{
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    // The second fine is being edited elsewhere; the first would be paid
    // before the walk reaches it.
    CLFineled other;
    ASSERT_TRUE(other.Use(1, 1));
    other.SetOrderTo(0);
    ASSERT_TRUE(other.GoTo(2));
    ASSERT_TRUE(other.Lock(1, -1));
    // 6.00 needs the locked fine: 5.00 goes to the first and 1.00 is left for the second. A
    // payment the first fine could take alone would not show the rollback as clearly.
    PayAs("6.00");
    m_user.ExpectMessageBox("A fine of this account is in use at another desk; the payment was not recorded.", IDOK);
    panel.OnPayment();
    other.Unlock(-1);

    // The 1.00 is the credit from before the payment, and no CONTEXT has become "P".
    EXPECT_EQ(Fines(), (std::vector<std::pair<double, std::string>>{{0, ""}, {1.00, ""}, {0, ""}}))
        << "the first fine's credit went with the rest";
    EXPECT_TRUE(Receipts().empty());
    EXPECT_TRUE(ReceiptLines().empty());
    EXPECT_EQ(m_printed.nRuns, 0);
    // The panel's own total has to go back as well, not just the records on file.
    EXPECT_NEAR(panel.GetTotal(), 12.50, 1e-9);
    EXPECT_EQ(m_pDesk->GetFineEditState(), 0);
}

// ---- a lock held at another desk ------------------------------------------------------------

constexpr const char* kEnvHolderHome = "KEL_FINES_HOLDER_HOME";
// Names the file the holder creates once it has the lock; the waiting test looks only for its
// existence.
constexpr const char* kEnvHolderReport = "KEL_FINES_HOLDER_REPORT";

// Another desk, as this executable run again: it takes the receipts'
// numbering lock, says so in its report file, and holds the lock until its
// input closes.
TEST(FinesPanelLockHolder, Run)
{
    // This test is part of the ordinary run too, where the variable is not set and it skips
    // itself. The test that starts the child sets both variables together.
    const char* pszHome = std::getenv(kEnvHolderHome);
    if (!pszHome)
        GTEST_SKIP() << "only run as the other desk";
    // Comes before any table is opened, so that the child works on the parent's library and
    // contends for the same lock.
    CPath::SetHome(pszHome);
    CLReceipt receipts;
    ASSERT_TRUE(receipts.MustUse(1, 1));
    ASSERT_TRUE(receipts.LogicalLock(1));
    // Written after the lock is taken, never before: the parent goes on as soon as the file exists
    // and counts on the lock being held.
    std::ofstream(std::getenv(kEnvHolderReport)) << "R" << std::flush;
    char c;
    // The read blocks without using the processor and returns 0 when the parent closes the pipe.
    // That also happens if the parent dies, so the lock is not held forever.
    while (::read(0, &c, 1) > 0)
    {
    }
    receipts.LogicalUnlock();
}

// Counts the paint events a widget receives once armed.
class CPaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        // Paints before arming belong to opening the window and the dialog and would make the test
        // pass without any repaint during the wait.
        if (m_bArmed && pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
    bool m_bArmed = false;
    int m_nPaints = 0;
};

TEST_F(CFinesPanelTest, ThePanelRepaintsWhileItWaitsForAReceiptNumberHeldAtAnotherDesk)
{
    AddLedger();
    CFinesPanel& panel = OpenWithBorrower();
    auto* pWidget = static_cast<QWidget*>(panel.GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    // Qt sends no paint events to a hidden widget, so the window has to be shown; the events it
    // causes are worked off before counting starts.
    pWidget->window()->show();
    QCoreApplication::processEvents();

    const std::string strReport = m_library.GetHome() + "/holder.txt";
    CChildProcess holder;
    ASSERT_TRUE(holder.Start(CChildProcess::Self(), {CChildProcess::Self(), "--gtest_filter=FinesPanelLockHolder.Run"},
                             {{kEnvHolderHome, m_library.GetHome()}, {kEnvHolderReport, strReport}}, true));
    // The wait ends when the report file appears, when 60 seconds are over, or when the child has
    // ended early, so a failed start does not cost the full minute.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(strReport) && std::chrono::steady_clock::now() < until && holder.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(strReport)) << "the other desk did not take the lock";

    // The window needs painting from the moment the operator confirms the
    // payment: it must be painted while the panel waits for the number,
    // not only after it has given up.
    CPaintCounter counter;
    pWidget->installEventFilter(&counter);
    // Answers the dialog itself because the counter must be armed between the accepted OK and the
    // return to the panel.
    m_user.OnModal(CPaymentDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CPaymentDlg*>(pWnd);
        pDlg->m_editAmount.SetWindowText("6.00");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        counter.m_bArmed = true;
        // Only schedules a paint event. It is delivered when events are processed, so it counts
        // only if the panel lets that happen while waiting for the lock.
        pWidget->update();
        return pDlg->GetResult();
    });
    m_user.AnswerMessageBox(IDOK);
    panel.OnPayment();
    pWidget->removeEventFilter(&counter);
    // Done after OnPayment has returned, so the lock is held through the whole wait and the panel
    // has to give up. Closing the input ends the child's read loop and lets it unlock and exit.
    holder.CloseStdin();
    (void)holder.Wait(30000);

    EXPECT_EQ(m_user.MessageBoxCount(), 1u) << "the wait ends with a message";
    EXPECT_GT(counter.m_nPaints, 0) << "the panel was not painted while it waited";
    EXPECT_TRUE(Receipts().empty());
}

// ---- receipt numbers -------------------------------------------------------------------

struct SNumberCase
{
    const char* pszName;
    const char* pszParameter; // null: no parameter record
    const char* pszOnFile;    // null: no receipts
    const char* pszNumber;
    // What RECEIPTNO holds after the number was taken.
    const char* pszNext;
};

class CReceiptNumberTest : public CFinesPanelTest, public ::testing::WithParamInterface<SNumberCase>
{
};

// Sets up the parameter and the receipts on file, takes one number directly from the panel and
// checks that the following one was stored.
TEST_P(CReceiptNumberTest, NextReceiptNumber)
{
    const SNumberCase& c = GetParam();
    if (c.pszParameter)
    {
        CL2Appl params;
        CTestLibrary::AddRecord(params, {{"RECEIPTNO", c.pszParameter}}, {});
    }
    if (c.pszOnFile)
    {
        CLReceipt receipts;
        // A lower number beside the case's own, so the numbering has to find the highest and not
        // just any receipt.
        CTestLibrary::AddRecord(receipts, {{"RECEIPT", "0007"}}, {});
        CTestLibrary::AddRecord(receipts, {{"RECEIPT", c.pszOnFile}}, {});
    }
    CFinesPanel& panel = OpenWithBorrower();
    EXPECT_EQ(panel.NextReceiptNumber(), c.pszNumber);
    EXPECT_EQ(ReceiptNoParameter(), c.pszNext);
}

// A missing record and an empty parameter both start at 1 when there are no receipts. With "0099"
// on file the next is "0100", still four digits wide, and "0101" is stored. A filled parameter
// wins over the file: "0042" is given out although "0099" exists.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CReceiptNumberTest,
    ::testing::Values(SNumberCase{"ANewLibraryStartsAtOne", nullptr, nullptr, "1", "2"},
                      SNumberCase{"AnEmptyParameterStartsAtOne", "", nullptr, "1", "2"},
                      SNumberCase{"TheHighestOnFileGoesOnInItsOwnWidth", "", "0099", "0100", "0101"},
                      SNumberCase{"TheParameterGoesFirst", "0042", "0099", "0042", "0043"}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
