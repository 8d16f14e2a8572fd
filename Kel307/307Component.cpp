/*
 * Puts the borrower load dialog on the host's menu. It answers for one alias, index 0, with three
 * path texts and a position, and builds a new dialog on request. Any other index or part gets an
 * empty text or NoPosition.
 */
#include "307Component.h"

#include "BorrowerLoadDlg.h"
#include "Kel307Ids.h"

#include <new>

namespace {
constexpr unsigned kMenuPosition = 25;
}

C307Component::C307Component(CQorDlg* pOwner, int n) : CDlgComponent("307", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_nDialog = 1;
}

C307Component::~C307Component() = default;

CText C307Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return {};
    switch (nPart)
    {
    case 0: return CText(IDS_307_SYSTEM, true);
    case 1: return CText(IDS_307_DATA_LOADING, true);
    case 2: return CText(IDS_307_BORROWER, true);
    default: return {};
    }
}

unsigned C307Component::GetAliasPosition(unsigned nIndex) { return nIndex == 0 ? kMenuPosition : NoPosition; }

// Out of memory gives a null pointer here, not an exception.
CQorDlg* C307Component::NewDialog() { return new (std::nothrow) CBorrowerLoadDlg(nullptr, &m_DlgPermission); }
