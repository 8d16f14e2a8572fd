// CBorrowerSpecialPage: the frame's Special page: two thumbs, "Special 1"
// and "Special 2", over the two pages of the borrower's user-defined fields
// (CUserDefinedDataPage1 and 2); the frame's Load and SetEditable go to the
// page shown, and the frame's SaveSpecialPage writes that page's defined
// fields. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

#include "QORDB32/Text.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"

#include <utility>
#include <vector>

class CUserDefinedDataPage;
class CUserDefinedDataPage1;
class CUserDefinedDataPage2;

class CBorrowerSpecialPage : public CBorrowerDataPage
{
public:
    static constexpr int IDC_THUMB_SPECIAL1 = 1042;
    static constexpr int IDC_THUMB_SPECIAL2 = 1109;

    CBorrowerSpecialPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerSpecialPage() override;

    void Load(long nRecNo, bool bForce) override;
    void SetEditable(bool bEditable) override;
    // Enables both thumbs (the argument is not used: they are never
    // disabled again).
    virtual void EnableThumbs(bool bEnable);
    bool AreThumbsEnabled() const { return m_bThumbsEnabled; }

    // The values of the current data page's defined prompts, by field
    // number (1 to 20), as typed; false when no data page is current.
    virtual bool GetDefinedValues(std::vector<std::pair<int, CText>>& vecValues);

    bool OnThumb(UINT nThumb);
    int GetCurrentThumb() const { return m_nCurrentThumb; }
    CUserDefinedDataPage* GetDataPage(int nThumb) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void DeleteDataPages();

    bool m_bThumbsEnabled = false;
    CThumbButton m_btnSpecial1;
    CThumbButton m_btnSpecial2;
    CThumbTab m_tabPages;
    CUserDefinedDataPage1* m_pPage1 = nullptr;
    CUserDefinedDataPage2* m_pPage2 = nullptr;
    int m_nCurrentThumb = IDC_THUMB_SPECIAL1;
};
