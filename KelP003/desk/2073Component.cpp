/*
 * Sets up component 2073 with permissions 2, 8 and 16 and build mask 512.
 */
#include "desk/2073Component.h"

C2073Component::C2073Component(CQorDlg* pOwner, int n)
    : CDeskModeComponent("2073", pOwner, n, 35, 397, 1064)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nBuildMask = 512;
}
