// The booking comment dialog; see BookingCommentDlg.h.
#include "BookingCommentDlg.h"

#include "Kel234Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"

namespace
{

const DLGITEM s_aItems[] = {
    {.nID = IDC_234_COMMENT, .nKind = DLG_EDIT, .pszText = "Comment", .pszTip = "The new comment for the booking",
     .dwStyle = ES_AUTOHSCROLL, .cx = 220},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept the comment", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel"},
    {.nID = IDC_234_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg(IDD_234_COMMENT, "Comment: Bookings: Borrower selection: Advance booking: Library services: Kel",
                            s_aItems);

} // namespace

// A null comment is stored as empty text, here and in SetComment, so the stored text can be passed
// on without a null test.
CBookingCommentDlg::CBookingCommentDlg(CWnd* pParent, CPermission* pPermission, const char* pszComment,
                                       int nMaxLength)
    : CQorDlg(IDD_234_COMMENT, pParent, 1, pPermission), m_strComment(pszComment ? pszComment : ""),
      m_nMaxLength(nMaxLength)
{
}

// Changes the stored text and not the edit box: PostInitDialog copies it there once, so a call
// made later does not show in an open dialog.
CText CBookingCommentDlg::SetComment(const char* pszComment)
{
    CText strOld = m_strComment;
    m_strComment = pszComment ? pszComment : "";
    return strOld;
}

void CBookingCommentDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_234_COMMENT, m_editComment);
}

int CBookingCommentDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_btnOK.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_OK")));
    // EM_LIMITTEXT bounds what the user can enter, not text set by the program, so the initial
    // comment from PostInitDialog is not shortened by it.
    m_editComment.SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxLength), 0);
    return 1;
}

void CBookingCommentDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    m_editComment.SetWindowText(m_strComment.c_str());
}

// The text is copied while the edit control still exists, then the dialog ends. This is the one
// place where typed text reaches m_strComment, so before OK GetComment still gives the text the
// caller supplied.
void CBookingCommentDlg::OnOK()
{
    m_strComment = m_editComment.GetWindowTextString();
    EndDialog(IDOK);
}
