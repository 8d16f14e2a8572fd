// The lookup combos of the report dialogs; each owns its view, fills itself
// (LookUpCombo.h) and answers the chosen entry's code, description and
// fields, empty when nothing is chosen. UI thread.
#pragma once

#include "KelDlg/LookUpCombo.h"

// General material designations (CLGMD): code GMDCODE, description DESC.
class CGMDCombo : public CLookUpCombo
{
public:
    CGMDCombo();
};

// Topics (CTopicName, in name order): code SUBCODE, description SUBNAME.
class CTopicCombo : public CLookUpCombo
{
public:
    CTopicCombo();
    // The chosen topic's code: nTrim 1 without blanks, 0 at the field's
    // full width (6, the form keys are built from). Empty without a choice.
    CText GetCode(int nTrim = 1) const;
};
