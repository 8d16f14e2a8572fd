/*
 * Writes a load file under a temporary name and puts it in place in one step. The calls go
 * Reserve, SaveHeader, Open, Commit, and the names stored on the way tell Discard what to remove.
 * A step that throws needs no cleanup of its own, because the destructor discards whatever was not
 * committed.
 */
#include "LoadFile.h"

#include "Kel228Ids.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"

#include <algorithm>

namespace {

// The path with everything after its last "." replaced by pszExtension.
CText WithExtension(const CText& strPath, const char* pszExtension)
{
    const int nDot = strPath.ReverseFind('.');
    const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    // A dot counts only after the last slash: "a/b.DAT" becomes "a/b.TMP", while "a.b/c" becomes
    // "a.b/c.TMP" and keeps its directory.
    return (nDot > nSlash ? strPath.Left(nDot + 1) : strPath + ".") + pszExtension;
}

[[noreturn]] void Fail(const CText& strWhat)
{
    CText strReason;
    strReason.Format(CText(IDS_228_NOT_WRITTEN, true).c_str(), strWhat.c_str());
    throw CQorException(4, strReason, CText(IDS_228_LOAD_ERROR, true));
}

}  // namespace

CLoadFile::CLoadFile(CMarcLoadHeader& header) : m_header(header) {}

CLoadFile::~CLoadFile()
{
    if (!m_bCommitted)
        Discard();
}

CText CLoadFile::TemporaryFileOf(const CText& strDataFile) { return WithExtension(strDataFile, "TMP"); }

void CLoadFile::RemoveStrays() const
{
    for (const CText& strStray : CQorFile::FindFiles(WithExtension(m_header.GetDataFileMask(), "TMP")))
        (void)CQorFile::Delete(strStray);
}

const CText& CLoadFile::Reserve()
{
    m_strDataFile = m_header.CreateUniqueDataFile('?');
    if (m_strDataFile.IsEmpty())
        Fail(m_header.GetDataFileMask());
    return m_strDataFile;
}

void CLoadFile::SaveHeader()
{
    // The name is stored before the save, so that Discard also removes a header whose writing
    // failed midway.
    m_strHeaderFile = m_header.GetHeaderFile('P');
    if (m_strHeaderFile.IsEmpty() || !m_header.Save(m_strHeaderFile))
        Fail(m_strHeaderFile);
}

CTextFile* CLoadFile::Open()
{
    m_pFile = std::make_unique<CTextFile>(TemporaryFileOf(m_strDataFile).c_str(),
                                          CTextFile::modeCreate | CTextFile::modeReadWrite, 0u);
    return m_pFile.get();
}

void CLoadFile::Commit()
{
    if (m_pFile)
    {
        // Closed before the replace, so that the records are complete in the file, and released so
        // that a Discard after a failed replace does not abort a closed file.
        m_pFile->Close();
        m_pFile.reset();
    }
    if (!CQorFile::Replace(TemporaryFileOf(m_strDataFile), m_strDataFile))
        Fail(m_strDataFile);
    m_bCommitted = true;
}

void CLoadFile::Discard() noexcept
{
    if (m_pFile)
    {
        m_pFile->Abort();
        m_pFile.reset();
    }
    if (m_strDataFile.IsEmpty())
        return;
    // The header last: a header left alone by a crash here names no data
    // and the host's shutdown removes it, where a data file left alone
    // would refuse every later run of the kind.
    (void)CQorFile::Delete(TemporaryFileOf(m_strDataFile));
    (void)CQorFile::Delete(m_strDataFile);
    if (!m_strHeaderFile.IsEmpty())
        (void)CQorFile::Delete(m_strHeaderFile);
    // With the names emptied, a second Discard, such as the destructor's, returns early.
    m_strDataFile.Empty();
    m_strHeaderFile.Empty();
}
