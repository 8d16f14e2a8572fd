// CBorrowerSubPage: the base of the sub-pages of the Borrower Details
// frame's Other page (Image, Interests, Holidays, Identification, Advance
// Booking and the audit page). Each shows part of the borrower the frame
// stands on and answers the protocol the Other page passes on: Load (the
// record, and whether to read it again when it is the one shown) and
// SetEditable. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"

class CBorrowerDetailsDlg;
class CDBViewOuter;
class CThumbButton;

// What the Other page asks of each sub-page, whichever dialog class it is
// (the list sub-pages are file-maintenance pages of their own).
class IBorrowerSubPage
{
public:
    virtual void Load(long nRecNo, bool bForce) = 0;
    virtual void SetEditable(bool bEditable) = 0;
    virtual void Refresh() = 0;

protected:
    ~IBorrowerSubPage() = default;
};

class CBorrowerSubPage : public CQorDlg, public IBorrowerSubPage
{
public:
    CBorrowerSubPage(UINT nIDTemplate, CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerSubPage() override;

    // Reads the page's fields of record nRecNo (below 1: none) when it
    // differs from the one shown or bForce is set.
    void Load(long nRecNo, bool bForce) override;
    void SetEditable(bool bEditable) override;
    // Reads the fields of the record last loaded.
    void Refresh() override {}

    long GetLoadedRecNo() const { return m_nRecNo; }

protected:
    void OnOK() override {}
    void OnCancel() override {}
    // The frame's current borrower view.
    CDBViewOuter* FrameView() const;

    CBorrowerDetailsDlg* m_pFrame; // not owned
    long m_nRecNo = 0;
    bool m_bEditable = false;
};


constexpr UINT IDD_BORROWER_IMAGE_PAGE = 15110;
constexpr UINT IDD_INTEREST_PROFILE_PAGE = 15121;
constexpr UINT IDD_INTEREST_PROFILE_FIND = 15122;
constexpr UINT IDD_BORROWER_HOLIDAYS_PAGE = 15125;
constexpr UINT IDD_BORROWER_HOLIDAYS_FIND = 15126;
constexpr UINT IDD_ADD_HOLIDAY = 15127;
constexpr UINT IDD_FINGERPRINT_PAGE = 15129;
constexpr UINT IDD_ADVANCE_BOOKING_PAGE = 15131;
constexpr UINT IDD_BORROWER_AUDIT_PAGE = 15132;
