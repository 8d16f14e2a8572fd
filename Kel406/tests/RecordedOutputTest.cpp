// What a report of a few pages draws, record by record (texts with their
// fonts, positions and clips; lines; fills), compared with the recording
// kept in tests/golden: the printed output must not change when the
// output's drawing code is changed for speed. The report mixes what the
// layout language offers: headings and footers with page numbers, aligned,
// wrapped, cut and ellipsis texts, sizes and styles, borders, rules, a
// turned text and colours, over enough rows for several sheets. Run at the
// recording surface's own resolution and at a printer's 600 dots per inch,
// where logical units round.
//
// To accept a deliberate change of the output, run the test with
// KEL_UPDATE_GOLDEN=1 and commit the files it writes.
#include "PrintFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kel406test;

namespace
{
constexpr int CS_B = 0x01, CS_U = 0x02, CS_I = 0x04, CS_E = 0x08;
constexpr int CS_LS = 0x10, CS_RS = 0x100, CS_RD = 0x200;
constexpr int CS_BOTTOMUP = 0x2000;
constexpr int LB_TS = 0x01, LB_BD = 0x20;

std::string Number(double f)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.2f", f);
    return sz;
}

std::string Describe(const CSurfaceRecording& recording)
{
    std::ostringstream out;
    for (const CSurfaceRecord& r : recording.m_vecRecords)
    {
        out << r.nPage << ' ';
        switch (r.eKind)
        {
        case CSurfaceRecord::Text:
            out << "text " << Number(r.x) << ' ' << Number(r.y) << " \"" << r.strText << "\" font " << r.font.lfHeight
                << '/' << r.font.lfWidth << '/' << r.font.lfWeight << '/' << int(r.font.lfItalic)
                << int(r.font.lfUnderline) << " esc " << r.nEscapement << " colour " << r.cr;
            if (r.bClipped)
                out << " clip " << Number(r.clipLeft) << ' ' << Number(r.clipTop) << ' ' << Number(r.clipRight) << ' '
                    << Number(r.clipBottom);
            break;
        case CSurfaceRecord::Line:
            out << "line " << Number(r.x) << ' ' << Number(r.y) << ' ' << Number(r.x2) << ' ' << Number(r.y2)
                << " style " << r.nPenStyle;
            break;
        case CSurfaceRecord::Fill:
            out << "fill " << Number(r.x) << ' ' << Number(r.y) << ' ' << Number(r.x2) << ' ' << Number(r.y2);
            break;
        case CSurfaceRecord::StartDoc:
            out << "document \"" << r.strText << '"';
            break;
        case CSurfaceRecord::EndDoc:
            out << "end of document";
            break;
        case CSurfaceRecord::StartPage:
            out << "page";
            break;
        case CSurfaceRecord::EndPage:
            out << "end of page";
            break;
        default:
            out << "record " << int(r.eKind);
            break;
        }
        out << '\n';
    }
    return out.str();
}

std::vector<CReportUnit*> FewPages()
{
    CGeometry g;
    g.nHeight = 40 * kTextLine;
    std::vector<CReportUnit*> units{Unit(g, {})};

    CReportUnit* heading = Unit(
        g, {TextLine({{76, "Fine Statistics", 3, 0, 6, CS_B}}),
            TextLine({{76, "Roll class: from 5A to 5B\r\nFine date: from 01/03/2024 to 31/03/2024 and a criteria text "
                           "long enough to be broken at its spaces over more than one line of the heading",
                       1, -1}}),
            Rule(2),
            TextLine({{11, "Date", 1, 0, 4, CS_B}, {14, "Barcode", 1, 0, 4, CS_B}, {21, "Name", 1, 0, 4, CS_B},
                      {11, "Roll class", 1, 0, 4, CS_B}, {9, "Debit", 2, 0, 4, CS_B}, {10, "Paid", 2, 0, 4, CS_B}}),
            Rule(3)});
    heading->m_bHeading = 1;
    units.push_back(heading);
    CReportUnit* footer = Unit(g, {Rule(2), TextLine({{40, "Printed by the library"}, {36, "Page xPAGEx", 2}})});
    footer->m_bFooter = 1;
    units.push_back(footer);

    const char* const apszNames[] = {"ADAMS, Pat", "BROWN-SMITHERINGTON-JONES, Alexandra Catherine", "CARTER, Li",
                                     "DAVIS, Sam", "Unbreakablesurnamewiderthanitscolumnbyfar, Jo"};
    for (int i = 0; i < 90; ++i)
    {
        const std::string strName = apszNames[i % 5];
        const std::string strMoney = std::to_string(i % 17) + "." + std::to_string(10 + i % 90);
        if (i % 23 == 7)
        {
            // A bordered block with a wrapped note and a turned label.
            units.push_back(
                Unit(g, {TextLine({{6, "NOTE", 1, 2, 4, CS_BOTTOMUP | CS_LS}, {40, "A note that wraps over a few lines "
                                                                                  "of its column, with more words "
                                                                                  "than fit on one line of forty",
                                                                             1, 3, 4, CS_RS | CS_LS},
                                   {20, "centred words in a cell", 3, -1, 2, CS_I | CS_RD}},
                                  LB_TS | LB_BD)}));
            continue;
        }
        units.push_back(Unit(
            g, {TextLine({{11, "0" + std::to_string(1 + i % 28) + "/03/2024"},
                          {14, "B" + std::to_string(1000 + i), 1, 0, 4, i % 3 == 0 ? CS_U : 0},
                          {21, strName, 1, 0, 4, i % 2 ? CS_E : 0},
                          {11, i % 4 ? "5A Red" : "5B Blue and a long class", 3, 0, 4, i % 4 ? 0 : CS_E},
                          {9, strMoney, 2},
                          {10, "0.00", 2, 0, i % 7 == 0 ? 6 : 4, i % 5 == 0 ? CS_B | CS_I : 0}})}));
        if (i % 30 == 29)
            units.push_back(Unit(g, {Rule(3), TextLine({{30, "Subtotal so far", 1, 0, 4, CS_B}, {46, strMoney, 2}})}));
    }
    units.push_back(Unit(g, {Rule(2), TextLine({{11, "Entries", 1, 0, 4, CS_B}, {14, "90", 1, 0, 4, CS_B},
                                                {32, ""}, {9, "123.45", 2, 0, 4, CS_B}, {10, "0.00", 2, 0, 4, CS_B}})}));
    return units;
}

class CRecordedOutputTest : public COutputTest, public ::testing::WithParamInterface<int>
{
};
} // namespace

TEST_P(CRecordedOutputTest, DrawsWhatTheGoldenRecordingHolds)
{
    const int nDpi = GetParam();
    m_printer.ConfigureSurfaces([nDpi](CRecordingSurface& surface) {
        surface.SetResolution(nDpi);
        surface.SetSheet(21000 * nDpi / 2540, 29700 * nDpi / 2540, 400 * nDpi / 2540, 400 * nDpi / 2540);
    });
    C406Component output;
    CRunResult r = RunOutput(output, FewPages());
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    ASSERT_NE(Recording(), nullptr);
    EXPECT_GE(Recording()->PageCount(), 3);
    const std::string strGot = Describe(*Recording());

    const std::filesystem::path file =
        std::filesystem::path(KEL406_GOLDEN_DIR) / ("recorded-" + std::to_string(nDpi) + "dpi.txt");
    if (std::getenv("KEL_UPDATE_GOLDEN"))
        std::ofstream(file, std::ios::binary) << strGot;
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no golden recording " << file;
    std::ostringstream want;
    want << in.rdbuf();
    // Line by line, so that a difference names its record.
    std::istringstream gotLines(strGot), wantLines(want.str());
    std::string strGotLine, strWantLine;
    int nLine = 1;
    for (; std::getline(wantLines, strWantLine); ++nLine)
    {
        ASSERT_TRUE(std::getline(gotLines, strGotLine)) << "the recording ends before line " << nLine;
        ASSERT_EQ(strGotLine, strWantLine) << "line " << nLine;
    }
    EXPECT_FALSE(std::getline(gotLines, strGotLine)) << "the recording goes on past line " << nLine << ": "
                                                    << strGotLine;
}

INSTANTIATE_TEST_SUITE_P(Resolutions, CRecordedOutputTest, ::testing::Values(2540, 600));
