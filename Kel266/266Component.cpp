/*
 * Describes report component 266 in one static record, lets the shared report helpers answer alias
 * questions from it, and creates the shelf list dialog when a dialog is asked for.
 */
#include "266Component.h"

#include "ShelfListRptDlg.h"
#include "Kel266Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C266Component::Definition()
{
    static const SReportComponent def{
        "266",
        true,
        0x100,
        {{IDS_266_MENU0, IDS_266_SUBMENU0, IDS_266_ITEM0, 75}, {IDS_266_MENU1, IDS_266_SUBMENU1, IDS_266_ITEM1, 55}},
        2,
    };
    return def;
}

C266Component::C266Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C266Component::~C266Component() = default;

CText C266Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C266Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C266Component::NewDialog()
{
    // A failed allocation gives null here instead of an exception, so the caller must test the
    // result before using it.
    return new (std::nothrow) CShelfListRptDlg(nullptr, &m_DlgPermission);
}
