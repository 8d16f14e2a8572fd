// The report module frame: what every report module's components share.
// Each report component is a CDlgComponent of its module whose only work is
// to open the module's report dialog; its number, its two menu places
// (aliases) and its build mask are data, given here as one SReportComponent
// per component, and its constructor, alias operations and NewDialog are the
// few lines below. The module's entry (GetMenuComponent) and its component
// classes stay in the module's own folder; modules never link each other.
//
//   C640Component::C640Component(CQorDlg* pOwner, int n)
//       : CDlgComponent("640", 66, pOwner, n, true)
//   { InitReportComponent(*this, s_def640); }
//   CText C640Component::GetAliasPart(unsigned i, unsigned p)
//   { return GetReportAliasPart(s_def640, i, p, KEL_THIS_MODULE_STRINGS); }
//
// The alias texts come from the module's own string table, which the module
// hands in (KEL_THIS_MODULE_STRINGS), since this library has none.
#pragma once

#include "QORDB32/Text.h"

#include <new>

class CDlgComponent;
class CQorComponent;
class CStringTable;

// The flag word every report component gives CDlgComponent.
constexpr int kReportComponentFlags = 66;

// One menu place: string ids of the menu, submenu and item texts of the
// module's table, and the position among the entries of the submenu.
struct SReportAlias
{
    unsigned nMenu = 0;
    unsigned nSubmenu = 0;
    unsigned nItem = 0;
    unsigned nPosition = 0xFFFFFFFF;
};

struct SReportComponent
{
    const char* pszNumber;      // "640"
    bool bBuildMask;            // false: the framework's build mask stays
    unsigned nBuildMask;
    SReportAlias aAliases[2];   // index 0 and 1; an alias with nItem 0 is absent
    unsigned nAliases;          // 1 or 2
};

// After the CDlgComponent constructor: the print right (bit 2) asked for,
// the dialog word 1, the build mask where the component sets one.
void InitReportComponent(CDlgComponent& component, const SReportComponent& def);
// Part nPart (0 menu, 1 submenu, 2 item) of alias nIndex from pTexts; empty
// for another index or part.
CText GetReportAliasPart(const SReportComponent& def, unsigned nIndex, unsigned nPart, const CStringTable* pTexts);
// Position of alias nIndex; 0xFFFFFFFF for another index.
unsigned GetReportAliasPosition(const SReportComponent& def, unsigned nIndex);

// GetMenuComponent's allocation: owner null and 2, null when it fails.
template <class TComponent>
CQorComponent* NewReportComponent()
{
    return new (std::nothrow) TComponent(nullptr, 2);
}
