/*
 * Puts the borrower list dialog on the menu in its export form. One static definition holds the
 * number and two menu places; the constructor registers them, the alias methods answer from them,
 * and NewDialog opens the dialog with the export prefix.
 */
#include "1256Component.h"

#include "BorrowerListDlg.h"
#include "Kel256Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C1256Component::Definition()
{
    static const SReportComponent def{
        "1256",
        false,
        0,
        {{IDS_1256_MENU0, IDS_1256_SUBMENU0, IDS_1256_ITEM0, 25}, {IDS_1256_MENU1, IDS_1256_SUBMENU1, IDS_1256_ITEM1, 24}},
        2,
    };
    return def;
}

C1256Component::C1256Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C1256Component::~C1256Component() = default;

CText C1256Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C1256Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C1256Component::NewDialog()
{
    // A failed allocation gives null instead of throwing; the dialog works with this component's
    // own permission object.
    return new (std::nothrow) CBorrowerListDlg(kBorrowerExportPrefix, nullptr, &m_DlgPermission);
}
