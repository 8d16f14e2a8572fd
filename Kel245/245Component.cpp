/*
 * Builds a menu component from one static definition: the constructor, the alias text and the
 * alias position all read it, so they stay in step, and NewDialog supplies the dialog to open.
 */
#include "245Component.h"

#include "Kel245Ids.h"
#include "ReportModule.h"
#include "StocktakePurgeRptDlg.h"

#include <new>

const SReportComponent& C245Component::Definition()
{
    static const SReportComponent def{
        "245",
        true,
        0x100,
        {{IDS_245_STOCKTAKE, IDS_245_PROCESS, IDS_245_ITEM, 25}, {}},
        1,
    };
    return def;
}

C245Component::C245Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C245Component::~C245Component() = default;

CText C245Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C245Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

// The nothrow form gives null when memory runs out, so the caller has to allow for a null dialog.
CQorDlg* C245Component::NewDialog()
{
    return new (std::nothrow) CStocktakePurgeRptDlg(nullptr, &m_DlgPermission);
}
