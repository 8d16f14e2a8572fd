/*
 * Offers the borrower list dialog in its list form. Constructor and alias methods read the same
 * static definition, so the registered places and the alias answers cannot drift apart.
 */
#include "256Component.h"

#include "BorrowerListDlg.h"
#include "Kel256Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C256Component::Definition()
{
    static const SReportComponent def{
        "256",
        false,
        0,
        {{IDS_256_MENU0, IDS_256_SUBMENU0, IDS_256_ITEM0, 5}, {IDS_256_MENU1, IDS_256_SUBMENU1, IDS_256_ITEM1, 5}},
        2,
    };
    return def;
}

// Definition() is static, so it can be called here before the base class is constructed.
C256Component::C256Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C256Component::~C256Component() = default;

CText C256Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C256Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C256Component::NewDialog()
{
    // The prefix is the argument that selects the list form; null comes back when memory runs out.
    return new (std::nothrow) CBorrowerListDlg(kBorrowerListPrefix, nullptr, &m_DlgPermission);
}
