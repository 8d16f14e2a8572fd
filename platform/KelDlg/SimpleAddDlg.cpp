// The one-field entry dialog; see SimpleAddDlg.h.
#include "KelDlg/SimpleAddDlg.h"

#include "KelDlg/KelDlgTexts.h"

#include <iterator>

namespace
{

constexpr int IDC_SIMPLEADD_EDIT = 1000;

const DLGITEM s_aItems[] = {
    {.nID = IDC_SIMPLEADD_EDIT, .nKind = DLG_EDIT, .pszText = "Code"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};

// The first edit of template nID; registers the plain template when the
// module has none.
int PrepareTemplate(UINT nID)
{
    // Registering under nID means a later dialog with the same id finds the template and goes
    // through the loop below, which yields the same edit id.
    CDlgTemplate tpl;
    if (!CDlgTemplate::Find(nID, tpl))
    {
        CDlgTemplate::Register(nID, KelDlgText(IDS_FM_ADD), s_aItems, std::size(s_aItems));
        return IDC_SIMPLEADD_EDIT;
    }
    for (std::size_t i = 0; i < tpl.nItems; ++i)
        if (tpl.pItems[i].nKind == DLG_EDIT)
            return tpl.pItems[i].nID;
    // Zero means the template has no edit. InitDialog then skips the text and focus, and OnOK
    // reads an empty entry and refuses it.
    return 0;
}

} // namespace

CSimpleAddDlg::CSimpleAddDlg(UINT nIDTemplate, CWnd* pParent) : CQorDlg(nIDTemplate, pParent, 1, nullptr)
{
    // Done at construction, so a missing template is registered before InitDialog looks for its
    // controls.
    m_nEditID = PrepareTemplate(nIDTemplate);
}

int CSimpleAddDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (m_nEditID)
    {
        SetDlgItemText(m_nEditID, m_strText);
        GotoDlgCtrl(GetDlgItem(m_nEditID));
    }
    return 1;
}

void CSimpleAddDlg::OnOK()
{
    const CText strEntry = m_nEditID ? GetDlgItemText(m_nEditID) : CText();
    // Trimming serves only this test: "  " is refused and the dialog stays open, while " ab " is
    // stored with its spaces.
    if (strEntry.AllTrim().IsEmpty())
    {
        MessageBoxA(KelDlgText(IDS_FM_ENTRY_BLANK), KelDlgText(IDS_FM_ADD), MB_OK | MB_ICONEXCLAMATION);
        if (m_nEditID)
            GotoDlgCtrl(GetDlgItem(m_nEditID));
        return;
    }
    m_strText = strEntry;
    EndDialog(IDOK);
}
