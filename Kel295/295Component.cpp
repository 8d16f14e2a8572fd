/*
 * Keeps one static record with the component's number and two menu places and passes it to the
 * shared report helpers for set-up, alias texts and positions; opening the dialog is the rest of
 * its work.
 */
#include "295Component.h"

#include "Kel295Ids.h"
#include "ReportModule.h"
#include "ReservationListDlg.h"

#include <new>

const SReportComponent& C295Component::Definition()
{
    static const SReportComponent def{
        "295",
        false,
        0,
        {{IDS_295_MENU0, IDS_295_SUBMENU0, IDS_295_ITEM0, 55}, {IDS_295_MENU1, IDS_295_SUBMENU1, IDS_295_ITEM1, 60}},
        2,
    };
    return def;
}

C295Component::C295Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C295Component::~C295Component() = default;

CText C295Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C295Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C295Component::NewDialog()
{
    // If the dialog cannot be allocated this returns null instead of throwing.
    return new (std::nothrow) CReservationListDlg(nullptr, &m_DlgPermission);
}
