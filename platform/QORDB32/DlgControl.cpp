// CDlgControl: open dialogs by template, and the limits registered for them.
#include "QORDB32/DlgControl.h"

#include "QORDB32/QorDlg.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// UI thread only, as the dialogs themselves.
std::map<UINT, int>& Limits()
{
    static std::map<UINT, int> map;
    return map;
}

std::vector<CQorDlg*>& OpenDialogs()
{
    static std::vector<CQorDlg*> vec;
    return vec;
}
} // namespace

void CDlgControl::RegisterDlg(UINT nID, int nMax)
{
    Limits()[nID] = nMax;
}

int CDlgControl::GetOpenCount(UINT nID)
{
    auto& vec = OpenDialogs();
    return static_cast<int>(std::count_if(vec.begin(), vec.end(), [nID](CQorDlg* p) { return p->GetTemplateID() == nID; }));
}

BOOL CDlgControl::CanMakeAnother(UINT nID)
{
    auto it = Limits().find(nID);
    if (it == Limits().end())
        return TRUE;
    return GetOpenCount(nID) < it->second ? TRUE : FALSE;
}

BOOL CDlgControl::SetFocus(UINT nID)
{
    for (CQorDlg* p : OpenDialogs())
        if (p->GetTemplateID() == nID)
        {
            p->SetFocus();
            return TRUE;
        }
    return FALSE;
}

void CDlgControl::DialogOpened(CQorDlg* pDlg)
{
    auto& vec = OpenDialogs();
    if (std::find(vec.begin(), vec.end(), pDlg) == vec.end())
        vec.push_back(pDlg);
}

void CDlgControl::DialogClosed(CQorDlg* pDlg)
{
    auto& vec = OpenDialogs();
    vec.erase(std::remove(vec.begin(), vec.end(), pDlg), vec.end());
}
