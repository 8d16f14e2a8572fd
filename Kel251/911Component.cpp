/*
 * Describes the catalogue export to the menu with a definition of its own, while the dialog class
 * is shared with the catalogue.
 */
#include "911Component.h"

#include "Kel251Ids.h"
#include "ReportModule.h"
#include "SubjectRptDlg.h"

#include <new>

const SReportComponent& C911Component::Definition()
{
    static const SReportComponent def{
        "911",
        true,
        0x100,
        {{IDS_911_MENU0, IDS_911_SUBMENU0, IDS_911_ITEM0, 10}, {}},
        1,
    };
    return def;
}

C911Component::C911Component(CQorDlg* pOwner, int n)
    : C251Component(Definition().pszNumber, kReportComponentFlags, pOwner, n)
{
    // Needed here because the base constructor used above leaves this step to the derived class.
    InitReportComponent(*this, Definition());
}

C911Component::~C911Component() = default;

CText C911Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C911Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C911Component::NewDialog()
{
    // Mode 1 makes the shared dialog the export; null means that memory ran out.
    return new (std::nothrow) CSubjectRptDlg(1, nullptr, &m_DlgPermission);
}
