/*
 * Carries out the parts of a run that are the same whichever table is read: handing out
 * interfaces, opening a query, walking its rows and reporting failure. Trouble found before the
 * first row, in OpenQuery or RefusePending, comes back as a bool with the reason already set and
 * the success flag cleared. Once ReadRows is under way, a bad row or a raised abort flag leaves as
 * a CQorException instead, so the caller's row function needs no return value.
 */
#include "SQLReader.h"

#include "Kel228Ids.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"

#include <cstring>

CSQLReader::CSQLReader(const char* pszNumber, UINT nLoadingText)
    : CQorComponent(pszNumber, 65, false), m_nLoadingText(nLoadingText)
{
}

CSQLReader::~CSQLReader() = default;

void* CSQLReader::ConvertTo(const char* pszName)
{
    // The cast matters because the result travels as void*: each interface sits at its own offset
    // in the object, and the caller can only cast back to the interface it named.
    if (pszName && std::strcmp(pszName, "ISQLData") == 0)
        return static_cast<ISQLData*>(this);
    if (pszName && std::strcmp(pszName, "IProgressSupport") == 0)
        return static_cast<IProgressSupport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CDate CSQLReader::DBConvert(const DBTIMESTAMP& ts)
{
    return CDate(ts.day, ts.month, ts.year);
}

double CSQLReader::DBConvert(const DB_NUMERIC& num)
{
    double d = 0;
    return SUCCEEDED(ConvertNumericToDouble(num, d)) ? d : 0.0;
}

CText CSQLReader::OneLine(const CText& strText)
{
    CText str = strText;
    // One blank for each character, so the length stays the same and a CR LF pair becomes two
    // blanks.
    for (int i = 0; i < str.GetLength(); ++i)
        if (str.GetAt(i) == '\t' || str.GetAt(i) == '\r' || str.GetAt(i) == '\n')
            str.SetAt(i, ' ');
    return str;
}

bool CSQLReader::OpenQuery(CCommand& command, const char* pszCommand)
{
    // Cleared even when the open succeeds, so a run counts as succeeded only if the flag is set
    // again afterwards.
    m_bSucceeded = 0;
    if (SUCCEEDED(command.Open(m_session, pszCommand)))
        return true;
    CText strReason;
    strReason.Format(CText(IDS_228_NOT_READ, true).c_str(), command.GetError().c_str());
    SetReason(strReason);
    return false;
}

void CSQLReader::CheckAbort()
{
    if (IsAborting())
        throw CQorException(4, CText(IDS_228_CANCELLED, true), CText(IDS_228_LOAD_ERROR, true));
}

void CSQLReader::ReadRows(CCommand& command, const char* pszTable, const std::function<void()>& fnRow, bool bReport)
{
    long nWritten = 0;
    // DB_S_ENDOFROWSET is itself a success code, so FAILED would not stop the loop; it has to be
    // compared by name.
    for (HRESULT hr = command.MoveFirst(); hr != DB_S_ENDOFROWSET; hr = command.MoveNext())
    {
        if (FAILED(hr))
        {
            CText strReason;
            // The failing row is the one after those already read: two rows read gives "Row 3".
            strReason.Format(CText(IDS_228_ROW_UNREADABLE, true).c_str(), command.GetRowCount() + 1, pszTable,
                             command.GetError().c_str());
            throw CQorException(4, strReason, CText(IDS_228_LOAD_ERROR, true));
        }
        CheckAbort();
        fnRow();
        // Counted after fnRow returns, so 1,500 rows give one report, at 1000.
        if (++nWritten % kRowsPerReport == 0 && m_pProgress && bReport)
        {
            CText strStatus;
            strStatus.Format(CText(IDS_228_ROWS, true).c_str(), CText(m_nLoadingText, true).c_str(), nWritten);
            m_pProgress->SetCaption(strStatus, 0);
        }
    }
    // Catches an abort raised during the last row, or during a query with no rows, where the check
    // in the loop no longer runs.
    CheckAbort();
}

bool CSQLReader::RefusePending(const CText& strMask, UINT nKind)
{
    if (CQorFile::FindFiles(strMask).empty())
        return false;
    // No box of its own: one from this thread came before the completion's
    // and left that one empty. The completion shows this reason once.
    CText strReason;
    strReason.Format(CText(IDS_228_KIND_REASON, true).c_str(), CText(nKind, true).c_str(),
                     CText(IDS_228_PENDING, true).c_str());
    SetReason(strReason);
    m_bSucceeded = 0;
    return true;
}

void CSQLReader::WriteText(CTextFile* pFile, const CText& strText) { pFile->WriteString(strText.c_str()); }
