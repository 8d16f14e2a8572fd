/*
 * Offers the disposal statistics to the program as a report component. A single record with the
 * number, build mask and menu aliases feeds the constructor and the alias lookups through the
 * common report helpers, while the dialog is made separately, when asked for.
 */
#include "652Component.h"

#include "DisposalStatRptDlg.h"
#include "Kel652Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C652Component::Definition()
{
    // A local static, so it exists as soon as the constructor's base initialiser asks for the
    // number. The closing 2 is the number of alias rows and must follow them.
    static const SReportComponent def{
        "652",
        true,
        0x2,
        {{IDS_652_MANAGEMENT, IDS_652_REPORTS, IDS_652_ITEM, 30}, {IDS_652_REPORTS, IDS_652_MANAGEMENT, IDS_652_ITEM, 30}},
        2,
    };
    return def;
}

C652Component::C652Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C652Component::~C652Component() = default;

CText C652Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C652Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C652Component::NewDialog()
{
    // Null comes back when memory runs out, instead of an exception from the allocation. The
    // dialog works with the address of the component's own permission member.
    return new (std::nothrow) CDisposalStatRptDlg(nullptr, &m_DlgPermission);
}
