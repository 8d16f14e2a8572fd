/*
 * Sets up component 2060 with permissions 2, 4, 8 and 16 and build mask 2.
 */
#include "desk/2060Component.h"

C2060Component::C2060Component(CQorDlg* pOwner, int n)
    : CDeskModeComponent("2060", pOwner, n, 20, 362, 1052)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nBuildMask = 2;
}
