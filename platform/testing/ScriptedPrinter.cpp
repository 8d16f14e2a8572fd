// The scripted printer service of the tests (see ScriptedPrinter.h).
#include "testing/ScriptedPrinter.h"

#include <gtest/gtest.h>

CScriptedPrinter::CScriptedPrinter()
{
    // The default printer is filled in before the service is installed, so whoever asks first
    // already finds one.
    CPrinterSettings settings;
    settings.strPrinter = "Test Printer";
    m_defaultPrinter = settings;
    // SetPrinterService hands back the service it replaces, which the destructor installs again;
    // nested instances must therefore end in reverse order of their making.
    m_pPrevious = SetPrinterService(this);
}

CScriptedPrinter::~CScriptedPrinter()
{
    SetPrinterService(m_pPrevious);
    if (!m_deqAnswers.empty())
        ADD_FAILURE() << m_deqAnswers.size() << " scripted print setup answer(s) never used";
}

void CScriptedPrinter::ForgetSetups()
{
    std::lock_guard lock(m_cs);
    // Drops the pending answers alone; setups already recorded stay readable through SetupCalls.
    m_deqAnswers.clear();
}

CScriptedPrinter& CScriptedPrinter::SetDefaultPrinter(std::optional<CPrinterSettings> settings)
{
    std::lock_guard lock(m_cs);
    m_defaultPrinter = std::move(settings);
    return *this;
}

CScriptedPrinter& CScriptedPrinter::AnswerSetup(std::optional<CPrinterSettings> choice)
{
    std::lock_guard lock(m_cs);
    m_deqAnswers.push_back({std::move(choice), false});
    return *this;
}

CScriptedPrinter& CScriptedPrinter::AcceptSetup()
{
    std::lock_guard lock(m_cs);
    // The default settings here are a filler: PrintSetup looks at bKeep first and does not hand
    // them out.
    m_deqAnswers.push_back({CPrinterSettings(), true});
    return *this;
}

CScriptedPrinter& CScriptedPrinter::PrintToPdf(const std::string& strFile)
{
    std::lock_guard lock(m_cs);
    m_strPdf = strFile;
    return *this;
}

CScriptedPrinter& CScriptedPrinter::ConfigureSurfaces(std::function<void(CRecordingSurface&)> fnConfigure)
{
    std::lock_guard lock(m_cs);
    m_fnConfigure = std::move(fnConfigure);
    return *this;
}

CScriptedPrinter& CScriptedPrinter::SetProfile(const std::string& strSection, const std::string& strKey,
                                               const std::string& strValue)
{
    std::lock_guard lock(m_cs);
    // Setting the same section and key again replaces the earlier value.
    m_mapProfile[strSection + "/" + strKey] = strValue;
    return *this;
}

CScriptedPrinter& CScriptedPrinter::SetMainWindowFontFace(const std::string& strFace)
{
    std::lock_guard lock(m_cs);
    m_strMainFace = strFace;
    return *this;
}

std::vector<CScriptedPrinter::CSetupCall> CScriptedPrinter::SetupCalls() const
{
    std::lock_guard lock(m_cs);
    return m_vecSetups;
}

std::vector<CPrinterSettings> CScriptedPrinter::CreatedDCs() const
{
    std::lock_guard lock(m_cs);
    return m_vecDCs;
}

std::shared_ptr<CSurfaceRecording> CScriptedPrinter::LastRecording() const
{
    std::lock_guard lock(m_cs);
    return m_pLastRecording;
}

bool CScriptedPrinter::GetDefaultPrinter(CPrinterSettings& settings)
{
    std::lock_guard lock(m_cs);
    if (!m_defaultPrinter)
        return false;
    settings = *m_defaultPrinter;
    return true;
}

bool CScriptedPrinter::PrintSetup(CPrinterSettings& settings, const CPrintSetupOptions& options)
{
    std::lock_guard lock(m_cs);
    // Recorded before an answer is looked for, with the settings as they came in, so an unscripted
    // setup shows up in SetupCalls too.
    m_vecSetups.push_back({settings, options});
    if (m_deqAnswers.empty())
    {
        ADD_FAILURE() << "print setup shown without a scripted answer";
        return false;
    }
    CAnswer answer = m_deqAnswers.front();
    m_deqAnswers.pop_front();
    // A kept or cancelled setup leaves the caller's settings as they were; a scripted choice
    // overwrites them.
    if (answer.bKeep)
        return true;
    if (!answer.choice)
        return false;
    settings = *answer.choice;
    return true;
}

std::unique_ptr<CPageSurface> CScriptedPrinter::CreateDC(const CPrinterSettings& settings)
{
    std::lock_guard lock(m_cs);
    // Noted for PDF and recording surfaces alike.
    m_vecDCs.push_back(settings);
    // A PDF surface makes no recording, so LastRecording still returns the one from before.
    if (!m_strPdf.empty())
        return CreatePdfSurface(m_strPdf.c_str(), "", 600, settings.nPdfMargin, settings.nCopies);
    auto pSurface = std::make_unique<CRecordingSurface>();
    // Runs with m_cs held, and a std::mutex cannot be locked twice by one thread, so the function
    // must not call this object.
    if (m_fnConfigure)
        m_fnConfigure(*pSurface);
    // Sharing the recording lets a test read it after the caller has destroyed the surface.
    m_pLastRecording = pSurface->GetRecording();
    return pSurface;
}

CText CScriptedPrinter::GetProfileString(const char* pszSection, const char* pszKey)
{
    std::lock_guard lock(m_cs);
    // Section "Print" and key "Font" are looked up as "Print/Font". An unknown key yields an empty
    // text, and find adds no entry for it.
    auto it = m_mapProfile.find(std::string(pszSection) + "/" + pszKey);
    return it == m_mapProfile.end() ? CText() : CText(it->second);
}

CText CScriptedPrinter::GetMainWindowFontFace()
{
    std::lock_guard lock(m_cs);
    return CText(m_strMainFace);
}
