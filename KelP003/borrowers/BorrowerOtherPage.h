// CBorrowerOtherPage: the frame's Other page, which holds
// sub-pages of its own (picture, audit, interests, holidays, fingerprints).
// Two of them, Interests and Holidays, are lists with their own add, edit
// and delete: while one of them is current the frame's toolbar works on it.
// Until the sub-pages come, none is current and both report state 1. UI
// thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

class CBorrowerOtherPage : public CBorrowerDataPage
{
public:
    CBorrowerOtherPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerOtherPage() override;

    enum ESubPage : int
    {
        SubPageNone = 0,
        SubPageInterests,
        SubPageHolidays,
    };

    // The sub-page shown and, for Interests and Holidays, its file state
    // (1 empty, 2 browsing, 3 editing).
    virtual int GetCurrentSubPage() const { return SubPageNone; }
    virtual int GetSubPageState(int nSubPage) const;
    // The toolbar's Add, Edit/Save and Delete, run on the current sub-page.
    virtual void OnSubPageAdd() {}
    virtual void OnSubPageEditSave() {}
    virtual void OnSubPageDelete() {}

    virtual void EnableThumbs(bool bEnable);
    bool AreThumbsEnabled() const { return m_bThumbsEnabled; }

    // True when the current sub-page is one with its own list commands.
    bool IsListSubPage() const
    {
        const int n = GetCurrentSubPage();
        return n == SubPageInterests || n == SubPageHolidays;
    }

private:
    bool m_bThumbsEnabled = false;
};
