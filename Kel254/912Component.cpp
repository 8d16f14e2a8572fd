/*
 * Reuses component 254 with a definition of its own, which holds a single menu place, and opens
 * the same dialog in mode 1.
 */
#include "912Component.h"

#include "Kel254Ids.h"
#include "ReportModule.h"
#include "SeriesRptDlg.h"

#include <new>

const SReportComponent& C912Component::Definition()
{
    static const SReportComponent def{
        "912",
        true,
        0x100,
        {{IDS_912_MENU0, IDS_912_SUBMENU0, IDS_912_ITEM0, 15}, {}},
        1,
    };
    return def;
}

// The four-argument base constructor leaves out InitReportComponent, so it runs once, with this
// definition and not with that of 254.
C912Component::C912Component(CQorDlg* pOwner, int n)
    : C254Component(Definition().pszNumber, kReportComponentFlags, pOwner, n)
{
    InitReportComponent(*this, Definition());
}

C912Component::~C912Component() = default;

CText C912Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // Definition() is static and not virtual: the inherited method would go on answering with the
    // words of 254.
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C912Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C912Component::NewDialog()
{
    return new (std::nothrow) CSeriesRptDlg(1, nullptr, &m_DlgPermission);
}
