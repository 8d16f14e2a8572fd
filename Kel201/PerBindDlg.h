// CPerBindDlg: binds received issues of a periodical into a binder. The
// operator picks the resource whose copies are listed, selects or scans the
// issues to bind, chooses the binder's resource, barcode and description,
// and saves: a new copy marked as a binder, owning each bound issue through
// one group record (OWNING the binder's stored barcode, OWNED the issue's),
// all in one transaction under the copy table's logical lock. The dialog
// stays open for the next binder. Modal, opened by the details dialog's
// Bind button; UI thread.
#pragma once

#include "BindableCopyView.h"

#include "KelDlg/FindDlg.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/ViewBox.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGroupl.h"

#include <memory>

class CPerBindDlg : public CQorDlg
{
public:
    // pszBrlk: the periodical's resource; pszLocation: its LOCATION (given
    // to the binder under build flag 0x200).
    CPerBindDlg(CWnd* pParent, CPermission* pPermission, const char* pszBrlk, const char* pszLocation);
    ~CPerBindDlg() override;

    // The scan of an issue barcode (1109).
    void OnScan();
    void OnAddIssues();
    void OnRemoveIssues();
    // Save: the binder.
    void OnOK() override;
    void UpdateButtons();

    CBindableCopyView& GetBindableView() { return m_bindable; }

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    LRESULT OnResourceChosen(WPARAM wParam, LPARAM lParam);
    void RefreshIssues();
    bool IsListed(long nRecNo) const;
    void Refuse(UINT nText);

    CText m_sPeriodicalBrlk;
    CText m_sLocation;
    CFindDlg* m_pResources = nullptr;   // a child page; owned
    CResTitle m_resTitle;
    CResBRLK m_resBRLK;
    CResTitle m_binderTitle;
    CResBRLK m_binderBRLK;
    CLOverFlw m_overflow;
    CGrOwned m_owned;
    CGrOwning m_owning;
    CBindableCopyView m_bindable;
    CCopyBRLK m_copyBRLK;
    CCopyBarcode m_copyBarcode;
    CText m_sLastBinder;

    CViewBox m_lbIssues;
    CListBox m_lbToBind;
    CLookUpEdit m_edResource;
};
