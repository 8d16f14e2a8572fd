// What the import circulation tests share: a fixture library with the
// scripted user, the import dialog opened modeless, transaction files
// written into the library home and run through Process, and the error
// table's rows read back. Waits go through the real message queue with
// bounded time-outs.
#pragma once

#include "CircMessages.h"
#include "circulation/ImportCirculationDlg.h"
#include "circulation/LRecirc.h"

#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"
#include "rules/2095Component.h"
#include "rules/CirculationPrompt.h"
#include "rules/LoanWorker.h"
#include "rules/ReturnWorker.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace importtest
{

constexpr unsigned kWaitMs = 20000;

// What the stand-ins were asked to do, in order.
struct SStarted
{
    std::mutex mutex;
    std::vector<std::string> list;
    std::vector<std::string> titles;  // the BRLK each reservation was given

    void Add(const std::string& str)
    {
        std::lock_guard lock(mutex);
        list.push_back(str);
    }
    void AddTitle(const std::string& str)
    {
        std::lock_guard lock(mutex);
        titles.push_back(str);
    }
    std::vector<std::string> Titles()
    {
        std::lock_guard lock(mutex);
        return titles;
    }
    std::vector<std::string> Get()
    {
        std::lock_guard lock(mutex);
        return list;
    }
};

// "2081": notes the loan; its successors pass it on.
// A test may give a link a rule of its own (fnRule).
class CNotingLoan : public CLoanWorker
{
public:
    using Rule = std::function<void(CLoanWorker& worker, bool& bOk)>;
    CNotingLoan(const char* pszNumber, SStarted* pStarted, Rule fnRule = {})
        : CLoanWorker(pszNumber), m_pStarted(pStarted), m_fnRule(std::move(fnRule))
    {
    }
    using CLoanWorker::AskOperator;

protected:
    void ApplyRule(bool& bOk) override
    {
        if (m_pStarted)
            m_pStarted->Add("LOAN " + GetLoanDetail()->GetBorrower().str() + " " +
                            GetLoanDetail()->GetBarcode().str());
        if (m_fnRule)
            m_fnRule(*this, bOk);
    }

private:
    SStarted* m_pStarted;
    Rule m_fnRule;
};

class CNotingReturn : public CReturnWorker
{
public:
    explicit CNotingReturn(SStarted* pStarted) : CReturnWorker("2100"), m_pStarted(pStarted) {}

protected:
    void ApplyRule(bool&, CText&) override { m_pStarted->Add("RETURN " + GetReturnDetail()->GetBarcode().str()); }

private:
    SStarted* m_pStarted;
};

// "2095": notes the reservation and ends with its last (code 0) message,
// waiting for it to be answered as the real worker does.
class CNotingReserve : public CQorComponent, public IReserveWorker
{
public:
    explicit CNotingReserve(SStarted* pStarted) : CQorComponent("2095", 65, false), m_pStarted(pStarted) {}

    void* ConvertTo(const char* pszName) override
    {
        if (std::string(pszName ? pszName : "") == "IReserveWorker")
            return static_cast<IReserveWorker*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void SetBorrower(const char* psz) override { m_strBorrower = psz; }
    void SetAddBarcode(const char* psz) override { m_strItem = psz; }
    void SetFuture(bool) override {}
    void SetThisCopy(bool b) override { m_bThisCopy = b; }
    void SetGrabMode(bool) override {}
    void SetHWnd(HWND h) override { m_hWnd = h; }
    void SetEndDate(const char*) override {}
    void SetRemoteCirc(bool b) override { m_bRemote = b; }
    void SetReserveState(int) override {}
    void SetBRLK(const char* psz) override { m_pStarted->AddTitle(psz ? psz : ""); }

    void Run() override
    {
        m_pStarted->Add("RESERVE " + m_strBorrower + " " + m_strItem + (m_bThisCopy ? " copy" : " title") +
                        (m_bRemote ? "" : " (not remote)"));
        CEvent answered(FALSE, TRUE);
        CCirculationPrompt last;
        last.m_nCode = 0;
        last.m_pEvent = &answered;
        if (::PostMessage(m_hWnd, WM_CIRC_RESERVE_PROMPT, 0, reinterpret_cast<LPARAM>(&last)))
            (void)answered.Lock(kWaitMs);
        m_bSucceeded = 1;
    }
    void Post() override
    {
        CQorComponent::Post();
        delete this;
    }

private:
    SStarted* m_pStarted;
    std::string m_strBorrower;
    std::string m_strItem;
    bool m_bThisCopy = false;
    bool m_bRemote = false;
    HWND m_hWnd = nullptr;
};

// The chains as stand-ins that note what they were asked; fnHeadRule, when
// given, is the rule of the loan chain's head.
inline void UseNotingChains(SStarted& started, CNotingLoan::Rule fnHeadRule = {})
{
    CMenuComponents::RegisterFactory("2081", [&started, fnHeadRule]() -> CQorComponent* {
        return new CNotingLoan("2081", &started, fnHeadRule);
    });
    for (int n = 2082; n <= 2091; ++n)
    {
        const std::string strNumber = std::to_string(n);
        CMenuComponents::RegisterFactory(strNumber.c_str(), [strNumber]() -> CQorComponent* {
            return new CNotingLoan(strNumber.c_str(), nullptr);
        });
    }
    CMenuComponents::RegisterFactory("2100", [&started] { return new CNotingReturn(&started); });
    CMenuComponents::RegisterFactory("2095", [&started] { return new CNotingReserve(&started); });
}

inline void EndNotingChains()
{
    for (int n = 2081; n <= 2091; ++n)
        CMenuComponents::RegisterFactory(std::to_string(n).c_str(), {});
    CMenuComponents::RegisterFactory("2100", {});
    CMenuComponents::RegisterFactory("2095", {});
}

class CImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_library.SetToday(10, 3, 2027);
        m_library.SetOperator("OP", 1, "STAFF");
    }

    void TearDown() override
    {
        CloseDialog();
        EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
        // A closed dialog leaves its widgets to the application's loop, which
        // no test runs: they go here, with the test that closed them, rather
        // than living on (with the fonts they hold) into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CImportCirculationDlg& Open()
    {
        m_pDlg = std::make_unique<CImportCirculationDlg>();
        EXPECT_TRUE(m_pDlg->Create());
        return *m_pDlg;
    }

    void CloseDialog()
    {
        if (m_pDlg)
            (void)PumpMessagesUntil([this] { return !m_pDlg->IsTransactionRunning(); }, kWaitMs);
        m_pDlg.reset();
    }

    // Writes the bytes into the library home as pszName; its full path.
    std::string WriteFile(const char* pszName, const std::string& strBytes)
    {
        const std::string strPath = (std::filesystem::path(m_library.GetHome()) / pszName).string();
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    }

    void Click(int nID) { m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    void ChooseDirect()
    {
        m_pDlg->CheckRadioButton(IDC_IMPORT_DIRECT, IDC_IMPORT_FILE, IDC_IMPORT_DIRECT);
        Click(IDC_IMPORT_DIRECT);
    }

    void ChooseFile(const std::string& strPath, const char* pszLine = "1", const char* pszColumn = "1")
    {
        m_pDlg->CheckRadioButton(IDC_IMPORT_DIRECT, IDC_IMPORT_FILE, IDC_IMPORT_FILE);
        Click(IDC_IMPORT_FILE);
        m_pDlg->m_editFileName.SetWindowText(strPath.c_str());
        m_pDlg->m_editLine.SetWindowText(pszLine);
        m_pDlg->m_editColumn.SetWindowText(pszColumn);
    }

    // Process, then wait until the run is over.
    bool Process()
    {
        Click(IDOK);
        return WaitIdle();
    }

    bool WaitIdle()
    {
        return PumpMessagesUntil(
            [this] {
                return m_pDlg->GetState() == CImportCirculationDlg::STATE_IDLE && !m_pDlg->IsTransactionRunning();
            },
            kWaitMs);
    }

    // Runs the bytes as a transaction file from line and column 1.
    bool RunFile(const std::string& strBytes, const char* pszLine = "1", const char* pszColumn = "1")
    {
        ChooseFile(WriteFile("trans.dat", strBytes), pszLine, pszColumn);
        return Process();
    }

    // The error rows: "TRANS|BARCODE|BORRCODE|MESSAGE1" (and "|MESSAGE2"
    // when it is not empty).
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CLRecirc* pErrors = m_pDlg->GetErrors();
        for (int bOn = pErrors->GoTop(); bOn; bOn = pErrors->Skip(1))
        {
            std::string strRow = (pErrors->GetString("TRANS") + "|" + pErrors->GetString("BARCODE") + "|" +
                                  pErrors->GetString("BORRCODE") + "|" + pErrors->GetString("MESSAGE1"))
                                     .str();
            const CText strMore = pErrors->GetString("MESSAGE2");
            if (!strMore.IsEmpty())
                strRow += "|" + strMore.str();
            rows.push_back(strRow);
        }
        return rows;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    std::unique_ptr<CImportCirculationDlg> m_pDlg;
};

} // namespace importtest
