/*
 * Connects the collection statistics report to its host. Definition holds the number, the menu
 * paths and their position in one static record, which the constructor and the alias lookups read,
 * and NewDialog supplies the dialog that does the work.
 */
#include "653Component.h"

#include "CollectionStatRptDlg.h"
#include "Kel653Ids.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C653Component::Definition()
{
    static const SReportComponent def{
        "653",
        true,
        0x1133,
        {{IDS_653_MANAGEMENT, IDS_653_REPORTS, IDS_653_ITEM, 30}, {IDS_653_REPORTS, IDS_653_MANAGEMENT, IDS_653_ITEM, 30}},
        2,
    };
    return def;
}

C653Component::C653Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C653Component::~C653Component() = default;

CText C653Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C653Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C653Component::NewDialog()
{
    // With nothrow a failed allocation gives null, so the caller must expect it.
    return new (std::nothrow) CCollectionStatRptDlg(nullptr, &m_DlgPermission);
}
