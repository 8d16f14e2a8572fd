// Test support for the printer outputs: report units built in a line, and a
// run of an output over them through a real report queue, with the scripted
// printer service recording what was drawn.
//
// Numbers the recording surface gives (testing/RecordingSurface.h): an A4
// sheet with 4 mm margins, so a printable width of 20200; with a report
// line of 80 characters a character column is 252 wide and the normal font
// fits with its cell of 424 (the text line step); rules and blank lines
// step by the line height 423.
#pragma once

#include "406Component.h"

#include "KelRept/ReportInterfaces.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "testing/Library.h"
#include "testing/ScriptedPrinter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kel406test
{
constexpr int kPrintWidth = 20200;
constexpr int kPrintHeight = 28900;
constexpr int kChar = 252;      // one character column of an 80-character line
constexpr int kTextLine = 424;  // one line of text in the normal font
constexpr int kLine = 423;      // the line height

struct CCol
{
    int nWidth = 10;
    std::string strText;
    int nAlign = 1;
    int nWrap = 0;
    int nSize = 4;
    int nStyle = 0;
    int nKind = 1;
};

inline CLColumnCommand* MakeColumn(const CCol& c)
{
    auto* p = new CLColumnCommand;
    p->m_nWidth = c.nWidth;
    p->m_nAlign = c.nAlign;
    p->m_nWrap = c.nWrap;
    p->m_nSize = c.nSize;
    p->m_nStyle = c.nStyle;
    p->m_nKind = c.nKind;
    p->m_bLocal = 1;
    auto* f = new CLFieldCommand;
    f->SetText(c.strText.c_str());
    p->AddField(f);
    return p;
}

inline CLLineCommand* TextLine(std::initializer_list<CCol> cols, int nBorders = 0)
{
    auto* p = new CLLineCommand;
    p->m_nType = 1;
    p->m_bVisible = 1;
    p->m_nBorders = nBorders;
    for (const CCol& c : cols)
        p->AddColumn(MakeColumn(c));
    return p;
}

inline CLLineCommand* Rule(int nType = 2)
{
    auto* p = new CLLineCommand;
    p->m_nType = nType;
    p->m_bVisible = 1;
    return p;
}

// Page and label geometry of a report (hundredths of a millimetre).
struct CGeometry
{
    int nLineWidth = 80;
    int nWidth = 0, nHeight = 0, nXOffset = 0, nYOffset = 0;
    int nColumns = 0, nRows = 0, nXGap = 0, nYGap = 0;
};

// A unit with the report's geometry and the given lines.
inline CReportUnit* Unit(const CGeometry& g, std::initializer_list<CLLineCommand*> lines)
{
    auto* p = new CReportUnit;
    p->m_nLineWidth = g.nLineWidth;
    p->m_nWidth = g.nWidth;
    p->m_nHeight = g.nHeight;
    p->m_nXOffset = g.nXOffset;
    p->m_nYOffset = g.nYOffset;
    p->m_nColumns = g.nColumns;
    p->m_nRows = g.nRows;
    p->m_nXGap = g.nXGap;
    p->m_nYGap = g.nYGap;
    for (CLLineCommand* l : lines)
        p->AddLine(l);
    return p;
}

// A label sheet's run: the opening unit, then nLabels units "Label 0",
// "Label 1" ..., each starting a new label.
inline std::vector<CReportUnit*> LabelUnits(const CGeometry& g, int nLabels)
{
    std::vector<CReportUnit*> units{Unit(g, {})};
    for (int i = 0; i < nLabels; ++i)
    {
        CReportUnit* u = Unit(g, {TextLine({{20, "Label " + std::to_string(i)}})});
        u->m_bNewPage = 1;
        units.push_back(u);
    }
    return units;
}

struct CRunResult
{
    bool bRan = false;
    int nSucceeded = -1;
    std::string strReason;
};

// Runs pOutput over the units (the first is the page definition) as the
// report printer would: a writer thread fills the queue while the output
// reads it on this thread.
inline CRunResult RunOutput(C406Component& output, std::vector<CReportUnit*> units, const char* pszPrefix = "TESTD")
{
    CReportBuffer buffer(1, 1);
    std::thread writer([&]() {
        for (CReportUnit* p : units)
            buffer.Put(p);
        buffer.ReleaseWriter();
    });
    output.SetPrefix(pszPrefix);
    static_cast<IReadReportBuffer*>(output.ConvertTo("IReadReportBuffer"))->SetReadBuffer(&buffer);
    CRunResult r;
    r.bRan = output.Do(true);
    writer.join();
    r.nSucceeded = output.m_bSucceeded;
    r.strReason = output.GetReason().c_str();
    return r;
}

// A fresh library (for the settings the outputs read) and a scripted
// printer with a default printer.
class COutputTest : public ::testing::Test
{
protected:
    CTestLibrary m_library;
    CScriptedPrinter m_printer;

    std::shared_ptr<CSurfaceRecording> Recording() { return m_printer.LastRecording(); }
};
} // namespace kel406test
