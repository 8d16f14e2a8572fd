// Telling the operator that the library's settings were not saved
// (CSystemParameters::SaveL2Appl answered false): what was not kept and
// why, a full disk in plain words. UI thread.
#pragma once

struct SSaveFailure;
class CQorDlg;

// A box owned by owner: the text nText ("...: %s") with the engine's
// reason, or with "the library's disk is full" under the caption "Disk
// full" when it was; nCaption otherwise.
void ShowSettingsNotSaved(CQorDlg& owner, const SSaveFailure& failure, unsigned nText, unsigned nCaption);
