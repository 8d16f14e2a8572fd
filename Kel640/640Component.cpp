/*
 * Presents the fine statistics report to the host. The questions about its names and positions go
 * to shared report helpers, together with the one description that Definition holds, and NewDialog
 * makes the dialog.
 */
#include "640Component.h"

#include "FineStatDlg.h"
#include "Kel640Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C640Component::Definition()
{
    static const SReportComponent def{
        "640",
        true,
        0x2,
        {{IDS_640_MENU0, IDS_640_SUBMENU0, IDS_640_ITEM0, 70}, {IDS_640_MENU1, IDS_640_SUBMENU1, IDS_640_ITEM1, 65}},
        2,
    };
    return def;
}

// Definition is static, so it can be used here before the object itself is built.
C640Component::C640Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C640Component::~C640Component() = default;

CText C640Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C640Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C640Component::NewDialog()
{
    return new (std::nothrow) CFineStatDlg(nullptr, &m_DlgPermission);
}
