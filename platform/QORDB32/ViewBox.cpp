// CViewBox: list rows from a view's records.
#include "QORDB32/ViewBox.h"

#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"

void CViewBox::SetField(const char* pszField)
{
    // Element 0 is the key column; setting it again keeps the columns added after it.
    if (m_vecFields.empty())
        m_vecFields.emplace_back(pszField ? pszField : "");
    else
        m_vecFields[0] = pszField ? pszField : "";
}

void CViewBox::AddField(const char* pszField)
{
    // An empty key column holds place 0, so an added field does not become the key; its row text
    // then starts with a tab.
    if (m_vecFields.empty())
        m_vecFields.emplace_back();
    m_vecFields.emplace_back(pszField ? pszField : "");
}

void CViewBox::ClearFields()
{
    m_vecFields.clear();
}

int CViewBox::Refill()
{
    // Cleared before the test, so a list without a view or fields ends up empty rather than stale.
    ResetContent();
    if (!m_pView || m_vecFields.empty())
        return 0;
    long nOldRec = m_pView->RecNo();
    int nRows = 0;
    for (int bOk = m_pView->GoTop(); bOk && !m_pView->IsEof(); bOk = m_pView->Skip(1))
    {
        std::string strRow;
        for (std::size_t i = 0; i < m_vecFields.size(); ++i)
        {
            // The tab goes in before an empty field is skipped, so later columns keep their tab
            // stops.
            if (i > 0)
                strRow += '\t';
            if (m_vecFields[i].empty())
                continue;
            const char* pszField = m_vecFields[i].c_str();
            // A date reads in the library's date form, never as stored.
            if (m_pView->GetFieldType(pszField) == 'D')
                strRow += m_pView->GetDate(pszField).Export().str();
            else
                strRow += m_pView->GetString(pszField, 1).str();
        }
        // The record number is stored under the index AddString returns, not under nRows, so it
        // stays with its row wherever the list puts it.
        int nIndex = AddString(strRow.c_str());
        SetItemData(nIndex, static_cast<DWORD_PTR>(m_pView->RecNo()));
        ++nRows;
    }
    // The walk moved the view's position, so the record current before is restored if there was
    // one.
    if (nOldRec > 0)
        m_pView->GoTo(nOldRec);
    UpdateScrollBar();
    return nRows;
}

long CViewBox::GetRecNo(int nIndex) const
{
    // This also covers GetSelRecNo with nothing selected, where the index is negative.
    if (nIndex < 0 || nIndex >= GetCount())
        return -1;
    return static_cast<long>(GetItemData(nIndex));
}

long CViewBox::GetSelRecNo() const
{
    return GetRecNo(GetCurSel());
}

BOOL CViewBox::SelectRecNo(long nRecNo)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetRecNo(i) == nRecNo)
        {
            SetCurSel(i);
            if (m_pView)
                m_pView->GoTo(nRecNo);
            return TRUE;
        }
    return FALSE;
}
