// CDispatchPanel: the dispatch mode's page of the circulation desk: the
// advance bookings dispatched to the borrower at this visit, one TAB-separated
// line each (barcode, return date, call number, title). A passive child of
// CCirculateDlg, which adds a line as it records each dispatch, empties the
// list when the borrower changes and keeps m_sBorrower; the disk export reads
// the lines. UI thread only.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

class CDate;
class CPermission;
class CThumbButton;

class CDispatchPanel : public CQorDlg
{
public:
    CDispatchPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CDispatchPanel() override;

    // The template of the desk's layout (the larger one with build bit 2).
    static UINT TemplateId();

    // Appends "barcode TAB return date (Export -2) TAB call number TAB title"
    // at the end of the list. A null date gives an empty date field.
    virtual void AddLine(const char* pszBarcode, CDate* pReturn, const char* pszCallNo, const char* pszTitle);

    CListBox m_lbDispatched;   // 1013; one line per dispatched item
    CText m_sBorrower;         // barcode the dispatch is for; ten blanks for none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
};
