/*
 * Walks a transaction log from its first record to its last and writes a short block of text lines
 * for each. The caller sets the source, target file and locale first; Pre refuses a run without a
 * target. Run leaves its outcome in m_bSucceeded and the reason text, and drops the borrowed
 * source pointer whether it succeeds or catches a failure.
 */
#include "circulation/1056Component.h"

#include "LocaleTextFile.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LCirtrns.h"

#include <cstring>

namespace
{
constexpr unsigned IDS_EXPORT_WRITE_CAPTION = 5951; // "Error writing to export file"
constexpr unsigned kFileErrorLength = 260;
} // namespace

C1056Component::C1056Component()
    : CQorComponent("1056", 1, false)
{
    m_nDialog = 0;
}

C1056Component::~C1056Component() = default;

void* C1056Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IRemoteCirculationExport") == 0)
        return static_cast<IRemoteCirculationExport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

bool C1056Component::Pre()
{
    return CQorComponent::Pre() && !m_sTargetFile.IsEmpty();
}

// Lines for absent values are left out, not written empty. A RETURN record with a borrower and no
// type gives three lines: RETURN, the barcode and FINISH.
void C1056Component::WriteBlock(CLocaleTextFile& file, CLCirtrns& source)
{
    const CText strCommand = source.GetString("COMMAND");
    file.WriteLine(strCommand);
    // A return's record names the borrower who had the loan, for the
    // satellite's own history; the central site takes a borrower after
    // RETURN as the start of a loan, so the block leaves it out.
    const CText strBorrower = source.GetString("BORRCODE");
    if (!strBorrower.IsEmpty() && strCommand != "RETURN")
        file.WriteLine(strBorrower);
    file.WriteLine(source.GetString("BARCODE"));
    const CText strType = source.GetString("TYPE");
    if (!strType.IsEmpty())
        file.WriteLine(strType);
    file.WriteLine("FINISH");
}

void C1056Component::Run()
{
    CQorComponent::Run();
    try
    {
        if (!m_pSource)
            throw CQorException(4, "No transaction log to export", CText(IDS_EXPORT_WRITE_CAPTION, true));
        // The range is the record count because the loop below steps once for each record.
        if (m_pProgress)
            m_pProgress->SetRange(m_pSource->RecCount());
        // The file writes the byte-order mark itself when it opens a UTF-16
        // file for writing.
        CLocaleTextFile file(static_cast<std::uint32_t>(m_nLocale));
        CFileException error;
        if (!file.Open(m_sTargetFile, CLocaleTextFile::modeCreate | CLocaleTextFile::modeWrite |
                                          CLocaleTextFile::shareExclusive,
                       &error))
        {
            char szMessage[kFileErrorLength + 1] = {};
            // At most 260 characters are copied into a zeroed buffer of 261, so a path of 300
            // characters is cut but still ends in a null.
            if (!error.GetErrorMessage(szMessage, sizeof szMessage))
                std::strncpy(szMessage, m_sTargetFile.c_str(), kFileErrorLength);
            throw CQorException(4, szMessage, CText(IDS_EXPORT_WRITE_CAPTION, true));
        }
        m_pSource->SetOrderTo(0);
        for (int bOn = m_pSource->GoTop(); bOn; bOn = m_pSource->Skip(1))
        {
            WriteBlock(file, *m_pSource);
            if (m_pProgress)
                m_pProgress->Step(1);
        }
        // Closed inside the try and before success is recorded, so an exception from the close
        // still counts as a failed export.
        file.Close();
        m_pSource = nullptr;
        if (m_pProgress)
            m_pProgress->Reset();
        m_bSucceeded = 1;
    }
    catch (CException* pError)
    {
        // An exception thrown by pointer must be released with Delete, and only after its text has
        // been passed to SetReason.
        m_pSource = nullptr;
        m_bSucceeded = 0;
        SetReason(pError->what());
        pError->Delete();
    }
    catch (const CException& error)
    {
        m_pSource = nullptr;
        m_bSucceeded = 0;
        SetReason(error.what());
    }
}
