// The membership reports: their components as the host sees them, and the
// new membership report (1006) over fixture borrowers whose initial
// membership date lies before, in and after the range (and one blank),
// opened through its menu entry and printed with its default layout to a
// PDF file whose text holds the borrowers the test picks from its fixture;
// and the membership report (1007), its counts by membership type and
// special field worked out by the test from its fixture, likewise printed.
#include "borrowers/1006Component.h"
#include "borrowers/MembershipReportDlg.h"
#include "borrowers/NewMembershipReportDlg.h"

#include "KELCPNT/DlgComponent.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"
#include "testing/Tool.h"
#include "VUMAX32/LMemtype.h"
#include "testing/ReportFrameRows.h"
#include "testing/PdfReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Declared by hand with C linkage, so the name and signature must stay in step with the
// definition. The test passes its address on to read the component rows.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

using D = CNewMembershipReportDlg;

// Each report hangs in two menus at the same position. The printing tests use both paths: they
// look the entry up under "Reports" and run it under "Circulation".
TEST(CMembershipReportComponentsTest, NumbersAliasesPositionsAndRights)
{
    const unsigned nRights =
        CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd | CPermission::RightPrint;
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "1006",
                     .nEntryIndex = 16,
                     .vecAliases = {{"Circulation", "Reports", "New membership", 80},
                                    {"Reports", "Circulation Reports", "New membership", 80}},
                     .nRights = nRights},
                    {.pszNumber = "1007",
                     .nEntryIndex = 17,
                     .vecAliases = {{"Circulation", "Reports", "Membership", 85},
                                    {"Reports", "Circulation Reports", "Membership", 85}},
                     .nRights = nRights}});
}

class CNewMembershipReportTest : public CLibraryTest
{
protected:
    struct SMember
    {
        const char* pszBarcode;
        const char* pszSurname;
        CDate start; // MEMBSTART; empty for none
    };

    void SetUp() override
    {
        // Fixes the day, so the outcome does not depend on when the tests run.
        Library().SetToday(10, 3, 2027);
        // The layout that Choose later selects as "01" has to be in the library before the dialog
        // opens.
        CopyShippedLayouts(KELP003_LAYOUT_SOURCE_DIR, Library(), {"NEWMER01.ZMT"});
        // MEMSINCE is 01/03/2027 for everyone, outside the February range, so a report that
        // selected by it instead of MEMBSTART would list nobody.
        for (const SMember& m : m_aMembers)
            Library().AddBorrower(m.pszBarcode, {{"SURNAME", m.pszSurname},
                                                 {"MEMTYPE", "TWO"},
                                                 {"MEMBSTART", m.start.IsEmpty() ? "" : m.start.DtoS()},
                                                 {"MEMSINCE", CDate(1, 3, 2027).DtoS()}});
    }

    // The fixture's borrowers with MEMBSTART in [from, to], barcode order.
    std::vector<std::string> Expected(const CDate& from, const CDate& to) const
    {
        std::vector<std::string> vec;
        // Both ends count, and the comparisons use only the less-than operator: a date is in range
        // when it is neither before from nor after to. Blank dates are dropped first.
        for (const SMember& m : m_aMembers)
            if (!m.start.IsEmpty() && !(m.start < from) && !(to < m.start))
                vec.push_back(m.pszBarcode);
        // Barcodes sort as text, so B10 comes between B1 and B2.
        std::sort(vec.begin(), vec.end());
        return vec;
    }

    // Sets the dates and chooses the layout in the open dialog.
    static void Choose(CQorDlg& dlg, const char* pszFrom, const char* pszTo)
    {
        // Print stays off until both dates and a layout are set, so the tests set all three
        // together.
        dlg.SetDlgItemText(D::IDC_FROM, pszFrom);
        dlg.SetDlgItemText(D::IDC_TO, pszTo);
        GetDlgItemAs<CReportCombo>(&dlg, D::IDC_FORMAT)->ChooseLayout("01");
    }

    // For February 2027, B1 and B10 lie on the first day and B3 on the last, B5 is one day late,
    // B2 is early and B4 has no date. B10 also checks text order and prefix matching.
    const SMember m_aMembers[6] = {
        {"B1", "Adams", CDate(1, 2, 2027)}, {"B2", "Baker", CDate(15, 1, 2027)}, {"B3", "Cole", CDate(28, 2, 2027)},
        {"B4", "Dunn", CDate()},            {"B5", "Eves", CDate(1, 3, 2027)},   {"B10", "Ford", CDate(1, 2, 2027)},
    };
    // Answers dialogs and message boxes from a script, so each answer must be queued before the
    // call that opens the window.
    CScriptedUser m_user;
};

// Opened through its menu entry, the report prints the borrowers whose
// initial membership date lies in the range, both ends included, with the
// first and last barcode; after it the dates and the format are cleared
// and Print is off.
TEST_F(CNewMembershipReportTest, MenuEntryPrintsTheNewMembersToPdf)
{
    // Both modules are locals of the test, so they stay in place until the report has been
    // printed.
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(Library().GetHome()) / "newmembers.pdf").string();
    CScriptedPrinter printer;
    // Sends the output to the file and accepts the print setup, which would otherwise wait for a
    // user.
    printer.PrintToPdf(strPdf).AcceptSetup();
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    ASSERT_NE(runner.Find("Reports", "Circulation Reports", "New membership"), nullptr);
    // Filled inside the handler, because the dialog's controls can no longer be read once the menu
    // entry has returned.
    std::string strAfter;
    m_user.OnModal(IDD_NEW_MEMBERSHIP_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CQorDlg*>(pWnd);
        EXPECT_FALSE(dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled());
        Choose(dlg, "01/02/2027", "28/02/2027");
        EXPECT_TRUE(dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled());
        // The click returns only when printing is done, so the lines after it see the dialog as
        // the report left it.
        GetDlgItemAs<CButton>(&dlg, D::IDC_PRINT)->Click();
        // Joins the two dates, the layout index and the Print state into one text: "||0|off" means
        // blank dates, the first layout and Print disabled.
        strAfter = dlg.GetDlgItemText(D::IDC_FROM).str() + "|" + dlg.GetDlgItemText(D::IDC_TO).str() + "|" +
                   std::to_string(GetDlgItemAs<CReportCombo>(&dlg, D::IDC_FORMAT)->GetCurSel()) + "|" +
                   (dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled() ? "on" : "off");
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Reports", "New membership"));
    EXPECT_EQ(strAfter, "||0|off") << "the layout chosen again; the dates wait for the user";
    ExpectNoMessageBoxes(m_user);

    const std::vector<std::string> vecLines = PrintedLines(strPdf);
    const std::vector<std::string> vecWant = Expected(CDate(1, 2, 2027), CDate(28, 2, 2027));
    // Pins the helper's result to literal barcodes, so a changed fixture or a mistake in Expected
    // cannot make two wrong lists agree.
    ASSERT_EQ(vecWant, (std::vector<std::string>{"B1", "B10", "B3"}));
    std::vector<std::string> vecListed;
    // Collects the borrowers in printed order. The space after the barcode matters: without it,
    // the line of B10 would also count for B1.
    for (const std::string& strLine : vecLines)
        for (const SMember& m : m_aMembers)
            if (strLine.rfind(std::string(m.pszBarcode) + " ", 0) == 0)
                vecListed.push_back(m.pszBarcode);
    EXPECT_EQ(vecListed, vecWant) << ::testing::PrintToString(vecLines);
    // Looks for a whole line and not a part of one, so "New members 3" does not match a longer
    // count.
    const auto has = [&vecLines](const std::string& str) {
        return std::find(vecLines.begin(), vecLines.end(), str) != vecLines.end();
    };
    EXPECT_TRUE(has("Dates added: 01/02/2027 - 28/02/2027")) << ::testing::PrintToString(vecLines);
    EXPECT_TRUE(has("New members " + std::to_string(vecWant.size()))) << ::testing::PrintToString(vecLines);
    EXPECT_TRUE(has("First " + vecWant.front() + " Last " + vecWant.back())) << ::testing::PrintToString(vecLines);
}

// No borrower joined in the range: "Nothing to report" and no printing.
TEST_F(CNewMembershipReportTest, AnEmptyRangeSaysNothingToReport)
{
    CScriptedPrinter printer;
    const std::string strPdf = (std::filesystem::path(Library().GetHome()) / "none.pdf").string();
    printer.PrintToPdf(strPdf); // no print setup is answered: none may be asked
    // The only box the test allows; the count below fails if another one follows.
    m_user.ExpectMessageBox("Nothing to report", IDOK, std::string("Report"), MB_OK | MB_ICONINFORMATION);
    m_user.OnModal(IDD_NEW_MEMBERSHIP_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CQorDlg*>(pWnd);
        // No borrower in the fixture starts in June, so the view is empty and the report stops
        // before it prints.
        Choose(dlg, "01/06/2027", "30/06/2027");
        GetDlgItemAs<CButton>(&dlg, D::IDC_PRINT)->Click();
        return IDCANCEL;
    });
    CPermission permission;
    // The dialog is built here directly and not through the menu, so the test supplies the rights
    // itself.
    permission.SetRights(CPermission::RightAll);
    D dlg(nullptr, &permission);
    dlg.DoModal();
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    // The printer was pointed at this path, so a missing file shows that nothing was printed.
    EXPECT_FALSE(std::filesystem::exists(strPdf));
}

// "BARCODELAST" is the first barcode until the layout asks for
// "BORROWERRECORD", then the barcode of the borrower current at that time.
TEST_F(CNewMembershipReportTest, LastBarcodeFollowsTheBorrowerRecordAsked)
{
    m_user.OnModal(IDD_NEW_MEMBERSHIP_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<D*>(pWnd);
        // The range takes in the five borrowers with a date; in barcode order they are B1, B10,
        // B2, B3 and B5.
        Choose(dlg, "01/01/2027", "31/12/2027");
        // Has to run before the values are retrieved: it prepares the view, which then stands on
        // B1.
        EXPECT_TRUE(dlg.PreReport());
        EXPECT_EQ(dlg.Retrieve("BARCODEFIRST"), "B1");
        EXPECT_EQ(dlg.Retrieve("BARCODELAST"), "B1");
        CDBViewOuter* pView = dlg.GetDBFile("BORROWER");
        EXPECT_TRUE(pView->Skip(1)); // B10
        EXPECT_TRUE(pView->Skip(1)); // B2
        // Moving the view is not enough: the last barcode is still B1 although the view now stands
        // on B2.
        EXPECT_EQ(dlg.Retrieve("BARCODELAST"), "B1");
        // Called for its side effect. It returns no file, but it makes the dialog note the barcode
        // the view stands on.
        EXPECT_EQ(dlg.GetDBFile("BORROWERRECORD"), nullptr);
        EXPECT_EQ(dlg.Retrieve("BARCODELAST"), "B2");
        EXPECT_EQ(dlg.Retrieve("BARCODEFIRST"), "B1");
        EXPECT_EQ(dlg.Retrieve("CRITERIA"), "Dates added: 01/01/2027 - 31/12/2027");
        // Clears the dates, so the criteria text is checked before this call.
        dlg.PostReport();
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_FROM), "");
        return IDCANCEL;
    });
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    D dlg(nullptr, &permission);
    dlg.DoModal();
}

// ---- the membership report (1007) -------------------------------------------------------

class CMembershipReportTest : public CLibraryTest
{
protected:
    // An empty pszType or pszSpecial means the borrower has none, and the report leaves such a
    // borrower out.
    struct SMember
    {
        const char* pszBarcode;
        const char* pszType;
        const char* pszSpecial;
        CDate start, since; // MEMBSTART, MEMSINCE
    };

    void SetUp() override
    {
        Library().SetToday(10, 3, 2027);
        CopyShippedLayouts(KELP003_LAYOUT_SOURCE_DIR, Library(), {"MEMBER01.ZMT"});
        // Names the first special field. The name turns up as the heading of the value column,
        // "House New Renewed".
        Library().SetParameter("UDBorrPrompt1", "House");
        CLMemtype types;
        // ONE and ANN share a description on purpose: the report has to keep them apart by code.
        for (const auto& [pszCode, pszDesc] : {std::pair{"TWO", "Two weeks"}, {"ONE", "Annual"}, {"ANN", "Annual"}})
            CTestLibrary::AddRecord(types, {{"CODE", pszCode}, {"DESC", pszDesc}, {"PERIOD", "1"}, {"UNIT", "Y"}}, {});
        CLUdborr special;
        for (const SMember& m : m_aMembers)
        {
            Library().AddBorrower(m.pszBarcode, {{"SURNAME", m.pszBarcode},
                                                 {"MEMTYPE", m.pszType},
                                                 {"MEMBSTART", m.start.DtoS()},
                                                 {"MEMSINCE", m.since.DtoS()}});
            // A borrower without a value gets no special record at all, not one with a blank
            // field.
            if (*m.pszSpecial)
                CTestLibrary::AddRecord(special, {{"BARCODE", m.pszBarcode}, {"PROMPT1", m.pszSpecial}}, {});
        }
    }

    // The report's lines below its heading as the fixture gives them: per
    // type (description, then code) its line, then its special values in
    // order with the new and renewed counts.
    std::vector<std::string> Expected(const CDate& from, const CDate& to) const
    {
        auto in = [&](const CDate& d) { return !d.IsEmpty() && !(d < from) && !(to < d); };
        const std::map<std::string, std::string> mapDesc = {{"TWO", "Two weeks"}, {"ONE", "Annual"}, {"ANN", "Annual"}};
        // The key puts the description before the code, and the maps keep their keys sorted. That
        // alone gives the order of the types and of the special values.
        std::map<std::tuple<std::string, std::string>, std::map<std::string, std::pair<int, int>>> mapTypes;
        for (const SMember& m : m_aMembers)
        {
            if (!*m.pszType || !*m.pszSpecial)
                continue;
            // Creates the row at 0 0 even when neither count goes up, which is why M3 still yields
            // "Yellow 0 0".
            auto& counts = mapTypes[{mapDesc.at(m.pszType), m.pszType}][m.pszSpecial];
            // Renewed is tested first and wins: M2 joined on 01/02 and renewed on 15/02, both in
            // range, and counts once, as renewed. M4 renewed on 01/03, after the range, so its
            // start of 28/02 makes it new.
            if (in(m.since) && !(m.since == m.start))
                ++counts.second;
            else if (in(m.start) || in(m.since))
                ++counts.first;
        }
        std::vector<std::string> vec;
        for (const auto& [type, rows] : mapTypes)
        {
            // Printed with the code first, although the sort is by description: "ANN Annual", "ONE
            // Annual", "TWO Two weeks".
            vec.push_back(std::get<1>(type) + " " + std::get<0>(type));
            for (const auto& [strSpecial, counts] : rows)
                vec.push_back(strSpecial + " " + std::to_string(counts.first) + " " + std::to_string(counts.second));
        }
        return vec;
    }

    // The same range the test types into the dialog as text; the two have to be changed together.
    const CDate kFrom{1, 2, 2027}, kTo{28, 2, 2027};
    const SMember m_aMembers[8] = {
        {"M1", "TWO", "Red", CDate(1, 2, 2027), CDate(1, 2, 2027)},      // new
        {"M2", "TWO", "Red", CDate(1, 2, 2027), CDate(15, 2, 2027)},     // renewed, though it joined in the range
        {"M3", "TWO", "Yellow", CDate(1, 1, 2026), CDate(1, 1, 2027)},   // neither: its row stays 0 0
        {"M4", "TWO", "Blue", CDate(28, 2, 2027), CDate(1, 3, 2027)},    // only joined in the range: new
        {"M5", "ONE", "Red", CDate(1, 1, 2026), CDate(2, 2, 2027)},      // renewed
        {"M6", "ANN", "Green", CDate(10, 2, 2027), CDate(10, 2, 2027)}, // new, another type of that description
        {"M7", "", "Red", CDate(1, 2, 2027), CDate(1, 2, 2027)},         // no type: left out
        {"M8", "TWO", "", CDate(1, 2, 2027), CDate(1, 2, 2027)},         // no value: left out
    };
    CScriptedUser m_user;
};

// Prints through the menu entry and compares the whole text of the PDF, so an extra, missing or
// misplaced line fails the test.
TEST_F(CMembershipReportTest, MenuEntryPrintsTheCountsByTypeAndSpecialField)
{
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(Library().GetHome()) / "membership.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    ASSERT_NE(runner.Find("Reports", "Circulation Reports", "Membership"), nullptr);
    std::string strAfter;
    using M = CMembershipReportDlg;
    m_user.OnModal(IDD_MEMBERSHIP_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<M*>(pWnd);
        dlg.SetDlgItemText(M::IDC_FROM, "01/02/2027");
        dlg.SetDlgItemText(M::IDC_TO, "28/02/2027");
        // Dates and layout are complete at this point, so only the special field can be what keeps
        // Print off.
        GetDlgItemAs<CReportCombo>(&dlg, M::IDC_FORMAT)->ChooseLayout("01");
        EXPECT_FALSE(dlg.GetDlgItem(M::IDC_PRINT)->IsWindowEnabled()); // no special field yet
        EXPECT_TRUE(dlg.m_cSpecial.SelectFieldNumber(1));
        // The field was chosen from code, so the test asks the dialog to work out its button
        // states again.
        dlg.UpdateControls();
        EXPECT_TRUE(dlg.GetDlgItem(M::IDC_PRINT)->IsWindowEnabled());
        GetDlgItemAs<CButton>(&dlg, M::IDC_PRINT)->Click();
        strAfter = dlg.GetDlgItemText(M::IDC_FROM).str() + "|" + dlg.GetDlgItemText(M::IDC_TO).str() + "|" +
                   std::to_string(GetDlgItemAs<CReportCombo>(&dlg, M::IDC_FORMAT)->GetCurSel()) + "|" +
                   (dlg.GetDlgItem(M::IDC_PRINT)->IsWindowEnabled() ? "on" : "off");
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Reports", "Membership"));
    EXPECT_EQ(strAfter, "||0|off") << "the layout chosen again; the dates wait for the user";
    ExpectNoMessageBoxes(m_user);

    std::vector<std::string> vecLines = PrintedLines(strPdf);
    // The three heading lines as the layout prints them; the counted rows are added below.
    std::vector<std::string> vecWant = {"Membership Page 1", "Membership dates: 01/02/2027 - 28/02/2027",
                                        "House New Renewed"};
    const std::vector<std::string> vecRows = Expected(kFrom, kTo);
    // Literal rows keep the helper honest. Under TWO, M1 is new and M2 renewed, which gives "Red 1
    // 1"; M7 and M8 add nothing.
    ASSERT_EQ(vecRows, (std::vector<std::string>{"ANN Annual", "Green 1 0", "ONE Annual", "Red 0 1", "TWO Two weeks",
                                                 "Blue 1 0", "Red 1 1", "Yellow 0 0"}));
    vecWant.insert(vecWant.end(), vecRows.begin(), vecRows.end());
    // The tool runs only when the comparison fails, since gtest evaluates the streamed message
    // just then. Its error output is included, so a failing tool explains itself too.
    EXPECT_EQ(vecLines, vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}

} // namespace
