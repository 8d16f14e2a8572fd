/*
 * Presents report 650 to its host from one static definition, which the constructor and both alias
 * methods read, while NewDialog makes the dialog that runs the report.
 */
#include "650Component.h"

#include "IncomingRptDlg.h"
#include "Kel650Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C650Component::Definition()
{
    // Built on the first call, so the constructor can already use it while initialising its base
    // class.
    static const SReportComponent def{
        "650",
        true,
        0x1133,
        {{IDS_650_MANAGEMENT, IDS_650_REPORTS, IDS_650_ITEM, 30}, {IDS_650_REPORTS, IDS_650_MANAGEMENT, IDS_650_ITEM, 30}},
        2,
    };
    return def;
}

C650Component::C650Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C650Component::~C650Component() = default;

CText C650Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C650Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C650Component::NewDialog()
{
    // A failed allocation of the dialog gives a null pointer here instead of an exception.
    return new (std::nothrow) CIncomingRptDlg(nullptr, &m_DlgPermission);
}
