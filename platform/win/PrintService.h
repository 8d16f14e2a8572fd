// The printer service: which printers there are, the print setup dialog,
// and printer device contexts (CPageSurface) made from printer settings.
// The report outputs ask it for the default printer's settings, show the
// setup through it and get their surface from it.
//
// Printers: the system's printers (CUPS), and the PDF printer, which writes
// a PDF file, so that a library without a printer still prints. The PDF
// printer writes the file the user named in the setup, or, when none was
// named (printing without a dialog), a new file in the print folder (the
// profile string "print"/"pdffolder", by default PRINTOUT in the library
// home) named after the document. The setup proposes such a new file too
// (NewPdfFilePath), the folder made first: no report overwrites another.
//
// In the program the setup dialog runs on the UI thread through the user
// service (the calling worker waits). Tests install a scripted service
// (testing/ScriptedPrinter.h). Any thread may call GetPrinterService.
#pragma once

#include "QORDB32/Text.h"
#include "win/PrintSurface.h"

#include <memory>
#include <string>

// The settings a print starts from (the device mode and names of a printer).
struct CPrinterSettings
{
    std::string strPrinter;  // the printer's name; unused for the PDF printer
    bool bPdf = false;       // the PDF printer
    std::string strFile;     // PDF printer: the file; empty: a new file in the print folder
    int nCopies = 1;         // copies of the document
    int nPaperSource = 0;    // paper bin number, counted from 1 as a device mode counts them; 0 the printer's default
    int nPdfMargin = 1000;   // PDF printer: the unprintable margin at every edge, hundredths of a millimetre
};

// How the print setup dialog shows.
struct CPrintSetupOptions
{
    bool bRightToLeft = false;  // mirror the dialog (right-to-left reading)
    std::string strDocument;    // the document's name: a PDF file proposed is named after it
};

class IPrinterService
{
public:
    virtual ~IPrinterService() = default;
    // The default printer's settings; false when there is no printer at all.
    virtual bool GetDefaultPrinter(CPrinterSettings& settings) = 0;
    // Shows the print setup starting from settings; true with the user's
    // choice in settings, false when the user cancelled.
    virtual bool PrintSetup(CPrinterSettings& settings, const CPrintSetupOptions& options) = 0;
    // A device context for the settings, or null when it cannot be made.
    virtual std::unique_ptr<CPageSurface> CreateDC(const CPrinterSettings& settings) = 0;
    // A profile string (section, key) of the program's settings file; empty
    // when not set.
    virtual CText GetProfileString(const char* pszSection, const char* pszKey) = 0;
    // The face name of the main window's font; empty when it has none.
    virtual CText GetMainWindowFontFace() = 0;
};

// The service in use: the program's own unless a test installed another.
IPrinterService& GetPrinterService();
// Installs pService (null: the program's own); returns the one replaced
// (null when that was the program's own). The caller keeps ownership.
IPrinterService* SetPrinterService(IPrinterService* pService);

// The Qt surfaces, for services that make their own choices.
// A PDF file: pszFile, or when empty a new file in pszFolder named after the
// document (made at StartDoc). Page size A4, nResolution dots per inch, and
// an unprintable margin of nMargin hundredths of a millimetre at every edge
// (a real printer's sheet has one; 10 mm unless the settings say other).
// nCopies above 1 writes the document that many times into the file, one
// copy after another.
std::unique_ptr<CPageSurface> CreatePdfSurface(const char* pszFile, const char* pszFolder, int nResolution = 600,
                                               int nMargin = 1000, int nCopies = 1);
// A new file in strFolder named after the document and the date and time
// ("EXINCR-Report-Kel-20270310-142501.pdf", "-2", "-3" ... after it when
// that name is taken); the folder is made when missing. Empty when the
// folder cannot be made.
std::string NewPdfFilePath(const std::string& strFolder, const char* pszDocName);
// A system printer by name, with the copies and paper bin of the settings;
// null when there is no such printer.
std::unique_ptr<CPageSurface> CreatePrinterSurface(const CPrinterSettings& settings);
// The paper source Qt knows (a QPrinter::PaperSource) for a paper bin
// numbered as a device mode numbers them (1 upper or only, 2 lower,
// 3 middle, 4 manual, 5 envelope, 6 envelope manual, 7 automatic,
// 8 tractor, 9 small format, 10 large format, 11 large capacity,
// 14 cassette, 15 form source); -1 for 0 (the printer's default) and for a
// bin Qt has no name for, which leaves the printer's default.
int QtPaperSource(int nBin);
