// CCollectionTitleAdd: the small dialog (template 131) in which the user
// names a collection of the loan activity worksheet. At most six characters;
// an empty title is accepted. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CCollectionTitleAdd : public CQorDlg
{
public:
    explicit CCollectionTitleAdd(CWnd* pParent = nullptr);

    // Sets the title; answers the previous one.
    CText SetTitle(const CText& strTitle);
    CText GetTitle() const { return m_strTitle; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;

private:
    CText m_strTitle;
    CEdit m_cTitle;
};
