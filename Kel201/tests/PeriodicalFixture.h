// What the periodicals tests share: a fresh library with the periodicals,
// subscriptions, issues and circulation lists a test adds, the scripted
// user, full rights unless a test takes some away, and the details dialog
// opened modeless over it. The cataloguing stand-ins only record.
#pragma once

#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"
#include "SetupPage.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "outside/PositionCataloguing.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kel201test
{

constexpr unsigned kWaitMs = 10000;

// The constructor sets the shared switches, a test adds records and then calls Open, and the
// destructor closes the dialog and puts the switches back. Rights and build flags must be changed
// before Open if the dialog is to start with them.
class CPeriodicalTest : public ::testing::Test
{
protected:
    CPeriodicalTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        // The build flags are static, so they are kept here and restored in the destructor for a
        // test that changes them.
        m_nBuildWas = CQorComponent::m_nCurrentBuild;
        CPositionCataloguingStandIn::SetShowsWindow(false);
        // The list of calls is shared between tests and would otherwise still hold those of the
        // one before.
        CPositionCataloguingStandIn::ClearCalls();
    }
    ~CPeriodicalTest() override
    {
        // The dialog goes first, while the library, the user and the build flags it was opened
        // with still stand.
        Close();
        // Also lifts a refusal left behind by a test that stopped at a failed ASSERT before
        // lifting it itself.
        CChangeLog::RefuseOpenForTesting("");
        CQorComponent::m_nCurrentBuild = m_nBuildWas;
    }

    // A monthly periodical on the 1st, formula "<YR4> <ISS>", next issue 7.
    long AddPeriodical(const char* pszCode, const char* pszTitle, const CFieldValues& aMore = {})
    {
        CLPeriod table;
        // The fields in aMore take precedence over these: ITEMCODE is the code itself unless a
        // test passes, say, "Z9".
        return CLibraryBuilder::AddRecord(table,
                                          {{"PERCODE", pszCode},
                                           {"TITLE", pszTitle},
                                           {"ITEMCODE", pszCode},
                                           {"FORMULA", "<YR4> <ISS>"},
                                           {"TIMEUNIT", "M"},
                                           {"UNITS", "1"},
                                           {"ISSUES", "U"},
                                           {"UNIT1", "1"},
                                           {"NXTISSNUM", "7"}},
                                          aMore);
    }
    // A subscription that generates issues, one copy.
    long AddSubscription(const char* pszCode, int nSub, const CFieldValues& aMore = {})
    {
        CLPersub table;
        return CLibraryBuilder::AddRecord(
            table, {{"PERCODE", pszCode}, {"SUBNUMBER", CText(std::to_string(nSub))}, {"COPIES", "1"}, {"GENISSUES", "T"}},
            aMore);
    }
    long AddIssue(const char* pszCode, const CDate& date, int nSub = 1, const char* pszDesc = "An issue")
    {
        CLIssues table;
        // DtoS writes the date as year, month and day, a text form that sorts in date order.
        return CLibraryBuilder::AddRecord(table,
                                          {{"PERCODE", pszCode},
                                           {"ISSUE", date.DtoS()},
                                           {"DESC", pszDesc},
                                           {"COPIES", "1"},
                                           {"SUBNUMBER", CText(std::to_string(nSub))}},
                                          {});
    }
    long AddListEntry(const char* pszCode, int nList, const char* pszBorrower)
    {
        CLPercirc table;
        // SEQUENCE is the same "01" each time, so this suits one borrower per list; nList counts
        // from 0.
        return CLibraryBuilder::AddRecord(
            table, {{"PERCODE", pszCode}, {"LIST", CText(std::to_string(nList))}, {"SEQUENCE", "01"}, {"BORRCODE", pszBorrower}},
            {});
    }

    // The stored issues of a periodical, "dd/mm/yyyy|DESC|COPIES|SUBNUMBER".
    static std::vector<std::string> StoredIssues(const char* pszCode)
    {
        std::vector<std::string> aIssues;
        CLIssues table;
        // EXPECT_TRUE is used since ASSERT_TRUE cannot stand in a function that returns a value.
        EXPECT_TRUE(table.Use(0, 1));
        table.SetKeyPrefix(0, pszCode);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            aIssues.push_back(table.GetDate("ISSUE").Export(-2).str() + "|" + table.GetString("DESC").str() + "|" +
                              table.GetString("COPIES").str() + "|" + table.GetString("SUBNUMBER").str());
        return aIssues;
    }
    // Records of a table whose key starts with the whole code.
    template <class TView>
    static int CountByCode(const char* pszCode)
    {
        // TView is the view class of the table to count, such as CLIssues, and its first index has
        // to begin with the periodical's code.
        TView table;
        EXPECT_TRUE(table.Use(0, 1));
        table.SetKeyPrefix(0, pszCode);
        int n = 0;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            ++n;
        return n;
    }
    static CText PeriodicalField(const char* pszCode, const char* pszField)
    {
        CPeriodCode table;
        EXPECT_TRUE(table.Use(0, 1));
        return table.Seek(table.Key(pszCode)) ? table.GetString(pszField) : CText("<none>");
    }

    // The details dialog, open; an empty library answers its message first.
    CPeriodicalDetailsDlg& Open(bool bEmpty = false)
    {
        // The box comes up while the dialog is being created, so its answer is set first.
        if (bEmpty)
            m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty file", MB_OK | MB_ICONINFORMATION);
        // The dialog is given a pointer to m_permission, which has to outlive it. A second Open
        // replaces the first dialog, and references to that one end there.
        m_pDlg = std::make_unique<CPeriodicalDetailsDlg>(nullptr, &m_permission);
        EXPECT_TRUE(m_pDlg->Create());
        return *m_pDlg;
    }
    // Can be called with no dialog, with one that a test has closed already, or twice in a row.
    void Close()
    {
        if (m_pDlg && m_pDlg->IsOpen())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
    static void Click(CQorDlg& dlg, int nID)
    {
        // The command goes straight to the dialog and not through the button, so this does not
        // prove that the button could be pressed; Enabled checks that.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(nID), BN_CLICKED), 0);
    }
    // The control must exist on the dialog, as the pointer is used unchecked.
    static bool Enabled(CQorDlg& dlg, int nID) { return dlg.GetDlgItem(nID)->IsWindowEnabled(); }

    // The order of these members matters: they are destroyed from last to first, so the dialog
    // goes before the permission, the user and the library it works with.
    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CPeriodicalDetailsDlg> m_pDlg;

private:
    unsigned m_nBuildWas = 0;
};

} // namespace kel201test
