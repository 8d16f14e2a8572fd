// A report printed end to end to a PDF file: the report printer's layout
// processor (Kel402) and outputs (Kel406) loaded from the folder the module
// under test is built in, the scripted printer printing to a PDF file in
// the library's home and accepting the print setup, and the file's text
// read back with pdftotext. Both live as long as the object.
#pragma once

#include "testing/LoadedModule.h"
#include "testing/ScriptedPrinter.h"

#include <string>
#include <vector>

class CComboBox;
class CScriptedUser;
class CTestLibrary;

class CPdfReport
{
public:
    CPdfReport(const std::string& strModuleFolder, const CTestLibrary& library, const char* pszFile);

    // Whether both modules loaded; else why not.
    bool IsLoaded() const { return m_processor.IsLoaded() && m_outputs.IsLoaded(); }
    std::string GetError() const;

    const std::string& GetPath() const { return m_strPdf; }
    CScriptedPrinter& Printer() { return m_printer; }

    // The PDF's text in its layout, folded into lines (FoldedLines).
    std::vector<std::string> Lines() const;
    // The PDF's text as pdftotext gives it in mode pszMode ("-raw",
    // "-layout"), for a failure message.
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
