/*
 * Describes the subject catalogue to the menu through one static definition, which the shared
 * report helpers read for its texts and positions, and creates its dialog.
 */
#include "251Component.h"

#include "Kel251Ids.h"
#include "ReportModule.h"
#include "SubjectRptDlg.h"

#include <new>

const SReportComponent& C251Component::Definition()
{
    static const SReportComponent def{
        "251",
        true,
        0x100,
        {{IDS_251_MENU0, IDS_251_SUBMENU0, IDS_251_ITEM0, 5}, {IDS_251_MENU1, IDS_251_SUBMENU1, IDS_251_ITEM1, 5}},
        2,
    };
    return def;
}

C251Component::C251Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

// For derived components: it does not call InitReportComponent, so the derived constructor must do
// so with its own definition.
C251Component::C251Component(const char* pszNumber, int nFlags, CQorDlg* pOwner, int n)
    : CDlgComponent(pszNumber, nFlags, pOwner, n, true)
{
}

C251Component::~C251Component() = default;

CText C251Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C251Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C251Component::NewDialog()
{
    // Gives null instead of throwing when memory runs out; 0 selects the catalogue mode.
    return new (std::nothrow) CSubjectRptDlg(0, nullptr, &m_DlgPermission);
}
