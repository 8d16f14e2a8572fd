// The frame's borrower list; see BorrowerFindDlg.h.
#include "borrowers/BorrowerFindDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/DBView.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

// Moves the borrower list to the text typed in a find box. PreFind does the work: it takes the
// text, asks CurrentOrder which order applies, rearranges the text for order 1, builds a key from
// it and seeks that key in the list's view.
CBorrowerFindDlg::CBorrowerFindDlg(UINT nIDTemplate, CWnd* pParent) : CFindDlg(nIDTemplate, pParent, 0, nullptr) {}

CBorrowerFindDlg::~CBorrowerFindDlg() = default;

int CBorrowerFindDlg::CurrentOrder() const
{
    if (auto* pFrame = dynamic_cast<CFileMainDlg*>(GetParent()))
        return pFrame->GetCurrentIndex();
    return GetIndex();
}

int CBorrowerFindDlg::PreFind()
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView || !pView->IsOpen())
        return 1;
    // The find edit: the list's own when its template has one, else the
    // frame's.
    CText strText = GetDlgItem(IDC_FM_FINDEDIT) ? GetDlgItemText(IDC_FM_FINDEDIT) : CText();
    if (!GetDlgItem(IDC_FM_FINDEDIT))
        if (auto* pFrame = dynamic_cast<CQorDlg*>(GetParent()))
            strText = pFrame->GetDlgItemText(IDC_FM_FINDEDIT);
    if (CurrentOrder() == 1)
        strText = CQorControl::m_sParams.Rearrange(strText.c_str());
    CText strKey = pView->Key(strText.c_str());
    // The key is cut to the typed length: three typed letters leave the first three characters of
    // a longer key. Empty text keeps the whole key.
    if (!strText.IsEmpty() && strText.GetLength() < strKey.GetLength())
        strKey = strKey.Left(strText.GetLength());
    if (!pView->SeekSoft(strKey.c_str()))
        pView->GoBottom();
    return 1;
}
