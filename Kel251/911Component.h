// C911Component: the menu component of the subject catalogue export: the
// subject catalogue's dialog with the export's layouts and caption.
#pragma once

#include "251Component.h"

class C911Component : public C251Component
{
public:
    explicit C911Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C911Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
