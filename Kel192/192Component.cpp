/*
 * Ties a menu component to the late orders dialog. One static definition supplies the constructor
 * and both alias methods through the shared report helpers, so a change to it reaches all three.
 */
#include "192Component.h"

#include "LateOrderRptDlg.h"
#include "Kel192Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C192Component::Definition()
{
    static const SReportComponent def{
        "192",
        true,
        0x102,
        {{IDS_192_MENU0, IDS_192_SUBMENU0, IDS_192_ITEM0, 20}, {IDS_192_MENU1, IDS_192_SUBMENU1, IDS_192_ITEM1, 0xFFFFFFFF}},
        2,
    };
    return def;
}

C192Component::C192Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C192Component::~C192Component() = default;

CText C192Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C192Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C192Component::NewDialog()
{
    // This dialog takes no mode, as it serves this component alone; a failed allocation gives
    // null.
    return new (std::nothrow) CLateOrderRptDlg(nullptr, &m_DlgPermission);
}
