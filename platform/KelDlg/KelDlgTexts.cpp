// Reads the platform's own string table; see KelDlgTexts.h for why modules
// come here instead of calling CText(id, true) themselves.
#include "KelDlg/KelDlgTexts.h"

CText KelDlgText(UINT nID)
{
    return CText(nID, true);
}
