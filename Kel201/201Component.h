// C201Component: the periodicals module's one menu component. The host
// places it by its alias ("Periodicals" under "Periodicals") and runs it on
// the UI thread; its only work is to open the periodical details dialog
// (PeriodicalDetailsDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

#include <array>

class C201Component : public CDlgComponent
{
public:
    explicit C201Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C201Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The rights the component asks for, in the order it adds them.
    static constexpr std::array<unsigned, 4> kPermissionBits = {2, 4, 16, 8};

protected:
    CQorDlg* NewDialog() override;
};
