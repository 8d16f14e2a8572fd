// CDeskModeComponent: a menu entry that opens the circulation desk in one
// mode. The host owns it and runs it on the UI thread; it keeps no state
// and only makes the desk dialog. Each mode's component gives its number,
// menu place, alias texts and rights; everything else is here.
#pragma once

#include "KELCPNT/DlgComponent.h"

class CDeskModeComponent : public CDlgComponent
{
public:
    // nFirstText: string id of the menu text; the submenu and item texts
    // follow it. nMode: the desk mode the dialog opens in.
    CDeskModeComponent(const char* pszNumber, CQorDlg* pOwner, int n, unsigned nPosition,
                       unsigned nFirstText, int nMode, bool bSelfCirculation = false);

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;

private:
    unsigned m_nPosition;
    unsigned m_nFirstText;
    int m_nMode;
    bool m_bSelfCirculation;
};
