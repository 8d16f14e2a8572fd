/*
 * Offers the loan activity report under two menu places. One static definition feeds the
 * constructor and the alias lookups, and NewDialog makes the dialog that runs the report.
 */
#include "267Component.h"

#include "Kel267Ids.h"
#include "LoanActivityDlg.h"
#include "ReportModule.h"

#include "QORDB32/QorControl.h"

#include <new>

const SReportComponent& C267Component::Definition()
{
    static const SReportComponent def{
        "267",
        false,
        0,
        {{IDS_267_MENU0, IDS_267_SUBMENU0, IDS_267_ITEM0, 10}, {IDS_267_MENU1, IDS_267_SUBMENU1, IDS_267_ITEM1, 10}},
        2,
    };
    return def;
}

C267Component::C267Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C267Component::~C267Component() = default;

CText C267Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C267Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

bool C267Component::IsPrevented()
{
    // Version 3 is the lowest that lets the report through.
    return CDlgComponent::IsPrevented() || CQorControl::GetVersion() <= 2;
}

CQorDlg* C267Component::NewDialog()
{
    // Null when memory runs out; the dialog is given the address of this component's
    // m_DlgPermission.
    return new (std::nothrow) CLoanActivityDlg(nullptr, &m_DlgPermission);
}
