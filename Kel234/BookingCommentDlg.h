// CBookingCommentDlg: the comment of a booking that has been picked or
// despatched, the one thing staff may still change in it. The caller sets
// the comment, runs the dialog and reads the comment after OK. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CBookingCommentDlg : public CQorDlg
{
public:
    // pszComment: the initial text, or null; nMaxLength: the most
    // characters the comment may have.
    CBookingCommentDlg(CWnd* pParent, CPermission* pPermission, const char* pszComment, int nMaxLength);

    // Stores the comment; returns the previous one.
    CText SetComment(const char* pszComment);
    const CText& GetComment() const { return m_strComment; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;

private:
    CText m_strComment;
    int m_nMaxLength; // characters
    CButton m_btnOK;
    CEdit m_editComment;
};
