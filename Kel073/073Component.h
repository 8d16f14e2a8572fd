// C073Component: the menu entry Circulation | Utilities | Fingerprint, which
// opens the fingerprint enrolment dialog (FingerprintEnrolDlg.h). It is
// offered only while the fingerprint monitor reports a reader. The host owns
// it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C073Component : public CDlgComponent
{
public:
    explicit C073Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C073Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;
    // Whether the monitor ("1020", or "1025" under FP2) has a reader; the
    // monitor asked is deleted before the answer. Throws CQorException when
    // the monitor component or its interface cannot be had.
    bool IsRunnable() override;

protected:
    CQorDlg* NewDialog() override;
};
