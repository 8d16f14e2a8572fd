// C073Component: the menu entry Circulation | Utilities | Fingerprint, which
// opens the fingerprint enrolment dialog (FingerprintEnrolDlg.h). It is
// offered only while the library's fingerprint monitor ("1020", or "1025"
// under FP2) reports a reader: the platform's fingerprint reader device
// (outside/FingerprintReader.h), which throws CQorException when the monitor
// component or its interface cannot be had. Being a device and not code of
// the module, the menu asks it without loading the module. The host owns it
// and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C073Component : public CDlgComponent
{
public:
    explicit C073Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C073Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
