/*
 * Offers the disposal list to the program as a report component. One shared record holds its
 * number, build mask and two menu aliases; the constructor, the alias lookups and the dialog all
 * start from the component, which passes that record to the common report helpers and makes the
 * dialog on request.
 */
#include "651Component.h"

#include "DisposalListRptDlg.h"
#include "Kel651Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C651Component::Definition()
{
    // Built on the first call and shared from then on, so the constructor can already read the
    // number from it while it sets up its base class. The closing 2 matches the two alias rows
    // above it and has to change with them.
    static const SReportComponent def{
        "651",
        true,
        0x1133,
        {{IDS_651_MANAGEMENT, IDS_651_REPORTS, IDS_651_ITEM, 30}, {IDS_651_REPORTS, IDS_651_MANAGEMENT, IDS_651_ITEM, 30}},
        2,
    };
    return def;
}

C651Component::C651Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C651Component::~C651Component() = default;

CText C651Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C651Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C651Component::NewDialog()
{
    // The nothrow form gives null when memory runs out, so a caller has to allow for null. The
    // dialog receives the address of this component's own permission member.
    return new (std::nothrow) CDisposalListRptDlg(nullptr, &m_DlgPermission);
}
