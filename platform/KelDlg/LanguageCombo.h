// CLanguageCombo: the language tables the library holds (its tables whose
// names begin with "LANG"), each entry shown and coded by the table's name.
// The translation maintenance adds an entry of its own for the master
// table. UI thread.
#pragma once

#include "KelDlg/LookUpCombo.h"

class CLanguageCombo : public CLookUpCombo
{
public:
    // An entry beside the tables (its text is also its code).
    void AddEntryText(const char* pszText);
    // The chosen entry's text; empty without a choice.
    CText GetChosenText() const { return GetDesc(); }
    // The chosen language's table ("LANGFR"); empty without a choice.
    CText GetTableFile() const { return GetCode(); }

protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }
};
