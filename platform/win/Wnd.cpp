// CWnd: handles, the handle table, parent and child links and the headless
// window state. The queue behind PostMessage and SendMessage is in
// MessageQueue.cpp; the design notes are in Wnd.h.
#include "win/Wnd.h"

#include "win/MessageQueue_p.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace
{
// The table of live windows. Any thread may look a handle up (a sender
// checks that its target exists); the windows themselves belong to the UI
// thread.
struct CHandleTable
{
    std::mutex mutex;                          // guards everything below
    std::unordered_map<HWND, CWnd*> mapWindows;
    // Handles are numbered upwards and never reused, so a stale handle can
    // never name a newer window. Spaced by 4 so they look like pointers.
    std::uintptr_t nNextHandle = 0x10000;
};

CHandleTable& Handles()
{
    static CHandleTable table;
    return table;
}

std::atomic<CWnd*> g_pFocus{nullptr}; // the window with the focus; UI thread
} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Runs CWnd's own WindowProc and PostNcDestroy: the derived parts are gone.
    // Classes that want WM_DESTROY call DestroyWindow before they are deleted.
    if (m_hWnd)
        DestroyWindow();
    for (CWnd* pChild : m_vecChildren)
        pChild->m_pParent = nullptr;
    m_vecChildren.clear();
    UnlinkFromParent();
    CWnd* pSelf = this;
    g_pFocus.compare_exchange_strong(pSelf, nullptr);
}

BOOL CWnd::CreateHandle(CWnd* pParent, UINT nID)
{
    if (m_hWnd)
        return FALSE;
    {
        CHandleTable& table = Handles();
        std::lock_guard lock(table.mutex);
        m_hWnd = reinterpret_cast<HWND>(table.nNextHandle);
        table.nNextHandle += 4;
        table.mapWindows.emplace(m_hWnd, this);
    }
    m_nID = nID;
    if (pParent)
        SetParent(pParent);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND hWnd = m_hWnd;
    WindowProc(WM_DESTROY, 0, 0);
    // A child may unlink itself while being destroyed; walk a copy.
    std::vector<CWnd*> vecChildren = m_vecChildren;
    for (CWnd* pChild : vecChildren)
        if (pChild->m_hWnd)
            pChild->DestroyWindow();
    {
        CHandleTable& table = Handles();
        std::lock_guard lock(table.mutex);
        table.mapWindows.erase(hWnd);
    }
    m_hWnd = nullptr;
    kelwin::KillWindowTimers(hWnd);
    CWnd* pSelf = this;
    g_pFocus.compare_exchange_strong(pSelf, nullptr);
    PostNcDestroy(); // last: it may delete this
    return TRUE;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    CHandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    auto it = table.mapWindows.find(hWnd);
    return it == table.mapWindows.end() ? nullptr : it->second;
}

BOOL IsWindow(HWND hWnd)
{
    return CWnd::FromHandle(hWnd) != nullptr;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETTEXT:
        SetWindowText(reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return GetWindowText(reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLength();
    default:
        return 0;
    }
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::UnlinkFromParent()
{
    if (!m_pParent)
        return;
    auto& vec = m_pParent->m_vecChildren;
    vec.erase(std::remove(vec.begin(), vec.end(), this), vec.end());
    m_pParent = nullptr;
}

CWnd* CWnd::SetParent(CWnd* pNewParent)
{
    CWnd* pOld = m_pParent;
    if (pNewParent == pOld || pNewParent == this)
        return pOld;
    UnlinkFromParent();
    if (pNewParent)
    {
        m_pParent = pNewParent;
        pNewParent->m_vecChildren.push_back(this);
    }
    return pOld;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    std::deque<const CWnd*> queue{this};
    while (!queue.empty())
    {
        const CWnd* pWnd = queue.front();
        queue.pop_front();
        for (CWnd* pChild : pWnd->m_vecChildren)
        {
            if (pChild->GetDlgCtrlID() == nID)
                return pChild;
            queue.push_back(pChild);
        }
    }
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    int nOld = GetDlgCtrlID();
    m_nID = static_cast<UINT>(nID);
    return nOld;
}

void CWnd::SetWindowText(const char* pszText)
{
    m_strText = pszText ? pszText : "";
    OnWindowTextChanged();
}

int CWnd::GetWindowText(char* pszBuffer, int nMaxCount) const
{
    if (!pszBuffer || nMaxCount <= 0)
        return 0;
    int nCopy = std::min(static_cast<int>(m_strText.size()), nMaxCount - 1);
    std::memcpy(pszBuffer, m_strText.data(), static_cast<size_t>(nCopy));
    pszBuffer[nCopy] = '\0';
    return nCopy;
}

void CWnd::GetWindowText(std::string& strText) const
{
    strText = m_strText;
}

std::string CWnd::GetWindowTextString() const
{
    return m_strText;
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(m_strText.size());
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    BOOL bWasDisabled = !m_bEnabled;
    if (m_bEnabled != (bEnable != FALSE))
    {
        m_bEnabled = bEnable != FALSE;
        OnEnableChanged();
    }
    return bWasDisabled;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    BOOL bWasVisible = m_bVisible;
    bool bShow = nCmdShow != SW_HIDE;
    if (m_bVisible != bShow)
    {
        m_bVisible = bShow;
        OnShowChanged();
    }
    return bWasVisible;
}

CWnd* CWnd::SetFocus()
{
    CWnd* pOld = g_pFocus.exchange(this);
    if (pOld != this)
    {
        if (pOld)
            pOld->OnFocusChanged(false);
        OnFocusChanged(true);
    }
    return pOld;
}

CWnd* CWnd::GetFocus()
{
    return g_pFocus.load();
}

void CWnd::SyncFocus(bool bHasFocus)
{
    if (bHasFocus)
        g_pFocus.store(this);
    else
    {
        CWnd* pSelf = this;
        g_pFocus.compare_exchange_strong(pSelf, nullptr);
    }
}
