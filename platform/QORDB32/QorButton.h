// CQorButton: the typed icon button of the dialogs. Its type is the right the
// button needs (CPermission bits: 1 view, 2 print, 4 modify, 8 add, 16
// delete); its own enable operation, Enable, keeps it disabled while the
// dialog's user lacks that right. Its tip may hold two parts "first:second",
// of which ChangeTip picks one, and a key hint that SetTip appends.
// UI thread.
#pragma once

#include "QORDB32/Controls.h"

class CPermission;

class CQorButton : public CButton
{
public:
    // nType: a rights bit (1, 2, 4, 8, 16); 0 needs no right.
    void SetType(int nType);
    int GetType() const { return m_nType; }
    // The rights the type is checked against; by default the dialog's.
    void SetPermission(CPermission* pPermission) { m_pPermission = pPermission; }
    CPermission* GetPermission() const;
    // Enables the button when bEnable and the right of its type is granted;
    // returns whether it is enabled now.
    BOOL Enable(BOOL bEnable = TRUE);

    // Shows the host icon of that name ("IDI_BAR_ADD").
    void SetIconName(const char* pszName);
    // Picks part nPart (0 first, 1 second) of a two-part tip "first:second".
    void ChangeTip(int nPart);
    // Appends a key hint (" (Ctrl+S)") to the tip; bReplace false keeps a
    // hint already there.
    void SetTip(const char* pszHint, BOOL bReplace = TRUE);
    // The tip as the template or SetToolTip gave it, both parts.
    CText GetFullTip() const { return m_strFullTip; }

protected:
    void OnAttached() override;
    void UpdateTip();

    int m_nType = 0;
    CPermission* m_pPermission = nullptr; // not owned
    CText m_strFullTip;  // "first:second" or a single tip
    int m_nTipPart = 0;
    CText m_strHint;
};
