/*
 * Ties the expired issues report to the menu through one static definition, from which the shared
 * report helpers answer alias texts and positions. The definition is built on the first call, so
 * the constructor can already use it for the base class. NewDialog hands out a pointer to the
 * component's own m_DlgPermission, so the component must outlive the dialog.
 */
#include "213Component.h"

#include "ExpiredIssuesRptDlg.h"
#include "Kel213Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C213Component::Definition()
{
    static const SReportComponent def{
        "213",
        true,
        0x102,
        {{IDS_213_MENU0, IDS_213_SUBMENU0, IDS_213_ITEM0, 30}, {IDS_213_MENU1, IDS_213_SUBMENU1, IDS_213_ITEM1, 0xFFFFFFFF}},
        2,
    };
    return def;
}

C213Component::C213Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C213Component::~C213Component() = default;

CText C213Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C213Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C213Component::NewDialog()
{
    // The nothrow form gives null when memory runs out, so the result can be null.
    return new (std::nothrow) CExpiredIssuesRptDlg(nullptr, &m_DlgPermission);
}
