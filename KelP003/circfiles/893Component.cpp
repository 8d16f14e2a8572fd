/*
 * Shows the fines report at two menu places that lead to the same dialog, with the texts of both
 * paths held in one table.
 */
#include "circfiles/893Component.h"

#include "circfiles/FinesReportDlg.h"

#include "ComponentIds.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition893 = 90;
// The two menu places: "Circulation", "Reports", "Fines" and "Reports",
// "Circulation Reports", "Fines".
constexpr unsigned s_anAliasTexts[2][3] = {{15330, 15331, 15332}, {15333, 15334, 15335}};
} // namespace

C893Component::C893Component(CQorDlg* pOwner, int n)
    : CDlgComponent("893", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightPrint);
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C893Component::~C893Component() = default;

CText C893Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // The limits are the last row and column of the table and guard the read below; a third place
    // needs a new row, this limit and the one in GetAliasPosition. Place 1, part 0 gives 15333.
    if (nIndex > 1 || nPart > 2)
        return CText();
    return CText(s_anAliasTexts[nIndex][nPart], true);
}

unsigned C893Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex <= 1 ? kPosition893 : NoPosition;
}

CQorDlg* C893Component::NewDialog()
{
    return new (std::nothrow) CFinesReportDlg(nullptr, &m_DlgPermission);
}
