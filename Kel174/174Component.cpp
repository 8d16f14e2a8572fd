/*
 * Describes report component 174 to its host and opens its dialog. One static definition holds the
 * number, flag and two menu entries; the constructor and both alias lookups read from it, so they
 * cannot disagree. NewDialog hands the gender statistics dialog the component's own permission
 * object.
 */
#include "174Component.h"

#include "GenderStatDlg.h"
#include "Kel174Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C174Component::Definition()
{
    static const SReportComponent def{
        "174",
        true,
        0x20,
        {{IDS_174_MENU0, IDS_174_SUBMENU0, IDS_174_ITEM0, 70}, {IDS_174_MENU1, IDS_174_SUBMENU1, IDS_174_ITEM1, 65}},
        2,
    };
    return def;
}

C174Component::C174Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C174Component::~C174Component() = default;

CText C174Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C174Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C174Component::NewDialog()
{
    // The nothrow form gives a null pointer when memory runs out, so the caller has to test the
    // result.
    return new (std::nothrow) CGenderStatDlg(nullptr, &m_DlgPermission);
}
