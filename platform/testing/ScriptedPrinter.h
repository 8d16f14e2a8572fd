// CScriptedPrinter: a test's stand-in printer service, installed for its
// lifetime. It has a default printer ("Test Printer", or none), answers the
// print setup from a script (an unscripted setup fails the test and is
// cancelled), and makes recording surfaces (or, after PrintToPdf, real PDF
// surfaces) while it keeps every recording and every settings it was asked
// for. Profile strings and the main window's font face are set by the test.
// Any thread may call it (the outputs run on the report printer's threads).
#pragma once

#include "testing/RecordingSurface.h"
#include "win/PrintService.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CScriptedPrinter : public IPrinterService
{
public:
    struct CSetupCall
    {
        CPrinterSettings given;   // the settings the dialog opened with
        CPrintSetupOptions options;
    };

    CScriptedPrinter();
    // Restores the service in use before; an unused setup answer fails the
    // test.
    ~CScriptedPrinter() override;
    CScriptedPrinter(const CScriptedPrinter&) = delete;
    CScriptedPrinter& operator=(const CScriptedPrinter&) = delete;

    // ---- Script ----
    // The default printer's settings; nullopt: no printer at all.
    CScriptedPrinter& SetDefaultPrinter(std::optional<CPrinterSettings> settings);
    // The next print setup ends with this choice (nullopt: cancelled).
    CScriptedPrinter& AnswerSetup(std::optional<CPrinterSettings> choice);
    // The next setup keeps what it was given and says OK.
    CScriptedPrinter& AcceptSetup();
    // Drops the setup answers not used, without failing (a run that had
    // nothing to print asked for none).
    void ForgetSetups();
    // Surfaces from now on are PDF files at this path (600 dpi).
    CScriptedPrinter& PrintToPdf(const std::string& strFile);
    // Applied to every recording surface made from now on.
    CScriptedPrinter& ConfigureSurfaces(std::function<void(CRecordingSurface&)> fnConfigure);
    CScriptedPrinter& SetProfile(const std::string& strSection, const std::string& strKey, const std::string& strValue);
    CScriptedPrinter& SetMainWindowFontFace(const std::string& strFace);

    // ---- What happened ----
    std::vector<CSetupCall> SetupCalls() const;
    // The settings of every device context made, in order.
    std::vector<CPrinterSettings> CreatedDCs() const;
    // The recording of the last recording surface made (null when none).
    std::shared_ptr<CSurfaceRecording> LastRecording() const;

    // IPrinterService
    bool GetDefaultPrinter(CPrinterSettings& settings) override;
    bool PrintSetup(CPrinterSettings& settings, const CPrintSetupOptions& options) override;
    std::unique_ptr<CPageSurface> CreateDC(const CPrinterSettings& settings) override;
    CText GetProfileString(const char* pszSection, const char* pszKey) override;
    CText GetMainWindowFontFace() override;

private:
    mutable std::mutex m_cs;  // guards everything below
    IPrinterService* m_pPrevious = nullptr;
    std::optional<CPrinterSettings> m_defaultPrinter;
    // Setup answers: nullopt cancels; a value with bKeep keeps the given settings.
    struct CAnswer
    {
        std::optional<CPrinterSettings> choice;
        bool bKeep = false;
    };
    std::deque<CAnswer> m_deqAnswers;
    std::string m_strPdf;
    std::function<void(CRecordingSurface&)> m_fnConfigure;
    std::map<std::string, std::string> m_mapProfile;  // "section/key" to value
    std::string m_strMainFace;
    std::vector<CSetupCall> m_vecSetups;
    std::vector<CPrinterSettings> m_vecDCs;
    std::shared_ptr<CSurfaceRecording> m_pLastRecording;
};
