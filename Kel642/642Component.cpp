/*
 * Offers a report dialog to the host as a menu component. One constant definition, built on first
 * use, holds its number and menu places. The constructor and both alias look-ups read that same
 * definition, so they cannot disagree.
 */
#include "642Component.h"

#include "Kel642Ids.h"
#include "LoanStatBorrDlg.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C642Component::Definition()
{
    static const SReportComponent def{
        "642",
        true,
        0x2,
        {{IDS_642_CIRCULATION, IDS_642_REPORTS, IDS_642_ITEM, 30}, {IDS_642_REPORTS, IDS_642_CIRC_REPORTS, IDS_642_ITEM, 30}},
        2,
    };
    return def;
}

C642Component::C642Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C642Component::~C642Component() = default;

CText C642Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C642Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C642Component::NewDialog()
{
    // With nothrow, a failed allocation returns null instead of throwing.
    return new (std::nothrow) CLoanStatBorrDlg(nullptr, &m_DlgPermission);
}
