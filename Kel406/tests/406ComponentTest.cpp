// The component side of the printer outputs: catalogue, aliases and
// interfaces, the choice of printer by prefix, copies and paper bin, and
// every result word with its reason.
#include "PrintFixture.h"

#include "412Component.h"

#include "KELCPNT/MenuComponents.h"

using namespace kel406test;

// Runs output 406 against a scripted printer and checks the result it reports and what reaches the
// device; the entry test looks at the catalogue data of both outputs without printing. A test sets
// up parameters and the printer's behaviour first, hands RunOutput a list of units, the first
// carrying the geometry, and then reads the result word, the reason and the recorded calls. The
// word is 1 for a finished print, 0 for a failure and 2 when no printer was chosen.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{
class C406ComponentTest : public COutputTest
{
protected:
    CGeometry m_g;

    std::vector<CReportUnit*> OneLine() { return {Unit(m_g, {}), Unit(m_g, {TextLine({{10, "Hello"}})})}; }
};
} // namespace

TEST(C406ComponentEntry, CatalogueAliasesAndInterfaces)
{
    std::unique_ptr<CQorComponent> p406(GetMenuComponent(0));
    std::unique_ptr<CQorComponent> p412(GetMenuComponent(1));
    ASSERT_TRUE(p406 && p412);
    EXPECT_EQ(GetMenuComponent(2), nullptr);
    EXPECT_STREQ(p406->GetID(), "406");
    EXPECT_STREQ(p412->GetID(), "412");
    EXPECT_EQ(p406->GetAliasPart("anything", 0, 0), "Printer (variable pitch)");
    EXPECT_EQ(p412->GetAliasPart("IReportOutput", 0, 0), "Printer (fixed pitch)");
    EXPECT_EQ(p406->GetAliasPart("IReportOutput", 1, 0), "");
    EXPECT_EQ(p406->GetAliasPart("IReportOutput", 0, 1), "");
    // The lower position puts 406 before 412. An index past 0 gives 0xFFFFFFFF, and so does a name
    // in other letter case, since 412 compares it with strcmp.
    EXPECT_EQ(p406->GetAliasPosition("IReportOutput", 0), 10u);
    EXPECT_EQ(p412->GetAliasPosition("IReportOutput", 0), 15u);
    EXPECT_EQ(p406->GetAliasPosition("IReportOutput", 1), 0xFFFFFFFFu);
    EXPECT_EQ(p412->GetAliasPosition("ireportoutput", 0), 0xFFFFFFFFu);
    auto* pOutput = static_cast<IReportOutput*>(p406->ConvertTo("IReportOutput"));
    ASSERT_NE(pOutput, nullptr);
    EXPECT_EQ(pOutput->GetInputType(), 0);
    EXPECT_NE(p406->ConvertTo("IReadReportBuffer"), nullptr);
    EXPECT_NE(p406->ConvertTo("IAbortable"), nullptr);
    EXPECT_EQ(p406->ConvertTo("IProcessZMT"), nullptr);
    EXPECT_EQ(p406->m_nDialog, 0);
}

// Pre needs both the queue and a prefix that is not empty. It looks at them on each call, so
// clearing the prefix makes it fail again after it has succeeded.
TEST_F(C406ComponentTest, RunsOnlyWithQueueAndPrefix)
{
    C406Component output;
    EXPECT_FALSE(output.Pre());
    output.SetPrefix("LOANSD");
    EXPECT_FALSE(output.Pre());
    CReportBuffer buffer(1, 1);
    output.SetReadBuffer(&buffer);
    EXPECT_TRUE(output.Pre());
    output.SetPrefix("");
    EXPECT_FALSE(output.Pre());
}

// In these rows a prefix ending in D goes to the default printer and the others open the setup
// dialog. PrintCopies counts for the RECPT prefixes alone, where 0 and -2 become 1, and the bin
// from DispBin reaches only ADLABD.
TEST_F(C406ComponentTest, PrefixChoosesDialogCopiesAndBin)
{
    m_library.SetParameter("DispBin", "4");
    struct
    {
        const char* pszPrefix;
        long nPrintCopies;
        bool bDialog;
        int nCopies;
        int nBin;
    } cases[] = {
        {"loansd", 3, false, 1, 0},  // upper-cased before the check: default printer, no dialog
        {"LOANS", 3, true, 1, 0},
        {"RECPTD", 3, false, 3, 0},
        {"RECPTD", 0, false, 1, 0},
        {"RECPTD", -2, false, 1, 0},
        {"RECPTN", 2, true, 2, 0},
        {"RECPTN", 0, true, 1, 0},
        {"ADLABD", 3, false, 1, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszPrefix) + " copies " + std::to_string(c.nPrintCopies));
        CQorControl::m_sParams.SetMemLong("PrintCopies", c.nPrintCopies);
        // Each row gets its own printer, so the numbers of setup calls and created device contexts
        // start from zero.
        CScriptedPrinter printer;
        if (c.bDialog)
            printer.AcceptSetup();
        C406Component output;
        CRunResult r = RunOutput(output, OneLine(), c.pszPrefix);
        EXPECT_EQ(r.nSucceeded, 1) << r.strReason;
        EXPECT_EQ(printer.SetupCalls().size(), c.bDialog ? 1u : 0u);
        ASSERT_EQ(printer.CreatedDCs().size(), 1u);
        EXPECT_EQ(printer.CreatedDCs()[0].nCopies, c.nCopies);
        EXPECT_EQ(printer.CreatedDCs()[0].nPaperSource, c.nBin);
        // The dialog already receives the copies worked out from the prefix: 2 for RECPTN with
        // PrintCopies 2.
        if (c.bDialog)
            EXPECT_EQ(printer.SetupCalls()[0].given.nCopies, c.nCopies);
    }
    // The parameters are static and outlive this test, so the count goes back to 0, which prints
    // one copy.
    CQorControl::m_sParams.SetMemLong("PrintCopies", 0);
}

// The setting has to reach both the dialog's options and the page. "Hello" has five characters, so
// it starts five character widths left of the right edge.
TEST_F(C406ComponentTest, SetupFollowsRightToLeftReading)
{
    m_library.SetParameter("RTLReading", "T");
    m_printer.AcceptSetup();
    C406Component output;
    CRunResult r = RunOutput(output, OneLine(), "LOANS");
    EXPECT_EQ(r.nSucceeded, 1);
    ASSERT_EQ(m_printer.SetupCalls().size(), 1u);
    EXPECT_TRUE(m_printer.SetupCalls()[0].options.bRightToLeft);
    // The cell is drawn from its right edge: a left-aligned column ends there.
    EXPECT_EQ(Recording()->FindText("Hello")->x, kPrintWidth - 5 * kChar);
}

TEST_F(C406ComponentTest, NoPrinterChosenGivesTwoAndStillReleasesTheQueue)
{
    // Two ways to end up without a printer: the dialog is cancelled for LOANS, and no default
    // printer exists for the two prefixes that skip the dialog.
    struct
    {
        const char* pszPrefix;
        bool bDefault;
    } cases[] = {{"LOANS", true}, {"LOANSD", false}, {"RECPTD", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszPrefix);
        CScriptedPrinter printer;
        if (!c.bDefault)
            printer.SetDefaultPrinter(std::nullopt);
        else
            printer.AnswerSetup(std::nullopt);
        C406Component output;
        // More units than the queue holds: the writer only ends when the
        // output lets go of its place.
        std::vector<CReportUnit*> units{Unit(m_g, {})};
        for (int i = 0; i < 30; ++i)
            units.push_back(Unit(m_g, {TextLine({{10, "x"}})}));
        CRunResult r = RunOutput(output, units, c.pszPrefix);
        EXPECT_TRUE(r.bRan);
        // Cancelling has its own word, 2, apart from the 0 of a failure, though it carries a
        // reason too.
        EXPECT_EQ(r.nSucceeded, 2);
        EXPECT_EQ(r.strReason, "Print job cancelled by user");
        EXPECT_TRUE(printer.CreatedDCs().empty());
    }
}

TEST_F(C406ComponentTest, RefusedDocumentFailsWithReason)
{
    m_printer.ConfigureSurfaces([](CRecordingSurface& s) { s.RefuseDocuments(true); });
    C406Component output;
    CRunResult r = RunOutput(output, OneLine());
    EXPECT_EQ(r.nSucceeded, 0);
    EXPECT_EQ(r.strReason, "The printer did not accept the document: TESTD: Report: Kel");
    EXPECT_EQ(Recording()->PageCount(), 0);
}

// A failure at the end of the document turns the whole run into a failure, with the same reason as
// a refused start. The single EndDoc shows that ending it is not tried again.
TEST_F(C406ComponentTest, DocumentTheDeviceCouldNotFinishFailsWithReason)
{
    m_printer.ConfigureSurfaces([](CRecordingSurface& s) { s.FailDocumentEnds(true); });
    C406Component output;
    CRunResult r = RunOutput(output, OneLine());
    EXPECT_EQ(r.nSucceeded, 0);
    EXPECT_EQ(r.strReason, "The printer did not accept the document: TESTD: Report: Kel");
    EXPECT_EQ(Recording()->Of(CSurfaceRecord::EndDoc).size(), 1u);
}

// BeginLogicalPage starts the paper page when a unit is printed, so without units the document is
// opened and closed with no page between.
TEST_F(C406ComponentTest, EmptyQueueGivesDocumentWithoutPages)
{
    C406Component output;
    CRunResult r = RunOutput(output, {});
    EXPECT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    EXPECT_EQ(rec.Of(CSurfaceRecord::StartDoc).size(), 1u);
    EXPECT_EQ(rec.Of(CSurfaceRecord::EndDoc).size(), 1u);
    EXPECT_EQ(rec.PageCount(), 0);
}

TEST_F(C406ComponentTest, MissingFontFallsBackToTemplateThenFails)
{
    // Bold fonts cannot be made: the bold column prints in the template font.
    {
        CScriptedPrinter printer;
        printer.ConfigureSurfaces([](CRecordingSurface& s) {
            // GetFont sets FW_BOLD for a bold column, drops the cached fonts and tries once more
            // when creation fails, then returns null. FontOrTemplate then makes the template,
            // whose FW_MEDIUM weight passes this filter.
            s.FailFonts([](const CLogFont& lf) { return lf.lfWeight == FW_BOLD; });
        });
        C406Component output;
        CRunResult r = RunOutput(output, {Unit(m_g, {}), Unit(m_g, {TextLine({{10, "Bold", 1, 0, 4, 0x01}})})});
        EXPECT_EQ(r.nSucceeded, 1) << r.strReason;
        const CSurfaceRecord* p = printer.LastRecording()->FindText("Bold");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->font.lfWeight, FW_MEDIUM);
    }
    // No font at all: the print fails and says so.
    {
        CScriptedPrinter printer;
        // Now the template fails as well, so FontOrTemplate throws, and the exception's text,
        // ending in the template's face, becomes the reason. The document is still ended once.
        printer.ConfigureSurfaces([](CRecordingSurface& s) { s.FailFonts([](const CLogFont&) { return true; }); });
        C406Component output;
        CRunResult r = RunOutput(output, OneLine());
        EXPECT_EQ(r.nSucceeded, 0);
        EXPECT_EQ(r.strReason, "No font could be made for the report in the face \"Arial\"");
        EXPECT_EQ(printer.LastRecording()->Of(CSurfaceRecord::EndDoc).size(), 1u);
    }
}
