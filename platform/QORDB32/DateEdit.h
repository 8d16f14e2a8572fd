// CDateEdit: an edit that holds a date in the display format of CDate. It
// limits its text to the format's length, accepts only digits and the
// separator while typing (its own EN_UPDATE handling, which dialogs call
// first from their EN_UPDATE entry), and converts its text to and from CDate.
// UI thread.
#pragma once

#include "QORDB32/Controls.h"

class CDate;

class CDateEdit : public CEdit
{
public:
    using CCtrlWnd::GetWindowText;
    using CCtrlWnd::SetWindowText;
    // The date the text shows; an empty text gives an empty date. FALSE when
    // the text is not a valid date (the date is then left empty).
    BOOL GetWindowText(CDate& date) const;
    // Shows the date in the display format; an empty date shows nothing.
    void SetWindowText(const CDate& date);
    // TRUE when the text is empty or a valid date.
    BOOL IsValid() const;
    // The edit's own handling of EN_UPDATE: drops characters that cannot be
    // part of a date. Returns TRUE when it changed the text.
    BOOL OnUpdate();

    // Characters of the display format (the text limit).
    static int GetDisplayLength();

protected:
    void OnAttached() override;
};
