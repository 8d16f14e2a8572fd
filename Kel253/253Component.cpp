/*
 * Supplies the menu component with its data and its dialog. One static definition feeds the
 * constructor and both alias lookups, so they agree on number and menu places.
 */
#include "253Component.h"

#include "AuthorRptDlg.h"
#include "Kel253Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C253Component::Definition()
{
    static const SReportComponent def{
        "253",
        true,
        0x100,
        {{IDS_253_MENU0, IDS_253_SUBMENU0, IDS_253_ITEM0, 15}, {IDS_253_MENU1, IDS_253_SUBMENU1, IDS_253_ITEM1, 15}},
        2,
    };
    return def;
}

C253Component::C253Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C253Component::~C253Component() = default;

CText C253Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C253Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

// Gives null when the allocation fails, because of nothrow. The dialog has no parent window and
// works under this component's own permission.
CQorDlg* C253Component::NewDialog()
{
    return new (std::nothrow) CAuthorRptDlg(nullptr, &m_DlgPermission);
}
