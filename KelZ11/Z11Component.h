// CZ11Component: the translation maintenance, menu System | Parameters |
// Translate. Opens CTranslateDlg; the host owns the component and runs it
// on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class CZ11Component : public CDlgComponent
{
public:
    explicit CZ11Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~CZ11Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
