// CCurrencyEdit: an edit for an amount of money, held as a double in the
// currency's major unit with two decimals shown. UI thread.
#pragma once

#include "QORDB32/Controls.h"

class CCurrencyEdit : public CEdit
{
public:
    // The amount the text shows; 0 for an empty text. FALSE when the text is
    // not an amount.
    BOOL GetAmount(double& fAmount) const;
    double GetAmount() const;
    // Shows the amount with two decimals ("12.50").
    void SetAmount(double fAmount);
    BOOL IsValid() const;

    // Formats an amount as the edit shows it.
    static CText Format(double fAmount);
    // Reads an amount; false when the text is not one.
    static bool Parse(const char* pszText, double& fAmount);

protected:
    void OnAttached() override;
};
