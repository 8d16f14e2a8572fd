// CBorrowerSpecialPage: the frame's Special page (special
// and user-defined data, with thumbs of its own). Until its fields come it
// answers the page protocol and shows nothing. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

class CBorrowerSpecialPage : public CBorrowerDataPage
{
public:
    CBorrowerSpecialPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerSpecialPage() override;

    // The page's own thumbs follow the frame's browse commands.
    virtual void EnableThumbs(bool bEnable);
    bool AreThumbsEnabled() const { return m_bThumbsEnabled; }

private:
    bool m_bThumbsEnabled = false;
};
