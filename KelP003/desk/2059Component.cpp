/*
 * Sets up component 2059 with permissions 2, 4, 8 and 16.
 */
#include "desk/2059Component.h"

C2059Component::C2059Component(CQorDlg* pOwner, int n)
    : CDeskModeComponent("2059", pOwner, n, 15, 359, 1059)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
}
