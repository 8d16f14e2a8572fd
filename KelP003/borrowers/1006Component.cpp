/*
 * Feeds one static definition to the shared report helpers, which work out the menu texts and
 * positions from it. The constructor hands the same definition to InitReportComponent once the
 * rights are added, and NewDialog makes the report dialog when it is asked for.
 */
#include "borrowers/1006Component.h"

#include "borrowers/NewMembershipReportDlg.h"

#include "QORDB32/Permission.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C1006Component::Definition()
{
    // Built on the first call, so it is ready even for the constructor's base initialiser, which
    // already reads the number from it.
    static const SReportComponent def{
        "1006",
        false,
        0,
        {{17930, 17931, 17932, 80}, {17933, 17934, 17935, 80}},
        2,
    };
    return def;
}

C1006Component::C1006Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd);
    InitReportComponent(*this, Definition());
}

C1006Component::~C1006Component() = default;

CText C1006Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C1006Component::GetAliasPosition(unsigned nIndex) { return GetReportAliasPosition(Definition(), nIndex); }

CQorDlg* C1006Component::NewDialog() { return new (std::nothrow) CNewMembershipReportDlg(nullptr, &m_DlgPermission); }
