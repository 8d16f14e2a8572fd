/*
 * Presents the accession register to its host from one static definition: the constructor passes
 * it to the shared report helpers, the alias calls look their answers up in it, and NewDialog
 * creates the dialog with the component's own permission.
 */
#include "265Component.h"

#include "AccessionRptDlg.h"
#include "Kel265Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C265Component::Definition()
{
    static const SReportComponent def{
        "265",
        true,
        0x100,
        {{IDS_265_REPORTS, IDS_265_MANAGEMENT, IDS_265_ITEM, 70}, {IDS_265_MANAGEMENT1, IDS_265_REPORTS1, IDS_265_ITEM1, 40}},
        2,
    };
    return def;
}

C265Component::C265Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C265Component::~C265Component() = default;

CText C265Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C265Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C265Component::NewDialog()
{
    // A failed allocation gives null here rather than an exception.
    return new (std::nothrow) CAccessionRptDlg(nullptr, &m_DlgPermission);
}
