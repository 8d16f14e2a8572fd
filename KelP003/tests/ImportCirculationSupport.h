// What the import circulation tests share: a fixture library with the
// scripted user, the import dialog opened modeless, transaction files
// written into the library home and run through Process, and the error
// table's rows read back. Waits go through the real message queue with
// bounded time-outs.
#pragma once

#include "CircMessages.h"
#include "circulation/ImportCirculationDlg.h"
#include "circulation/LRecirc.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace importtest
{

constexpr unsigned kWaitMs = 20000;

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
