/*
 * Supplies the menu entry that opens the loan worksheet dialog. One static definition holds the
 * number and the menu places; the constructor and both alias methods read it, so registration and
 * answers cannot disagree. Allocation is by malloc, so each form of new has to keep its delete
 * that calls free.
 */
#include "218Component.h"

#include "Kel218Ids.h"
#include "LoanWorksheetDlg.h"
#include "ReportModule.h"

#include <cstdlib>

const SReportComponent& C218Component::Definition()
{
    static const SReportComponent def{
        "218",
        false,
        0,
        {{IDS_218_MENU0, IDS_218_SUBMENU0, IDS_218_ITEM0, 45}, {IDS_218_MENU1, IDS_218_SUBMENU1, IDS_218_ITEM1, 45}},
        2,
    };
    return def;
}

C218Component::C218Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C218Component::~C218Component() = default;

CText C218Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C218Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C218Component::NewDialog()
{
    // Answers null when there is no memory for the dialog.
    return new (std::nothrow) CLoanWorksheetDlg(nullptr, &m_DlgPermission);
}

void* C218Component::operator new(std::size_t nSize)
{
    if (void* p = std::malloc(nSize))
        return p;
    throw std::bad_alloc();
}

void* C218Component::operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    return std::malloc(nSize);
}

void C218Component::operator delete(void* p) noexcept
{
    std::free(p);
}

void C218Component::operator delete(void* p, const std::nothrow_t&) noexcept
{
    // The language calls this form when a constructor throws after the nothrow new.
    std::free(p);
}
