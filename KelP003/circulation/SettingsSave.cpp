// Telling the operator that the settings were not saved; see SettingsSave.h.
#include "circulation/SettingsSave.h"

#include "CircTexts.h"

#include "QORDB32/SystemParameters.h"
#include "QORDB32/Text.h"
#include "QORDB32/QorDlg.h"

// The text nText needs one %s, which takes either the full disk text or the engine's reason; a
// full disk also replaces the caller's caption.
void ShowSettingsNotSaved(CQorDlg& owner, const SSaveFailure& failure, unsigned nText, unsigned nCaption)
{
    CText strText;
    strText.Format(CText(nText, true).c_str(),
                   failure.bDiskFull ? CText(IDS_DISK_IS_FULL, true).c_str() : failure.strReason.c_str());
    (void)owner.MessageBox(strText.c_str(), CText(failure.bDiskFull ? IDS_DISK_FULL : nCaption, true).c_str(),
                           MB_ICONEXCLAMATION);
}
