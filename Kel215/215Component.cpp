/*
 * Ties the subscription ordering dialog to the menu through one static definition, which the
 * constructor and the alias methods share, so the two menu places and their positions, 5 and 10,
 * are changed in one spot. The dialog works with a pointer to the component's m_DlgPermission, so
 * the component must outlive it.
 */
#include "215Component.h"

#include "PerSubscriptionOrderDlg.h"
#include "Kel215Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C215Component::Definition()
{
    static const SReportComponent def{
        "215",
        true,
        0x102,
        {{IDS_215_MENU0, IDS_215_SUBMENU0, IDS_215_ITEM0, 5}, {IDS_215_MENU1, IDS_215_SUBMENU1, IDS_215_ITEM1, 10}},
        2,
    };
    return def;
}

C215Component::C215Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C215Component::~C215Component() = default;

CText C215Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C215Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C215Component::NewDialog()
{
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) CPerSubscriptionOrderDlg(nullptr, &m_DlgPermission);
}
