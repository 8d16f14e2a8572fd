/*
 * Sets up component 2061 with permissions 2, 4, 8 and 16.
 */
#include "desk/2061Component.h"

C2061Component::C2061Component(CQorDlg* pOwner, int n)
    : CDeskModeComponent("2061", pOwner, n, 25, 365, 1061)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
}
