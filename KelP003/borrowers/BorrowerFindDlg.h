// CBorrowerFindDlg: the borrower list of the Borrower Details frame (index 0
// by name, 1 by barcode). Before it seeks a typed text it rearranges a
// barcode typed in barcode order, and a text after the last key lands on
// the last borrower. UI thread.
#pragma once

#include "KelDlg/FindDlg.h"

class CBorrowerFindDlg : public CFindDlg
{
public:
    CBorrowerFindDlg(UINT nIDTemplate, CWnd* pParent);
    ~CBorrowerFindDlg() override;

    int PreFind() override;

private:
    // The order the list shows: the frame's when it is one.
    int CurrentOrder() const;
};
