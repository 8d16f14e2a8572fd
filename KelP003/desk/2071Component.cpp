#include "desk/2071Component.h"

C2071Component::C2071Component(CQorDlg* pOwner, int n)
    : CDeskModeComponent("2071", pOwner, n, 30, 382, 1057, true)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_Permission.Add(16);
    // Self-circulation runs under the loans desk's rights.
    m_Permission.SetID("057");
    m_DlgPermission.SetID("057");
}
