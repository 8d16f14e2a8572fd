// CReportCombo: the report format chooser of every report dialog (control
// 1022). It lists the layouts of the dialog's layout prefix that lie in the
// layout folder (".\RZEMAR\"): the files <prefix><two digits>.ZMT, in the
// order of their numbers, each entry the number, a blank and the title the
// layout carries on its first line ("01 Fine statistics"). A selection means
// a layout is chosen; CB_SETCURSEL -1 clears it. Dialogs read the number
// from the entry's first two characters.
// UI thread, except FindLayouts, which any thread may call.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <vector>

class CReportCombo : public CComboBox
{
public:
    // One layout file of a prefix.
    struct SLayout
    {
        CText strNumber;  // the two digits
        CText strFile;    // the file name as the folder spells it
        CText strTitle;   // the first line, blanks at either end taken off
    };

    // The layouts of pszPrefix in the layout folder, by number. pszOnly, when
    // not empty, names the one file to offer (any case); others are left out.
    static std::vector<SLayout> FindLayouts(const char* pszPrefix, const char* pszOnly = "");
    // The path of layout pszNumber of pszPrefix as the code writes it
    // (".\RZEMAR\FSTATR01.ZMT"); empty unless the number is two digits.
    static CText LayoutPath(const char* pszPrefix, const char* pszNumber);

    // Replaces the entries with the layouts of the prefix; nothing is
    // selected afterwards. Returns the number of entries.
    int FillLayouts(const char* pszPrefix, const char* pszOnly = "");
    // The number of entry nIndex (its first two characters), empty when
    // there is no such entry.
    CText GetLayoutNumber(int nIndex) const;
    // The number of the selected layout; empty when none is chosen.
    CText GetSelectedNumber() const;
    // Selects the entry of layout pszNumber as the user does: the parent
    // hears CBN_SELCHANGE. False (selection untouched) when none has it.
    bool ChooseLayout(const char* pszNumber);
};
