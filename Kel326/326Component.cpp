#include "326Component.h"

#include "Kel326Ids.h"
#include "LabelRptDlg.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C326Component::Definition()
{
    static const SReportComponent def{
        "326",
        true,
        0x100,
        {{IDS_326_MENU0, IDS_326_SUBMENU0, IDS_326_ITEM0, 10}, {IDS_326_MENU1, IDS_326_SUBMENU1, IDS_326_ITEM1, 10}},
        2,
    };
    return def;
}

C326Component::C326Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C326Component::~C326Component() = default;

CText C326Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C326Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C326Component::NewDialog()
{
    return new (std::nothrow) CLabelRptDlg(nullptr, &m_DlgPermission);
}
