// CBorrowerSpecialPage: the frame's Special page (special
// and user-defined data, with thumbs of its own). Until its fields come it
// answers the page protocol and shows nothing. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

#include "QORDB32/Text.h"

#include <utility>
#include <vector>

class CBorrowerSpecialPage : public CBorrowerDataPage
{
public:
    CBorrowerSpecialPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerSpecialPage() override;

    // The page's own thumbs follow the frame's browse commands.
    virtual void EnableThumbs(bool bEnable);
    bool AreThumbsEnabled() const { return m_bThumbsEnabled; }

    // The values of the current data page's defined prompts, by prompt
    // number (1 to 20), as typed; false when no data page is current.
    virtual bool GetDefinedValues(std::vector<std::pair<int, CText>>& vecValues);

private:
    bool m_bThumbsEnabled = false;
};
