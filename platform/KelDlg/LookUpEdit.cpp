// The lookup edit; see LookUpEdit.h.
#include "KelDlg/LookUpEdit.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"

namespace
{
// Template of lookup find lists whose module names none.
constexpr UINT IDD_LOOKUP_FIND = 9190;
// The code field of view's current record as the user reads it: a date in
// its display form, anything else trimmed.
CText CodeText(CDBViewOuter& view, const CText& strField)
{
    if (view.GetFieldType(strField.c_str()) == 'D')
    {
        // An empty date is answered as empty text instead of being formatted.
        const CDate date = view.GetDate(strField.c_str());
        return date.IsEmpty() ? CText() : date.Export(-2);
    }
    return view.GetString(strField.c_str(), 1);
}
} // namespace

CLookUpEdit::CLookUpEdit() = default;

CLookUpEdit::~CLookUpEdit() = default;

void CLookUpEdit::SetCodeField(const char* pszField)
{
    m_strCodeField = pszField ? pszField : "";
}

void CLookUpEdit::SetDescField(const char* pszField)
{
    m_strDescField = pszField ? pszField : "";
}

void CLookUpEdit::SetCodeView(CDBViewOuter* pView)
{
    m_pCodeView = pView;
}

void CLookUpEdit::SetCodeView2(CDBViewOuter* pView)
{
    m_pNameView = pView;
}

void CLookUpEdit::SetCode(const char* pszCode)
{
    const CText strCode = CText(pszCode).AllTrim();
    // Changing the text of an edit notifies the parent, which may call OnUpdate. The flag makes
    // OnUpdate return at once, so the code is sought only by the explicit Lookup below.
    m_bSetting = true;
    SetWindowText(strCode);
    m_bSetting = false;
    Lookup(strCode);
    // A code that is not what the record keeps (an issue's key form) shows
    // as the record's code field, so the user never sees the key's bytes.
    if (m_nRecNo > 0 && !m_strCode.IsEmpty() && m_strCode != strCode)
    {
        m_bSetting = true;
        SetWindowText(m_strCode);
        m_bSetting = false;
    }
    else if (m_nRecNo <= 0 && strCode.GetLength() > 0 && static_cast<unsigned char>(strCode.str()[strCode.GetLength() - 1]) < ' ')
    {
        // The unsigned cast in the test above keeps letters with the high bit set from counting as
        // control characters.
        m_bSetting = true;
        SetWindowText("");
        m_bSetting = false;
    }
}

CText CLookUpEdit::GetCode() const
{
    return m_nRecNo > 0 ? m_strCode : CText(GetWindowTextString()).AllTrim();
}

void CLookUpEdit::OnUpdate(CQorDlg*)
{
    if (m_bSetting)
        return;
    Lookup(CText(GetWindowTextString()).AllTrim());
}

void CLookUpEdit::Lookup(const CText& strCode)
{
    const long nBefore = m_nRecNo;
    // The old result is cleared first, so a blank code, a view that cannot be opened and a failed
    // seek all end as "none". The view is opened only when a code that is not blank is first
    // sought.
    m_nRecNo = -1;
    m_strCode.Empty();
    m_strDesc.Empty();
    if (!strCode.IsEmpty() && m_pCodeView && (m_pCodeView->IsOpen() || m_pCodeView->Use(0, 1)) &&
        m_pCodeView->Seek(m_pCodeView->Key(strCode)))
    {
        m_nRecNo = m_pCodeView->RecNo();
        m_strCode = CodeText(*m_pCodeView, m_strCodeField);
        if (!m_strDescField.IsEmpty())
            m_strDesc = m_pCodeView->GetString(m_strDescField, 1);
    }
    CWnd* pParent = GetParent();
    // Written after a failed search too, which clears the former description.
    if (m_nDescID && pParent)
        if (CWnd* pDesc = pParent->GetDlgItem(m_nDescID))
            pDesc->SetWindowText(m_strDesc);
    // Sent last, so the handler sees the new record, code and description. Typing on from one
    // unknown code to another sends nothing, as both give -1. SendMessage waits for the handler,
    // which under SetCode runs before the text is replaced by the record's code.
    if (m_nRecNo != nBefore && pParent)
        pParent->SendMessage(WM_LOOKUP_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(m_nRecNo));
}

void CLookUpEdit::OnButton(CQorDlg* pDlg)
{
    CDBViewOuter* pListView = m_pNameView ? m_pNameView : m_pCodeView;
    if (!pListView || (!pListView->IsOpen() && !pListView->Use(0, 1)))
        return;
    CWnd* pOwner = pDlg ? static_cast<CWnd*>(pDlg) : GetParent();
    CFindDlg find(m_nFindTemplate ? m_nFindTemplate : IDD_LOOKUP_FIND, pOwner, 1, nullptr);
    find.SetIndex(0, pListView);
    // Description first, then code: the order SetFindHeadings expects for its two headings.
    if (!m_strDescField.IsEmpty())
        find.SetField(m_strDescField);
    find.AddField(m_strCodeField);
    if (!m_strFindHeadings.IsEmpty())
        find.SetHeadings(m_strFindHeadings.c_str());
    // m_nRecNo was read from the code view, so it positions the list only when the list shows that
    // same view.
    if (m_nRecNo > 0 && pListView == m_pCodeView)
        pListView->GoTo(m_nRecNo);
    if (find.DoModal() != IDOK)
        return;
    // Reads the code from the list view's current record and seeks it again through SetCode, which
    // also moves the code view to the chosen record.
    SetCode(CodeText(*pListView, m_strCodeField));
    SetFocus();
    SetSel(0, -1);
}
