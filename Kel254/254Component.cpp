/*
 * One static definition supplies the number, build mask and menu places to the constructor and
 * both alias methods, so they agree, and NewDialog then opens the series dialog in mode 0.
 */
#include "254Component.h"

#include "Kel254Ids.h"
#include "ReportModule.h"
#include "SeriesRptDlg.h"

#include <new>

const SReportComponent& C254Component::Definition()
{
    static const SReportComponent def{
        "254",
        true,
        0x100,
        {{IDS_254_MENU0, IDS_254_SUBMENU0, IDS_254_ITEM0, 20}, {IDS_254_MENU1, IDS_254_SUBMENU1, IDS_254_ITEM1, 20}},
        2,
    };
    return def;
}

C254Component::C254Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

// Makes no call to InitReportComponent; the derived constructor has to do that with its own
// definition.
C254Component::C254Component(const char* pszNumber, int nFlags, CQorDlg* pOwner, int n)
    : CDlgComponent(pszNumber, nFlags, pOwner, n, true)
{
}

C254Component::~C254Component() = default;

CText C254Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C254Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C254Component::NewDialog()
{
    // The nothrow form turns a failed allocation into a null result, so the caller has to allow
    // for null.
    return new (std::nothrow) CSeriesRptDlg(0, nullptr, &m_DlgPermission);
}
