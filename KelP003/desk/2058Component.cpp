/*
 * Sets up component 2058 with permissions 2, 4, 8 and 16 and build mask 2.
 */
#include "desk/2058Component.h"

C2058Component::C2058Component(CQorDlg* pOwner, int n)
    : CDeskModeComponent("2058", pOwner, n, 10, 356, 1058)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nBuildMask = 2;
}
