// The lookup combo base; see LookUpCombo.h.
#include "KelDlg/LookUpCombo.h"

#include "QORDB32/DBView.h"

// Constructor and destructor are defined here because m_pOwnedView deletes a CDBViewOuter, a type
// the header only declares.
CLookUpCombo::CLookUpCombo() = default;

CLookUpCombo::~CLookUpCombo() = default;

void CLookUpCombo::SetView(CDBViewOuter* pView, bool bOwn)
{
    m_pView = pView;
    // An owned view is deleted when a different one replaces it; setting the same view again with
    // bOwn false leaves it owned.
    if (bOwn)
        m_pOwnedView.reset(pView);
    else if (m_pOwnedView.get() != pView)
        m_pOwnedView.reset();
}

void CLookUpCombo::SetCodeField(const char* pszField)
{
    m_strCodeField = pszField ? pszField : "";
}

void CLookUpCombo::SetDescField(const char* pszField)
{
    m_strDescField = pszField ? pszField : "";
}

bool CLookUpCombo::OpenView()
{
    if (!m_pView)
        return false;
    return m_pView->IsOpen() || m_pView->Use(0, 1);
}

void CLookUpCombo::AddEntry(SEntry entry)
{
    // Text and entry are appended together: GetSelectedEntry uses the combo's selection as an
    // index into m_vecEntries, so both must keep the same order.
    AddString(FormatEntry(entry));
    m_vecEntries.push_back(std::move(entry));
}

void CLookUpCombo::AddFixedEntry(const char* pszCode, const char* pszDesc)
{
    AddEntry({CText(pszCode).AllTrim(), CText(pszDesc), -1});
}

CText CLookUpCombo::FormatEntry(const SEntry& entry) const
{
    if (entry.strCode.IsEmpty())
        return entry.strDesc;
    if (entry.strDesc.IsEmpty())
        return entry.strCode;
    // Code "FR" with description "French" shows as "FR  French".
    return entry.strCode + "  " + entry.strDesc;
}

int CLookUpCombo::Fill()
{
    ResetContent();
    m_vecEntries.clear();
    m_nSelected = -1;
    if (m_bBlankEntry)
        AddEntry({CText(), m_strBlankText, -1});
    // A view that cannot be opened falls back to FillFixed, as if none were set.
    if (m_pView && OpenView())
    {
        // Reading the entries moves the view, which its owner may be using too, so its record is
        // put back afterwards.
        const long nWas = m_pView->RecNo();
        for (int bOn = m_pView->GoTop(); bOn; bOn = m_pView->Skip(1))
        {
            SEntry entry{m_pView->GetString(m_strCodeField, 1),
                         m_strDescField.IsEmpty() ? CText() : m_pView->GetString(m_strDescField, 1), m_pView->RecNo()};
            AddEntry(std::move(entry));
        }
        if (nWas > 0)
            m_pView->GoTo(nWas);
    }
    else
        FillFixed();
    SetCurSel(-1);
    return static_cast<int>(m_vecEntries.size());
}

int CLookUpCombo::Refill()
{
    // Taken before Fill clears the selection. Without this flag, an unselected combo would look up
    // GetNoCode's answer, and an empty one would select the blank entry.
    const bool bHadSelection = GetSelectedEntry() >= 0;
    const CText strCode = GetCode();
    const int nCount = Fill();
    if (bHadSelection)
        SelectCode(strCode);
    return nCount;
}

int CLookUpCombo::GetSelectedEntry() const
{
    // With a widget its own selection counts, since a user's choice is not written to m_nSelected.
    const int nSel = GetNative() ? GetCurSel() : m_nSelected;
    return nSel >= 0 && nSel < static_cast<int>(m_vecEntries.size()) ? nSel : -1;
}

bool CLookUpCombo::SelectCode(const char* pszCode)
{
    const CText strCode = CText(pszCode).AllTrim();
    // The first of several equal codes wins; an empty code finds the blank entry if there is one.
    for (std::size_t i = 0; i < m_vecEntries.size(); ++i)
        if (m_vecEntries[i].strCode == strCode)
        {
            m_nSelected = static_cast<int>(i);
            SetCurSel(m_nSelected);
            return true;
        }
    ClearSelection();
    return false;
}

bool CLookUpCombo::SelectText(const char* pszText)
{
    // Compares the text as FormatEntry builds it, untrimmed, so a derived combo's own format is
    // what must match.
    for (std::size_t i = 0; i < m_vecEntries.size(); ++i)
        if (FormatEntry(m_vecEntries[i]) == (pszText ? pszText : ""))
        {
            m_nSelected = static_cast<int>(i);
            SetCurSel(m_nSelected);
            return true;
        }
    ClearSelection();
    return false;
}

void CLookUpCombo::ClearSelection()
{
    m_nSelected = -1;
    SetCurSel(-1);
}

CText CLookUpCombo::GetCode() const
{
    const int nSel = GetSelectedEntry();
    return nSel < 0 ? GetNoCode() : m_vecEntries[nSel].strCode;
}

CText CLookUpCombo::GetDesc() const
{
    const int nSel = GetSelectedEntry();
    return nSel < 0 ? CText() : m_vecEntries[nSel].strDesc;
}

CText CLookUpCombo::GetEntryCode(int nEntry) const
{
    return nEntry >= 0 && nEntry < static_cast<int>(m_vecEntries.size()) ? m_vecEntries[nEntry].strCode : CText();
}

long CLookUpCombo::GetSelectedRecNo() const
{
    const int nSel = GetSelectedEntry();
    return nSel < 0 ? -1 : m_vecEntries[nSel].nRecNo;
}

CText CLookUpCombo::GetField(const char* pszField)
{
    const long nRecNo = GetSelectedRecNo();
    // Blank and fixed entries carry record number -1 and so give an empty text.
    if (nRecNo <= 0 || !m_pView || !OpenView())
        return {};
    const long nWas = m_pView->RecNo();
    CText strValue;
    // The value is read before the view moves back; it stays empty when the record can no longer
    // be reached.
    if (m_pView->GoTo(nRecNo))
        strValue = m_pView->GetString(pszField, 1);
    if (nWas > 0)
        m_pView->GoTo(nWas);
    return strValue;
}
