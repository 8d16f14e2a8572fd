/*
 * Keeps the description of report component 641 in one static record and passes it to the shared
 * report helpers, which set the component up and answer its menu texts and positions. Opening the
 * component creates the loan statistics dialog.
 */
#include "641Component.h"

#include "Kel641Ids.h"
#include "LoanStatClassDlg.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C641Component::Definition()
{
    static const SReportComponent def{
        "641",
        true,
        0x1133,
        {{IDS_641_CIRCULATION, IDS_641_REPORTS, IDS_641_ITEM, 30}, {IDS_641_REPORTS, IDS_641_CIRC_REPORTS, IDS_641_ITEM, 30}},
        2,
    };
    return def;
}

C641Component::C641Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C641Component::~C641Component() = default;

CText C641Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C641Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C641Component::NewDialog()
{
    // A failed allocation gives null here rather than an exception.
    return new (std::nothrow) CLoanStatClassDlg(nullptr, &m_DlgPermission);
}
