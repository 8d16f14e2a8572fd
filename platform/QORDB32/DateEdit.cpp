// CDateEdit: dates in the display form "dd/mm/yyyy" of CDate.
#include "QORDB32/DateEdit.h"

#include "QORDB32/Date.h"

#include <algorithm>
#include <string>

// Links an edit control's text to CDate by sending it through Import and Export in the display
// form, and strips characters no date can contain as the text changes.
int CDateEdit::GetDisplayLength()
{
    return 10; // "dd/mm/yyyy"
}

void CDateEdit::OnAttached()
{
    // Only a limit of 0 is replaced, so one set before attaching is kept.
    if (m_nLimit == 0)
        m_nLimit = GetDisplayLength();
    CEdit::OnAttached();
}

BOOL CDateEdit::GetWindowText(CDate& date) const
{
    if (date.Import(GetWindowTextString().c_str(), -2))
        return TRUE;
    date = CDate();
    return FALSE;
}

void CDateEdit::SetWindowText(const CDate& date)
{
    CWnd::SetWindowText(date.IsEmpty() ? std::string() : date.Export(-2).str());
}

BOOL CDateEdit::IsValid() const
{
    CDate date;
    return GetWindowText(date);
}

BOOL CDateEdit::OnUpdate()
{
    // Only digits and the separators CDate reads may stand in a date.
    std::string strText = GetWindowTextString();
    std::string strKept;
    for (char c : strText)
        if ((c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == ' ')
            strKept += c;
    if (strKept == strText)
        return FALSE;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    CWnd::SetWindowText(strKept);
    // The caret moves back by the number of characters dropped: "12a" with the caret at 3 becomes
    // "12" with it at 2.
    int nPos = std::max(0, nStart - static_cast<int>(strText.size() - strKept.size()));
    SetSel(nPos, nPos);
    return TRUE;
}
