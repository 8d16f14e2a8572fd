// CAvailableReservationsPanel: the reservations waiting for the borrower on
// the desk to collect them (a copy is held: AVAIL), one line each. A passive
// child page of the circulation desk (CCirculateDlg): the desk gives the
// list its available-reservations view, fills it and brings the page to the
// front when the borrower checks find reservations waiting. UI thread only.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/ViewBox.h"

#include <memory>

class CDBViewOuter;

class CAvailableReservationsPanel : public CQorDlg
{
public:
    static constexpr int IDC_LIST = 1078;
    static constexpr int IDC_SCROLL = 1050;

    explicit CAvailableReservationsPanel(CWnd* pParent);
    ~CAvailableReservationsPanel() override;

    // The template of the desk's layout (the larger one with build bit 2).
    static UINT TemplateId();

    // Lists the borrower's records of pView (the desk's view of reservations
    // by borrower, filtered to those waiting for collection) with the list
    // field "BORR_RESERVE_AVAIL"; returns the number of lines. The list reads
    // a view of its own with pView's settings, so the desk's view keeps its
    // keys and position.
    int ShowReservations(CDBViewOuter* pView, const char* pszBorrower);

    CViewBox m_vbReservations;
    CCtrlWnd m_sbScroll; // the list's scroll bar

private:
    std::unique_ptr<CDBViewOuter> m_pView; // what the list shows

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
};
