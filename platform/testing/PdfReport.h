// Reports printed to PDF, read as they print.
//
// CPrintedPdf reads a PDF file page by page: every word of its text layer
// with its box (pdftotext's bounding-box output), and whether that word is
// printed: its box lies inside the page's printable area (the sheet less
// the PDF printer's margin at every edge) and the page, rendered as a
// printer would (pdftoppm), shows the ink of its first and its last glyph
// inside their parts of the box, so a word cut by its column or the sheet
// does not count. The text layer alone keeps
// every word a report drew, also those nobody can see; report tests check
// their figures through Lines(), never through the text layer.
//
// CPdfReport prints a report end to end to a PDF file: the report printer's
// layout processor (Kel402) and outputs (Kel406) loaded from the folder the
// module under test is built in, the scripted printer printing to a PDF file
// in the library's home and accepting the print setup. Both live as long as
// the object.
//
// With the environment variable KEL_KEEP_PDF naming a folder, every PDF
// read is also copied there, to look at the pages a test printed.
#pragma once

#include "testing/LoadedModule.h"
#include "testing/ScriptedPrinter.h"

#include <string>
#include <vector>

class CComboBox;
class CScriptedUser;
class CTestLibrary;

// One word of a PDF page; coordinates in points from the page's top left.
struct SPdfWord
{
    std::string strText;  // ligatures read as their letters
    int nPage = 0;        // from 1
    double fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
    bool bInside = false;  // the box lies inside the printable area
    bool bInked = false;   // the rendered page has its first and last glyphs' ink in the box
    bool IsPrinted() const { return bInside && bInked; }
};

class CPrintedPdf
{
public:
    // Reads strPdf, printed with a margin of nMargin hundredths of a
    // millimetre at every edge (the PDF printer's default unless told).
    explicit CPrintedPdf(const std::string& strPdf, int nMargin = CPrinterSettings().nPdfMargin);

    // Every word of the text layer, page by page, top to bottom.
    const std::vector<SPdfWord>& Words() const { return m_vecWords; }
    int GetPages() const { return m_nPages; }
    // The printed words as lines: words whose boxes share a line on a page,
    // left to right, joined by one blank; pages in order. With nPage (from
    // 1), that page's only.
    std::vector<std::string> Lines(int nPage = 0) const;
    // The printed lines, each ended by a line end: for finding a phrase.
    std::string Text() const;
    // The words the text layer holds but the page does not show, each with
    // its page, box and why; for a failure message. Empty when all print.
    std::string Unprinted() const;

private:
    std::vector<SPdfWord> m_vecWords;
    int m_nPages = 0;
};

// The printed lines and text of strPdf (CPrintedPdf::Lines, Text).
std::vector<std::string> PrintedLines(const std::string& strPdf, int nMargin = CPrinterSettings().nPdfMargin);
std::string PrintedText(const std::string& strPdf, int nMargin = CPrinterSettings().nPdfMargin);

class CPdfReport
{
public:
    CPdfReport(const std::string& strModuleFolder, const CTestLibrary& library, const char* pszFile);

    // Whether both modules loaded; else why not.
    bool IsLoaded() const { return m_processor.IsLoaded() && m_outputs.IsLoaded(); }
    std::string GetError() const;

    const std::string& GetPath() const { return m_strPdf; }
    CScriptedPrinter& Printer() { return m_printer; }

    // The report as it printed, with the margin the printer was given.
    CPrintedPdf Printed() const;
    // The printed lines and text (CPrintedPdf::Lines, Text).
    std::vector<std::string> Lines() const;
    std::string PrintedText() const;
    // For a failure message: the text as pdftotext gives it in mode pszMode
    // ("-raw", "-layout"), followed by the words that did not print.
    std::string Text(const char* pszMode = "-raw") const;

private:
    CLoadedModule m_processor;
    CLoadedModule m_outputs;
    std::string m_strPdf;
    CScriptedPrinter m_printer;
};

// The entries a combo box lists, in order (a report dialog's layouts or
// outputs).
std::vector<std::string> ComboEntries(const CComboBox& combo);

// Fails the test for every message box the user was shown.
void ExpectNoMessageBoxes(const CScriptedUser& user);

// Runs component pszNumber of module pszModule with every right, as the
// registry makes it (the module's entry registered for the run) and on the
// calling thread; its dialog goes through the scripted user. Fails the test
// when there is no such component or it does not run.
void RunReportComponent(const char* pszModule, GetMenuComponentFn pfnEntry, const char* pszNumber);
