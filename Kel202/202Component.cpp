/*
 * Places the report in the host's menus and opens its dialog. One static definition feeds the
 * constructor and both alias lookups, so number, menu texts and positions cannot drift apart.
 */
#include "202Component.h"

#include "SubsDueRptDlg.h"
#include "Kel202Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C202Component::Definition()
{
    // The 2 counts the alias rows; 0xFFFFFFFF in the second is the value of
    // CDlgComponent::NoPosition.
    static const SReportComponent def{
        "202",
        true,
        0x302,
        {{IDS_202_MENU0, IDS_202_SUBMENU0, IDS_202_ITEM0, 5}, {IDS_202_MENU1, IDS_202_SUBMENU1, IDS_202_ITEM1, 0xFFFFFFFF}},
        2,
    };
    return def;
}

C202Component::C202Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C202Component::~C202Component() = default;

CText C202Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C202Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C202Component::NewDialog()
{
    // Returns null if the memory cannot be had.
    return new (std::nothrow) CSubsDueRptDlg(nullptr, &m_DlgPermission);
}
