// CSpinButtonCtrl: the up-down control of a dialog (template kind DLG_SPIN).
// It holds a number within a range and shows it in its buddy, an edit of the
// same dialog: setting the position writes the number into the buddy, and
// the position follows what the user types there (read back, cut to the
// range, whenever it is asked for). The arrows step the position by one and
// stop at the ends of the range. Without a buddy it keeps the number itself.
// UI thread, like every control.
#pragma once

#include "QORDB32/Controls.h"

class CSpinButtonCtrl : public CCtrlWnd
{
public:
    // The edit that shows the number; null for none. The spin does not own it.
    void SetBuddy(CWnd* pBuddy);
    CWnd* GetBuddy() const { return m_pBuddy; }

    // The range, lower to upper; the position is cut into it.
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Sets the position (cut to the range) and writes it into the buddy;
    // answers the position before.
    int SetPos(int nPos);
    // The position: the buddy's number cut to the range (the lower end for
    // a buddy that holds no number), or the kept one without a buddy.
    int GetPos() const;

    // One step up (nDelta 1) or down (-1), as a click on an arrow.
    void Step(int nDelta);

    void OnNativeEvent(int nEvent) override;

private:
    int Clamp(int nPos) const;

    CWnd* m_pBuddy = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
