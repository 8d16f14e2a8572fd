// CComponentCombo: a list of the components listed under an interface
// alias ("IBorrowerLoadSource"), each shown by its caption under the alias
// (its number when it gives none); answers the chosen component's number.
// Filling makes each registered component once to ask it, and deletes it.
// UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <vector>

class CComponentCombo : public CComboBox
{
public:
    // Replaces the entries with the components under pszAlias; answers how
    // many there are. Nothing is chosen after.
    int Fill(const char* pszAlias);
    // The chosen entry's component number; empty without a choice.
    CText GetNumber() const;
    // Chooses the entry of a component number; false when none has it.
    bool SelectNumber(const char* pszNumber);

private:
    std::vector<CText> m_vecNumbers; // item data: index into this
};
