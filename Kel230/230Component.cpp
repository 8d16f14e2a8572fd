/*
 * Describes the report once, in a static definition that the constructor and both alias lookups
 * read, and creates its dialog on request.
 */
#include "230Component.h"

#include "Kel230Ids.h"
#include "ReportModule.h"
#include "SourceRptDlg.h"

#include <new>

const SReportComponent& C230Component::Definition()
{
    // Built on the first call, so the constructor can already use it while initialising its base
    // class.
    static const SReportComponent def{
        "230",
        true,
        0x102,
        {{IDS_230_MENU0, IDS_230_SUBMENU0, IDS_230_ITEM0, 50}, {}},
        1,
    };
    return def;
}

C230Component::C230Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C230Component::~C230Component() = default;

CText C230Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C230Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C230Component::NewDialog()
{
    // Yields null instead of throwing when the allocation fails; the dialog receives the address
    // of this component's own m_DlgPermission.
    return new (std::nothrow) CSourceRptDlg(nullptr, &m_DlgPermission);
}
