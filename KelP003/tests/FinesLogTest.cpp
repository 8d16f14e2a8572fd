// The fines log as the desk writes it: every change of an amount in the fine
// ledger, made through the desk's own paths (an overdue return, a membership
// renewal, the fines panel's add, edits and delete, a payment), leaves one
// log entry per change with the operator, the day and time and, for a
// payment, its receipt; and the daily reconciliation prints the desk's
// payments from that log, totalling what the receipts took.
#include "CirculateDlgTestSupport.h"

#include "circfiles/079Component.h"
#include "circfiles/ReceiptTexts.h"
#include "circulation/1005Component.h"
#include "desk/FinesPanel.h"
#include "dialogs/PaymentDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LReceipt.h"
#include "outside/ReportPrinter.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ShippedLayouts.h"
#include "testing/Tool.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace desktest;

namespace
{

// The fines log from record nFrom on, one entry a line:
// "EVENT|AMOUNT|BORRCODE|USER|DATE|TIME|RECEIPT|ORIGEVENT".
std::vector<std::string> FinesLog(long nFrom = 1)
{
    std::vector<std::string> rows;
    CLFinelog log;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(log.Use(0, 1));
    // Starting one past the last record is a normal call: it is how a case that logs nothing gets
    // its empty list.
    for (int bOn = log.GoTo(nFrom); bOn && !log.IsEof(); bOn = log.Skip(1))
    {
        // Two fixed decimals make the amounts comparable as text, with the sign kept, as in
        // "-0.50".
        CText strAmount;
        strAmount.Format("%.2f", log.GetDouble("AMOUNT"));
        rows.push_back((log.GetString("EVENT") + "|" + strAmount + "|" + log.GetString("BORRCODE") + "|" +
                        log.GetString("USER") + "|" + log.GetDate("DATE").Export(-2) + "|" + log.GetString("TIME") +
                        "|" + log.GetString("RECEIPT") + "|" + log.GetString("ORIGEVENT"))
                           .str());
    }
    return rows;
}

// Taken before an action, this count plus one is the record number of the first entry the action
// appends. That holds as long as the log only grows.
long FinesLogCount()
{
    CLFinelog log;
    EXPECT_TRUE(log.Use(0, 1));
    return log.RecCount();
}

class CFinesLogTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        UseModuleChains();
        // The registration is static and outlives the test, so TearDown replaces it with an empty
        // factory.
        CMenuComponents::RegisterFactory("1005", [] { return new C1005Component; });
        // The limit is far above the fines these tests create, which come to 9.00 at most on one
        // account.
        m_library.AddBorrowerCategory("A", "Students", {{"FINELIMIT", "1000"}});
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddCopy("C1", "T1");
        // The payment method that Pay selects by its code; its description "Cash" is what the
        // reconciliation prints.
        CLLucodes codes;
        CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", "CA"}, {"DESC", "Cash"}}, {});
    }

    void TearDown() override
    {
        CDeskTest::TearDown();
        CMenuComponents::RegisterFactory("1005", {});
        EndModuleChains();
    }

    // The panel belongs to the desk, so the reference is good only until m_pDesk is reset or
    // another desk is opened.
    CFinesPanel& FinesOf(const char* pszBorrower)
    {
        OpenDesk(CCirculateDlg::MODE_FINES);
        Scan(pszBorrower);
        CFinesPanel& panel = *m_pDesk->GetFinesPanel();
        EXPECT_EQ(panel.GetBorrower(), pszBorrower);
        return panel;
    }

    // The operator pays pszAmount in cash.
    void Pay(CFinesPanel& panel, const char* pszAmount)
    {
        // Queued before OnPayment, which opens the dialog. It returns the dialog's own result and
        // not a fixed IDOK, so the script does not claim an acceptance that the OK click did not
        // bring.
        m_user.OnModal(CPaymentDlg::IDD, [strAmount = std::string(pszAmount)](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CPaymentDlg*>(pWnd);
            EXPECT_TRUE(pDlg->m_cbPayMethod.SelectCode("CA"));
            pDlg->m_editAmount.SetWindowText(strAmount.c_str());
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        panel.OnPayment();
    }

    // The first fine of the panel's list opened for editing, fnEdit applied, saved.
    static void EditFirst(CFinesPanel& panel, const std::function<void()>& fnEdit)
    {
        // OnEditsave is called twice: from browse it opens the fine, in edit it saves. fnEdit has
        // to run between the two calls, and the state checks show that each one took effect.
        panel.OnGoTop();
        panel.OnEditsave();
        ASSERT_EQ(panel.GetState(), CFileMainDlg::StateEdit);
        fnEdit();
        panel.OnEditsave();
        ASSERT_EQ(panel.GetState(), CFileMainDlg::StateBrowse);
    }
};

TEST_F(CFinesLogTest, EveryChangeOfAFineThroughTheDeskIsLoggedOnce)
{
    // One change at the desk and the log lines it must leave, in order. fnDo runs only when the
    // loop reaches the case, so its records do not exist for earlier cases.
    struct SCase
    {
        const char* pszWhat;
        std::function<void()> fnDo;
        std::vector<std::string> vecLog;
    };
    const SCase aCases[] = {
        {"an overdue return fines the days late",
         [this] {
             CLFineSch schedules;
             CTestLibrary::AddRecord(schedules, {{"FINETYPE", "O"}, {"FINECODE", "A"}, {"FINEDAILY", "0.50"}}, {});
             CLFinevnt rules;
             CTestLibrary::AddRecord(rules, {{"EVENTID", "O"}, {"FINECODE", "A"}}, {});
             // Due on 7 March and returned on 10 March: three days at 0.50 make the 1.50 logged.
             m_library.AddLoan("C1", "B1", CDate(7, 3, 2027));
             CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
             Scan("C1");
             // Waits for a prompt or for an idle desk, so a return that raises no prompt fails at
             // the next check and not by running out the time.
             ASSERT_TRUE(
                 PumpMessagesUntil([&] { return desk.GetQueuedPromptCount() > 0 || !desk.IsBusy(); }, kWaitMs));
             ASSERT_EQ(desk.GetQueuedPromptCount(), 1u);
             desk.OnFinish();  // the fine is accepted as it stands
             // The return must be finished before the loop closes the desk and reads the log.
             ASSERT_TRUE(WaitIdle());
         },
         {"O|1.50|B1|OP|10/03/2027|12:00:00||"}},
        {"a membership renewed at the desk is charged to the payer",
         [this] {
             CLMemtype memtypes;
             CTestLibrary::AddRecord(memtypes, {{"CODE", "ANN"}, {"DESC", "Yearly"}, {"PERIOD", "1"}, {"UNIT", "Y"}},
                                     {});
             CLFinevnt rules;
             // The charge is found under event M but logged as R. The schedule has only a minimum,
             // so the amount is that 5.00.
             CTestLibrary::AddRecord(rules, {{"EVENTID", "M"}, {"MEMTYPE", "ANN"}, {"FINECODE", "1"}}, {});
             CLFineSch schedules;
             CTestLibrary::AddRecord(schedules, {{"FINETYPE", "M"}, {"FINECODE", "1"}, {"FINEMIN", "5"}}, {});
             m_library.SetParameter("OverRenew", "STAFF");
             m_library.AddBorrower("M1");
             // The membership ran out the day before, and the new period starts at that expiry,
             // not today. MASTER names M1, so the entry is on M1's account and not on B2's.
             m_library.AddBorrower(
                 "B2", {{"MEMTYPE", "ANN"}, {"EXPIRY", CDate(9, 3, 2027).DtoS()}, {"MASTER", "M1"}});
             OpenDesk();
             Scan("B2");
             ASSERT_EQ(m_pDesk->GetBorrowerState(), 5);
             // Both boxes are queued before the command is sent, in the order they appear.
             m_user.ExpectMessageBox("Renewal period: 09/03/2027 - 09/03/2028", IDOK);
             m_user.ExpectMessageBox("An amount has been charged for membership renewal: 5.00", IDOK);
             m_pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_RENEW_MEMBERSHIP, 0), 0);
         },
         {"R|5.00|M1|OP|10/03/2027|12:00:00||"}},
        {"a fine added at the panel is a debit entered",
         [this] {
             CFinesPanel& panel = FinesOf("B1");
             panel.OnAdd();
             panel.m_editDebit.SetWindowText("3.00");
             panel.OnEditsave();
             ASSERT_EQ(panel.GetState(), CFileMainDlg::StateBrowse);
         },
         {"+|3.00|B1|OP|10/03/2027|12:00:00||"}},
        {"a debit edited by its difference; the fine's charge type goes with it",
         [this] {
             // AddFine writes the ledger without a log entry. The count is taken before this line,
             // so an entry made here would show up as an extra one.
             m_library.AddFine("B1", "2.00", {{"EVENT", "O"}});
             // The log gets the change and not the new value: 3.50 less 2.00 is 1.50.
             EditFirst(FinesOf("B1"), [this] { m_pDesk->GetFinesPanel()->m_editDebit.SetWindowText("3.50"); });
         },
         {"+|1.50|B1|OP|10/03/2027|12:00:00||O"}},
        {"a credit edited takes off what is owed",
         [this] {
             // A credit raised from nothing to 0.50 is logged as -0.50, since amounts in the log
             // count what the borrower owes.
             m_library.AddFine("B1", "2.00");
             EditFirst(FinesOf("B1"), [this] { m_pDesk->GetFinesPanel()->m_editCredit.SetWindowText("0.50"); });
         },
         {"-|-0.50|B1|OP|10/03/2027|12:00:00||"}},
        {"debit and credit edited at once: an entry for each",
         [this] {
             // The debit falls from 2.00 to 1.50 and the credit rises from 1.00 to 1.50. Each
             // lowers the debt by 0.50, so both entries are negative and only their event tells
             // them apart.
             m_library.AddFine("B1", "2.00", {{"CREDIT", "1.00"}});
             EditFirst(FinesOf("B1"), [&] {
                 m_pDesk->GetFinesPanel()->m_editDebit.SetWindowText("1.50");
                 m_pDesk->GetFinesPanel()->m_editCredit.SetWindowText("1.50");
             });
         },
         {"+|-0.50|B1|OP|10/03/2027|12:00:00||", "-|-0.50|B1|OP|10/03/2027|12:00:00||"}},
        {"a description edited changes no amount",
         [this] {
             m_library.AddFine("B1", "2.00");
             EditFirst(FinesOf("B1"),
                       [this] { m_pDesk->GetFinesPanel()->SetDlgItemText(CFinesPanel::IDC_DESCRIPTION, "Torn"); });
         },
         {}},
        {"a fine deleted at the panel: what it still owed",
         [this] {
             // 2.00 less the 0.50 already credited leaves 1.50, the amount the deletion logs.
             m_library.AddFine("B1", "2.00", {{"CREDIT", "0.50"}});
             CFinesPanel& panel = FinesOf("B1");
             m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
             panel.OnDelete();
             EXPECT_EQ(panel.GetLineCount(), 0);
         },
         {"D|1.50|B1|OP|10/03/2027|12:00:00||"}},
        {"a payment over two fines: each fine's share with the receipt",
         [this] {
             // The older fine is paid first: 3.00 covers its 2.00 in full and leaves 1.00 for the
             // second. Both shares carry receipt 1, and each keeps the event of its own fine.
             m_library.AddFine("B1", "2.00", {{"DATE", CDate(1, 3, 2027).DtoS()}, {"EVENT", "O"}});
             m_library.AddFine("B1", "4.00", {{"DATE", CDate(2, 3, 2027).DtoS()}, {"EVENT", "R"}});
             Pay(FinesOf("B1"), "3.00");
         },
         {"P|2.00|B1|OP|10/03/2027|12:00:00|1|O", "P|1.00|B1|OP|10/03/2027|12:00:00|1|R"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Each case on an account of its own: no fine of an earlier case in the way.
        {
            // The inner block closes this view before the desk opens the ledger for the case.
            CLFineled ledger;
            ASSERT_TRUE(ledger.Use(1, 1));
            ledger.Zap();
        }
        // The log is not emptied between cases, nor are rules, schedules and loans; only entries
        // after this count belong to the case.
        const long nBefore = FinesLogCount();
        c.fnDo();
        // Closes the desk before the log is read, and leaves none open for the next case.
        m_pDesk.reset();
        EXPECT_EQ(FinesLog(nBefore + 1), c.vecLog);
    }
}

// A payment taken at the desk is in the daily reconciliation printed the
// same day: its receipt, its fines' shares, its payment method, and a user
// total that is what the receipts took.
TEST_F(CFinesLogTest, ADeskPaymentIsInTheDailyReconciliationWithItsReceiptAndMethod)
{
    // The dates fix how the payments fall: 6.00 takes 5.00 from the first fine and 1.00 from the
    // second, and 1.50 then goes to the second, which still owes 1.50.
    m_library.AddFine("B1", "5.00", {{"DATE", CDate(1, 3, 2027).DtoS()}});
    m_library.AddFine("B1", "4.00", {{"DATE", CDate(2, 3, 2027).DtoS()}});
    CFinesPanel& panel = FinesOf("B1");
    Pay(panel, "6.00");
    Pay(panel, "1.50");
    // The panel reference is dead from here on.
    m_pDesk.reset();
    double dReceipts = 0;
    {
        CLReceipt receipts;
        ASSERT_TRUE(receipts.Use(0, 1));
        for (int bOn = receipts.GoTop(); bOn; bOn = receipts.Skip(1))
            dReceipts += receipts.GetDouble("PAYMENT");
    }
    // The total is summed from the receipts and not from the log, so the report below is held
    // against a separate source. It is 6.00 plus 1.50.
    ASSERT_DOUBLE_EQ(dReceipts, 7.50);

    // The layout has to be in the library before the dialog opens, where a format is expected to
    // be selected already.
    CopyShippedLayouts(KELP003_LAYOUT_SOURCE_DIR, m_library, {"DRECOR01.ZMT"});
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    CReportPrinter::Register();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "recon.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    CMenuComponents::RegisterFactory("079", [] { return new C079Component; });
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("079"));
    ASSERT_NE(pComponent, nullptr);
    // The component is created directly and not through a menu entry, so the test grants the
    // rights itself.
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    m_user.OnModal(IDD_DAILY_RECONCILIATION, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        EXPECT_GE(GetDlgItemAs<CReportCombo>(pDlg, IDC_RECON_FORMAT)->GetCurSel(), 0);
        // Only the start date is typed; the rest of the selection stays as the dialog opens it.
        pDlg->SetDlgItemText(IDC_RECON_FROM, "10/03/2027");
        GetDlgItemAs<CButton>(pDlg, IDC_RECON_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    // The component goes before its factory is withdrawn.
    pComponent.reset();
    CMenuComponents::RegisterFactory("079", {});
    ExpectNoMessageBoxes(m_user);
    // The first payment takes two lines, one for each fine it touched, both with receipt 1. The
    // three lines add up to 7.50, the same as the receipts.
    const std::vector<std::string> vecWant = {
        "Daily reconciliation Page 1",
        "User: OP",
        "Date Time Receipt Borrower Amount",
        "10/03/2027 12:00:00 1 B1 5.00",
        "10/03/2027 12:00:00 1 B1 1.00",
        "10/03/2027 12:00:00 2 B1 1.50",
        "Total Cash 7.50",
        "User total 7.50",
    };
    // Error output is joined to the text, so a failing tool shows up in the comparison. The raw
    // extraction is printed only when the lines differ.
    EXPECT_EQ(FoldedLines(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1")), vecWant)
        << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}

} // namespace
