/*
 * One static definition feeds the constructor, the alias parts and the alias positions, so the
 * component's number and menu places are stated in a single place.
 */
#include "270Component.h"

#include "Kel270Ids.h"
#include "Top100Dlg.h"
#include "ReportModule.h"

#include "QORDB32/QorControl.h"

#include <new>

const SReportComponent& C270Component::Definition()
{
    static const SReportComponent def{
        "270",
        false,
        0,
        {{IDS_270_MENU0, IDS_270_SUBMENU0, IDS_270_ITEM0, 25}, {IDS_270_MENU1, IDS_270_SUBMENU1, IDS_270_ITEM1, 25}},
        2,
    };
    return def;
}

C270Component::C270Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C270Component::~C270Component() = default;

CText C270Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C270Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

bool C270Component::IsPrevented()
{
    // The framework's own answer comes first; when that already prevents the component, the
    // database version is not asked for.
    return CDlgComponent::IsPrevented() || CQorControl::GetVersion() <= 2;
}

CQorDlg* C270Component::NewDialog()
{
    // When memory runs out this answers null instead of throwing.
    return new (std::nothrow) CTop100Dlg(nullptr, &m_DlgPermission);
}
