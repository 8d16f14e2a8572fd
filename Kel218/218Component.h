// C218Component: the menu component of the loan activity worksheet. The host
// places it by its two aliases and runs it on the UI thread; its only work
// is to open the worksheet dialog (LoanWorksheetDlg.h). The class is
// exported whole.
#pragma once

#include "KELCPNT/DlgComponent.h"

#include <cstddef>
#include <new>

struct SReportComponent;

class __attribute__((visibility("default"))) C218Component : public CDlgComponent
{
public:
    explicit C218Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C218Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

    // Components of this module live in the C heap.
    static void* operator new(std::size_t nSize);
    static void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;

protected:
    CQorDlg* NewDialog() override;
};
