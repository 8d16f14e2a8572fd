// C912Component: the menu component of the series catalogue export: the
// series catalogue's dialog with the export's layouts and caption.
#pragma once

#include "254Component.h"

class C912Component : public C254Component
{
public:
    explicit C912Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C912Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
