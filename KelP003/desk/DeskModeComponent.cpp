/*
 * Answers the host's questions about a menu entry's texts and place from values fixed at
 * construction, and makes a new desk dialog in the entry's mode and with its rights each time one
 * is asked for.
 */
#include "desk/DeskModeComponent.h"

#include "desk/CirculateDlg.h"

#include <new>

CDeskModeComponent::CDeskModeComponent(const char* pszNumber, CQorDlg* pOwner, int n, unsigned nPosition,
                                       unsigned nFirstText, int nMode, bool bSelfCirculation)
    : CDlgComponent(pszNumber, 66, pOwner, n, true), m_nPosition(nPosition), m_nFirstText(nFirstText),
      m_nMode(nMode), m_bSelfCirculation(bSelfCirculation)
{
    m_nDialog = 1;
    m_bModeless = true; // the desk stays open beside the rest of the program
}

CText CDeskModeComponent::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // Part 2 is the last text: a first id of 500 gives 500, 501 and 502.
    if (nIndex != 0 || nPart > 2)
        return CText();
    return CText(m_nFirstText + nPart, true);
}

unsigned CDeskModeComponent::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? m_nPosition : NoPosition;
}

CQorDlg* CDeskModeComponent::NewDialog()
{
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, m_nMode, m_bSelfCirculation ? 1 : 0);
}
