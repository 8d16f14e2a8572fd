/*
 * Keeps one static definition as the single source for the constructor, the alias texts and the
 * alias positions, each of which passes it to a shared report helper. Opening the component makes
 * the shared order report dialog in mode 2.
 */
#include "1192Component.h"

#include "CancelOrderRptDlg.h"
#include "Kel192Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C1192Component::Definition()
{
    // Built on the first call, so it is ready when the constructor reads it for its base class.
    static const SReportComponent def{
        "1192",
        true,
        0x102,
        {{IDS_1192_MENU0, IDS_1192_SUBMENU0, IDS_1192_ITEM0, 40}, {IDS_1192_MENU1, IDS_1192_SUBMENU1, IDS_1192_ITEM1, 0xFFFFFFFF}},
        2,
    };
    return def;
}

C1192Component::C1192Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C1192Component::~C1192Component() = default;

CText C1192Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C1192Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C1192Component::NewDialog()
{
    return new (std::nothrow) CCancelOrderRptDlg(nullptr, &m_DlgPermission, 2);
}
