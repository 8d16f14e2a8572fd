/*
 * Ties the membership report to its menu places: the alias methods pass the static definition to
 * the common report helpers, and the constructor sets up rights and report state from it before
 * NewDialog can be called.
 */
#include "borrowers/1007Component.h"

#include "borrowers/MembershipReportDlg.h"

#include "QORDB32/Permission.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C1007Component::Definition()
{
    static const SReportComponent def{
        "1007",
        false,
        0,
        {{17936, 17937, 17938, 85}, {17939, 17940, 17941, 85}},
        2,
    };
    return def;
}

C1007Component::C1007Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    // The three rights are combined into one mask and added in a single call.
    m_Permission.Add(CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd);
    InitReportComponent(*this, Definition());
}

C1007Component::~C1007Component() = default;

CText C1007Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C1007Component::GetAliasPosition(unsigned nIndex) { return GetReportAliasPosition(Definition(), nIndex); }

// Gives null when memory runs out; the dialog gets a pointer to this component's own
// m_DlgPermission.
CQorDlg* C1007Component::NewDialog() { return new (std::nothrow) CMembershipReportDlg(nullptr, &m_DlgPermission); }
