// The report dialogs' lookup combos.
#include "KelDlg/ReportCombos.h"

#include "VUMAX32/LGMD.h"
#include "VUMAX32/LSubhead.h"

CGMDCombo::CGMDCombo()
{
    SetView(new CLGMD, true);
    SetCodeField("GMDCODE");
    SetDescField("DESC");
}

CTopicCombo::CTopicCombo()
{
    SetView(new CTopicName, true);
    SetCodeField("SUBCODE");
    SetDescField("SUBNAME");
}

CText CTopicCombo::GetCode(int nTrim) const
{
    CText strCode = CLookUpCombo::GetCode();
    // No choice stays empty instead of becoming six blanks, so callers can still test for it; a
    // two-character code gets four blanks.
    if (nTrim == 0 && !strCode.IsEmpty())
        strCode.MakePad(6, ' ');
    return strCode;
}
