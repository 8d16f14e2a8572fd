/*
 * Plugs the borrower cards report into the program as component 287. One shared definition feeds
 * the constructor and both alias lookups, and NewDialog creates the dialog with the component's
 * own permission.
 */
#include "287Component.h"

#include "BorrowerCardRptDlg.h"
#include "Kel287Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C287Component::Definition()
{
    static const SReportComponent def{
        "287",
        true,
        0x100,
        {{IDS_287_MENU0, IDS_287_SUBMENU0, IDS_287_ITEM0, 5}, {IDS_287_MENU1, IDS_287_SUBMENU1, IDS_287_ITEM1, 0xFFFFFFFF}},
        2,
    };
    return def;
}

C287Component::C287Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C287Component::~C287Component() = default;

CText C287Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C287Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C287Component::NewDialog()
{
    // The nothrow form yields null when memory runs out, so the caller has to test the result.
    return new (std::nothrow) CBorrowerCardRptDlg(nullptr, &m_DlgPermission);
}
