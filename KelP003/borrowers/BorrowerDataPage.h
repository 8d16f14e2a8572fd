// CBorrowerDataPage: the base of the Borrower Details frame's pages. Each
// page shows part of the borrower the frame stands on and answers the page
// protocol the frame calls: Load (the record, and whether to read it again
// even when it is the one shown) and SetEditable. Commands of a page that
// the page itself does not answer go to the frame, whose message map holds
// the handlers of the page buttons it owns (the barcode and type Change
// buttons of the Borrower page). UI thread.
#pragma once

#include "QORDB32/QorDlg.h"

class CBorrowerDetailsDlg;
class CThumbButton;

class CBorrowerDataPage : public CQorDlg
{
public:
    CBorrowerDataPage(UINT nIDTemplate, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerDataPage() override;

    // Shows record nRecNo of the frame's current view (-1: none). A page
    // reads its fields only when the record differs from the one shown or
    // bForce is set.
    virtual void Load(long nRecNo, bool bForce);
    // Fields editable (the frame edits) or read-only.
    virtual void SetEditable(bool bEditable);
    // The Borrower page's new PIN waiting for the save: true and the PIN
    // handed over (the page forgets it) when one is pending.
    virtual bool TakePendingPin(CText& strPin);

    long GetLoadedRecNo() const { return m_nLoadedRecNo; }
    bool IsEditable() const { return m_bEditable; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A page never closes on Enter or Escape; the frame does.
    void OnOK() override {}
    void OnCancel() override {}
    // Reads the page's fields from the frame's current record; the base
    // shows nothing.
    virtual void ReadRecord(long nRecNo);

    CBorrowerDetailsDlg* m_pFrame; // not owned
    long m_nLoadedRecNo = 0;       // 0: nothing loaded yet
    bool m_bEditable = false;
};

// Template ids of the pages.
constexpr UINT IDD_BORROWER_PAGE = 15103;
constexpr UINT IDD_BORROWER_ADDRESS_PAGE = 15102;
constexpr UINT IDD_BORROWER_LIMITS_PAGE = 15111;
constexpr UINT IDD_BORROWER_OTHER_PAGE = 15120;
constexpr UINT IDD_BORROWER_SPECIAL_PAGE = 15116;
constexpr UINT IDD_BORROWER_CONTRACT_PAGE = 15105;
