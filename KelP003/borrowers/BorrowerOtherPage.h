// CBorrowerOtherPage: the frame's Other page: a row of six thumbs over a
// thumb tab of sub-pages (Image, Interests, Holidays, Identification,
// Advance Booking and the audit page "Other"), to whichever of them is
// current it passes the frame's Load and SetEditable. Two of them,
// Interests and Holidays, are lists with their own add, edit and delete:
// while one of them is current the frame's toolbar works on it, and the
// thumbs set the toolbar for the sub-page chosen. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"

class CAdvanceBookingPage;
class CBorrowerAuditPage;
class CBorrowerHolidaysPage;
class CBorrowerImagePage;
class CBorrowerSubPage;
class CFileMainDlg;
class IBorrowerSubPage;
class CFingerprintPage;
class CInterestProfilePage;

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
        SubPageImage,
        SubPageIdentification,
        SubPageAdvanceBooking,
        SubPageAudit,
    };

    // Controls of the sub-pages whose fields the frame saves.
    static constexpr int IDC_IMAGE_FILE = 1048;
    static constexpr int IDC_AB_MODE1 = 1101;
    static constexpr int IDC_AB_MODE2 = 1102;
    static constexpr int IDC_AB_MODE3 = 1103;
    static constexpr int IDC_AB_MOD1RETURN = 1104;
    static constexpr int IDC_AB_MOD3DELIV = 1105;
    static constexpr int IDC_AB_MOD3RETURN = 1106;
    static constexpr int IDC_AB_MOD1DELIV = 1115;
    static constexpr int IDC_AB_MOD2DELIV = 1116;
    static constexpr int IDC_AB_MOD2RETURN = 1117;
    static constexpr int IDC_AB_CYCLE = 1118;
    static constexpr int IDC_AB_ROUTE = 1119;
    static constexpr int IDC_AB_DROPSEQ = 1120;

    // The window of a sub-page (null when there is none).
    virtual CWnd* GetSubPageWnd(int nSubPage) const;
    // Reads the current sub-page again from the record.
    virtual void RefreshSubPage();
    // The check before the save of the list sub-pages (Interests,
    // Holidays); true when there is nothing to check.
    virtual int ValidSubPage();

    // The sub-page shown and, for Interests and Holidays, its file state
    // (1 empty, 2 browsing, 3 editing).
    virtual int GetCurrentSubPage() const;
    virtual int GetSubPageState(int nSubPage) const;
    // The toolbar's Add, Edit/Save and Delete, run on the current sub-page.
    virtual void OnSubPageAdd();
    virtual void OnSubPageEditSave();
    virtual void OnSubPageDelete();
    // Sets the frame's toolbar for the list sub-page shown (none: nothing).
    virtual void ApplySubPageCommands();
    // The frame's Add, Edit/Save, Delete and default button, its browsing
    // and find list, and the thumbs, for a list sub-page in nState.
    virtual void SetListToolbar(int nState);

    virtual void EnableThumbs(bool bEnable);
    bool AreThumbsEnabled() const { return m_bThumbsEnabled; }

    // True when the current sub-page is one with its own list commands.
    bool IsListSubPage() const
    {
        const int n = GetCurrentSubPage();
        return n == SubPageInterests || n == SubPageHolidays;
    }

    // The thumbs, each the tab value of its sub-page.
    static constexpr int IDC_THUMB_IMAGE = 1159;
    static constexpr int IDC_THUMB_INTERESTS = 1025;
    static constexpr int IDC_THUMB_HOLIDAYS = 1181;
    static constexpr int IDC_THUMB_IDENTIFICATION = 1182;
    static constexpr int IDC_THUMB_ADVANCE_BOOKING = 1221;
    static constexpr int IDC_THUMB_AUDIT = 1225;

    void Load(long nRecNo, bool bForce) override;
    void SetEditable(bool bEditable) override;
    // Shows the sub-page of a thumb, the frame's toolbar set for it.
    bool OnThumb(UINT nThumb);
    int GetCurrentThumb() const { return m_nCurrentThumb; }
    // The sub-page of a thumb; the list sub-pages (Holidays) have their own
    // accessors.
    CBorrowerSubPage* GetSubPage(int nThumb) const;
    CBorrowerHolidaysPage* GetHolidaysPage() const { return m_pHolidaysPage; }
    CInterestProfilePage* GetInterestsPage() const { return m_pInterestsPage; }
    CBorrowerImagePage* GetImagePage() const { return m_pImagePage; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void DeleteSubPages();
    // What the Other page passes on to the sub-page of a thumb.
    IBorrowerSubPage* Protocol(int nThumb) const;
    // The list sub-page shown, or null.
    CFileMainDlg* CurrentListSubPage() const;

    bool m_bThumbsEnabled = false;
    CThumbButton m_aThumbs[6];
    CThumbTab m_tabSubPages;
    int m_nCurrentThumb = IDC_THUMB_IMAGE;
    CBorrowerAuditPage* m_pAuditPage = nullptr;
    CAdvanceBookingPage* m_pAdvanceBookingPage = nullptr;
    CFingerprintPage* m_pFingerprintPage = nullptr;
    CBorrowerHolidaysPage* m_pHolidaysPage = nullptr;
    CInterestProfilePage* m_pInterestsPage = nullptr;
    CBorrowerImagePage* m_pImagePage = nullptr;
};
