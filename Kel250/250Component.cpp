/*
 * Serves the host from one static definition, which holds the number 250 and two menu places and
 * feeds the constructor and both alias lookups. When the component runs, it builds the statistics
 * dialog on the template that the current build flag selects.
 */
#include "250Component.h"

#include "Kel250Ids.h"
#include "MonthStatisticDlg.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C250Component::Definition()
{
    static const SReportComponent def{
        "250",
        false,
        0,
        {{IDS_250_MENU0, IDS_250_SUBMENU0, IDS_250_ITEM0, 37}, {IDS_250_MENU1, IDS_250_SUBMENU1, IDS_250_ITEM1, 37}},
        2,
    };
    return def;
}

C250Component::C250Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C250Component::~C250Component() = default;

CText C250Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C250Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

UINT C250Component::DialogTemplate()
{
    // The flag adds 1 to 25000, so the two template ids must stay consecutive.
    return IDD_MONTHSTAT + ((CQorComponent::m_nCurrentBuild & kMonthStatShortBuild) ? 1 : 0);
}

CQorDlg* C250Component::NewDialog()
{
    return new (std::nothrow) CMonthStatisticDlg(DialogTemplate(), nullptr, &m_DlgPermission);
}
