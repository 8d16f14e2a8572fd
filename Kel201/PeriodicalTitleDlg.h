// CPeriodicalTitleDlg: asks for the title of a new periodical. Its OK takes
// the edit's text as the dialog's text (GetText); a blank title is refused.
#pragma once

#include "KelDlg/SimpleAddDlg.h"

class CPeriodicalTitleDlg : public CSimpleAddDlg
{
public:
    explicit CPeriodicalTitleDlg(CWnd* pParent);
};
