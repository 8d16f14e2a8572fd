// SetFieldLabel: gives a field's label of its own (a static with an id) a
// text "caption\ntip" as the templates give an anonymous one: the label
// shows the caption, and the label and its field show the tip.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

#include <string>

inline void SetFieldLabel(CQorDlg& dlg, int nLabel, int nField, const CText& strLabel)
{
    const std::string str = strLabel.c_str();
    const size_t nBreak = str.find('\n');
    const std::string strCaption = str.substr(0, nBreak);
    const std::string strTip = nBreak == std::string::npos ? std::string() : str.substr(nBreak + 1);
    dlg.SetDlgItemText(nLabel, strCaption.c_str());
    for (int nID : {nLabel, nField})
        if (auto* pControl = GetDlgItemAs<CCtrlWnd>(&dlg, nID))
            pControl->SetToolTip(strTip.c_str());
}
