/*
 * Answers the host's questions about this component's menu places and creates its dialog; the
 * constructor, alias parts and alias positions all read one static definition, so they cannot
 * disagree.
 */
#include "178Component.h"

#include "Kel178Ids.h"
#include "ReportModule.h"
#include "SDINoticeDlg.h"

#include <new>

const SReportComponent& C178Component::Definition()
{
    static const SReportComponent def{
        "178",
        false,
        0,
        {{IDS_178_MENU0, IDS_178_SUBMENU0, IDS_178_ITEM0, 60}, {IDS_178_MENU1, IDS_178_SUBMENU1, IDS_178_ITEM1, 60}},
        2,
    };
    return def;
}

C178Component::C178Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C178Component::~C178Component() = default;

CText C178Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C178Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C178Component::NewDialog()
{
    // With nothrow, a failed allocation returns null instead of throwing.
    return new (std::nothrow) CSDINoticeDlg(nullptr, &m_DlgPermission);
}
