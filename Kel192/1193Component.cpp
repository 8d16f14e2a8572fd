/*
 * Feeds one static definition to the shared report helpers, so the component's number, alias texts
 * and alias positions come from the same place. Its dialog class also serves the cancelled orders;
 * mode 1 selects the statistics.
 */
#include "1193Component.h"

#include "CancelOrderRptDlg.h"
#include "Kel192Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C1193Component::Definition()
{
    static const SReportComponent def{
        "1193",
        true,
        0x1133,
        {{IDS_1193_MENU0, IDS_1193_SUBMENU0, IDS_1193_ITEM0, 45}, {IDS_1193_MENU1, IDS_1193_SUBMENU1, IDS_1193_ITEM1, 45}},
        2,
    };
    return def;
}

C1193Component::C1193Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C1193Component::~C1193Component() = default;

CText C1193Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C1193Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C1193Component::NewDialog()
{
    // A failed allocation gives null here instead of an exception, so the result can be null.
    return new (std::nothrow) CCancelOrderRptDlg(nullptr, &m_DlgPermission, 1);
}
