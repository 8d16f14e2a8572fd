// The add dialog and the file dialog of a code-keyed table; see CodeFileDlg.h.
#include "circfiles/CodeFileDlg.h"

#include "KelDlg/FindDlg.h"
#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/RecordLock.h"

#include <iterator>

namespace
{

// Number of lines given to the find list that CreateCodeFindDlg builds.
constexpr int kFindLinesCodeFile = 5;
constexpr int s_anFindTabsCodeFile[] = {15};

} // namespace

CAddCodeDlg::CAddCodeDlg(UINT nIDTemplate, CWnd* pParent, int nCodeID, UINT nBlankText)
    : CQorDlg(nIDTemplate, pParent), m_nCodeID(nCodeID), m_nBlankText(nBlankText)
{
}

void CAddCodeDlg::OnOK()
{
    // Trimming comes before the blank test, so an entry of spaces alone is refused. The refusal
    // returns without EndDialog, which leaves the dialog open with the focus back on the code.
    const CText strCode = ReadCode().AllTrim();
    if (strCode.IsEmpty())
    {
        const CText strBlank = m_nBlankText ? CText(m_nBlankText, true) : KelDlgText(IDS_FM_CODE_BLANK);
        MessageBoxA(strBlank, KelDlgText(IDS_FM_ADD), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(m_nCodeID));
        return;
    }
    m_strCode = strCode;
    m_bAccepted = true;
    EndDialog(IDOK);
}

CWnd* CCodeFileDlg::CreateCodeFindDlg(UINT nIDTemplate, CDBViewOuter* pIndex, const char* pszListField)
{
    auto* pFind = new CFindDlg(nIDTemplate, this, 0, nullptr);
    pFind->SetIndex(0, pIndex);
    pFind->SetListField(pszListField);
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabsCodeFile)), s_anFindTabsCodeFile);
    pFind->SetNumLines(kFindLinesCodeFile);
    pFind->Create(this);
    return pFind;
}

bool CCodeFileDlg::AddCodeRecord(CDBViewOuter& table, const char* pszCodeField, const CText& strCode,
                                 const std::function<void()>& fnFill, const CText& strLogPrefix)
{
    BeginWaitCursor();
    // The logical lock is held from before the search for the code until the new record is
    // written, so another station taking the same lock cannot add the same code in between.
    if (!table.LogicalLock(1))
    {
        EndWaitCursor();
        return false;
    }
    // Seek moves the table, so the current record number is kept to return to.
    const long nWas = table.RecNo();
    if (table.Seek(table.Key(strCode.c_str())))
    {
        // The lock goes before the user is told, and the found record stays current so that Redraw
        // shows it.
        table.LogicalUnlock();
        EndWaitCursor();
        ShowCodeExists();
        Redraw();
        PositionFindDlg(1);
        return false;
    }
    table.GoTo(nWas);
    bool bAdded = false;
    {
        CLogFileScope log(table, strLogPrefix + strCode);
        // The log has to be open before the table is touched. The tests run left to right, so
        // without a log no record is appended.
        if (log.IsOpen() && table.AppendBlank() && table.Lock(1, -1))
        {
            table.Replace(pszCodeField, strCode);
            if (fnFill)
                fnFill();
            table.ReplaceRecord();
            bAdded = true;
        }
        log.Close();
    }
    table.LogicalUnlock();
    EndWaitCursor();
    // A record number of 0 or less is no place to return to, so the table is then left where it
    // is.
    if (!bAdded && nWas > 0)
        table.GoTo(nWas);
    return bAdded;
}

int CCodeFileDlg::DeleteCodeRecord(CDBViewOuter& table, const char* pszCodeField, const CText& strLogPrefix)
{
    const CWaitScope wait(*this);
    CRecordLock lock(table);
    // The deleted mark is tested once the lock is held, because another station may have deleted
    // the record before that.
    if (!lock.IsLocked() || table.IsDeleted())
        return 0;
    CLogFileScope log(table, strLogPrefix + table.GetString(pszCodeField));
    if (!log.IsOpen())
        return 0;
    table.Delete();
    log.Close();
    return 1;
}
