// The plain dialog controls: CEdit, CButton (push, check and radio buttons),
// CComboBox, CListBox, CStatic, and CCtrlWnd, the base through which every
// control of a dialog is tied to its native widget.
//
// A dialog (CQorDlg) makes one control object per template item, of the class
// its kind names, so GetDlgItem(id) answers an object of the right class.
// DDX_Control then puts a member of the dialog in that object's place: the
// member takes over the native widget, the id and the current text, enabled
// and visible state, and the dialog's own object is destroyed.
// A control that is not bound to a dialog has no widget: item operations
// answer CB_ERR/LB_ERR and text, enable and show work on CWnd's headless state.
// Controls live on the UI thread.
#pragma once

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Text.h"
#include "win/Wnd.h"

#include <vector>

struct CNativeCtrl; // the widget behind a control; dialog layer only

constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;

// Combo and list box messages the controls answer (standard Win32 values).
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;

class CCtrlWnd : public CWnd
{
public:
    CCtrlWnd() = default;
    ~CCtrlWnd() override;

    using CWnd::GetWindowText;
    using CWnd::SetWindowText;
    void GetWindowText(CText& strText) const;

    void* GetNativeWidget() const override;
    // The template kind and styles the control was made with (0 unbound).
    EDlgItemKind GetKind() const;
    DWORD GetStyle() const;

    // The tooltip shown for the control.
    void SetToolTip(const char* pszTip);
    CText GetToolTip() const;

    // Places the control within its parent, in pixels; it then keeps that
    // place instead of the automatic layout.
    void MoveWindow(int x, int y, int cx, int cy);
    // Position and size within the parent, in pixels.
    void GetWindowRect(int& x, int& y, int& cx, int& cy) const;

    // The control's font made dFactor times the size of the font it has
    // (the dialog's until changed), truncated to whole pixels.
    void ScaleFont(double dFactor);
    // The height of the control's font in pixels; 0 unbound.
    int GetFontPixelSize() const;
    // The width of pszText in the control's font in pixels; 0 unbound.
    int GetTextWidth(const char* pszText) const;

    // Dialog layer only: ties the control to its widget (null unties).
    void AttachNative(CNativeCtrl* pNative);
    CNativeCtrl* GetNative() const { return m_pNative; }

    // Dialog layer only: the widget's state changed by the user; reports it
    // as the control's notification to the parent.
    virtual void OnNativeEvent(int nEvent);

protected:
    // Sends WM_COMMAND (MAKEWPARAM(id, nCode), this window) to the parent.
    void NotifyParent(WORD nCode);
    // After AttachNative gave the control its widget.
    virtual void OnAttached() {}

    void OnWindowTextChanged() override;
    void OnEnableChanged() override;
    void OnShowChanged() override;
    void OnFocusChanged(bool bHasFocus) override;

    CNativeCtrl* m_pNative = nullptr;
};

class CEdit : public CCtrlWnd
{
public:
    // nChars 0 removes the limit. Text longer than the limit is cut.
    void LimitText(int nChars = 0);
    void SetLimitText(int nChars) { LimitText(nChars); }
    int GetLimitText() const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL IsReadOnly() const;
    // Selects characters nStart up to nEnd; nEnd -1 to the end, nStart -1
    // removes the selection.
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);
    void GetSel(int& nStart, int& nEnd) const;
    void ReplaceSel(const char* pszText);

    // EM_SETSEL, EM_LIMITTEXT, EM_SETREADONLY, EM_SCROLLCARET, then CWnd's.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNativeEvent(int nEvent) override;

protected:
    void OnAttached() override;

    int m_nLimit = 0;        // characters, 0 = none
    bool m_bReadOnly = false;
};

class CButton : public CCtrlWnd
{
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const;
    void SetCheck(int nCheck);
    // Presses the button as the user would: BN_CLICKED to the parent (and a
    // check or radio button changes its state first).
    void Click();
    // Shows the named host icon ("IDI_BAR_SAVE") on the button; null removes.
    void SetIcon(HICON hIcon);
    HICON GetIcon() const { return m_hIcon; }

    // BM_GETCHECK, BM_SETCHECK, BM_CLICK, BM_SETIMAGE (IMAGE_ICON), then CWnd's.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNativeEvent(int nEvent) override;

protected:
    int m_nCheck = BST_UNCHECKED; // kept for unbound buttons
    HICON m_hIcon = nullptr;
};

class CComboBox : public CCtrlWnd
{
public:
    int AddString(const char* pszText);        // index of the new item
    int InsertString(int nIndex, const char* pszText);
    int DeleteString(int nIndex);              // items left, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                     // CB_ERR without a selection
    int SetCurSel(int nIndex);                 // -1 clears; CB_ERR out of range
    // First item after nStartAfter (-1: from the start) whose text begins
    // with pszText, case-insensitive; selects it. CB_ERR when none.
    int SelectString(int nStartAfter, const char* pszText);
    int FindString(int nStartAfter, const char* pszText) const;
    int FindStringExact(int nStartAfter, const char* pszText) const;
    void GetLBText(int nIndex, CText& strText) const;
    int GetLBText(int nIndex, char* pszBuffer) const; // length, or CB_ERR
    int GetLBTextLen(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR nData);
    DWORD_PTR GetItemData(int nIndex) const;   // CB_ERR out of range
    void LimitText(int nChars);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNativeEvent(int nEvent) override;
};

class CListBox : public CCtrlWnd
{
public:
    int AddString(const char* pszText);
    int InsertString(int nIndex, const char* pszText);
    int DeleteString(int nIndex);
    void ResetContent();
    int GetCount() const;
    // Single-selection lists: the selected item or LB_ERR.
    int GetCurSel() const;
    int SetCurSel(int nIndex);
    // Multi-selection lists.
    int GetSel(int nIndex) const;              // > 0 when selected
    int SetSel(int nIndex, BOOL bSelect = TRUE); // nIndex -1: every item
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, int* pIndexes) const;
    int GetText(int nIndex, CText& strText) const;
    int GetTextLen(int nIndex) const;
    int FindString(int nStartAfter, const char* pszText) const;
    int FindStringExact(int nStartAfter, const char* pszText) const;
    int SelectString(int nStartAfter, const char* pszText);
    int SetItemData(int nIndex, DWORD_PTR nData);
    DWORD_PTR GetItemData(int nIndex) const;
    // Tab stops in dialog units; a tab in an item's text moves to the next.
    BOOL SetTabStops(int nCount, const int* pStops);
    // A header row over the columns of a list whose items are tab-separated:
    // one heading per column, themselves separated by tabs ("Barcode\tDate
    // due"). The columns start at the tab stops; the last one takes the rest
    // of each item. The header takes its height from inside the list's
    // rectangle; items, selection and item data are untouched. Null or empty
    // removes the header. Given before the list is bound, the headings apply
    // when it is; a template's own headings stay until this is called.
    void SetHeadings(const char* pszHeadings);
    // The headings shown (tab-separated), empty when the list has no header.
    CText GetHeadings() const;
    void SetHorizontalExtent(int nPixels);
    // The width of each column of an LBS_MULTICOLUMN list, in pixels.
    void SetColumnWidth(int nPixels);
    int GetColumnWidth() const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    // Rows that fit in the visible area.
    int GetVisibleCount() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNativeEvent(int nEvent) override;

protected:
    void OnAttached() override;
    // After the header row came, went or changed.
    virtual void OnHeadingsChanged() {}

    std::vector<int> m_vecTabStops; // dialog units
    CText m_strHeadings;            // as last set; applied when bound
    bool m_bHeadingsSet = false;    // SetHeadings was called
};

// A list box whose lines carry check boxes (template kind DLG_CHECKLISTBOX).
// The parent hears CLBN_CHKCHANGE when the user checks or unchecks a line;
// a change made by code is silent. Click is the user's click on a line's
// check box, for scripts.
class CCheckListBox : public CListBox
{
public:
    int AddString(const char* pszText);
    // 1 checked, 0 unchecked; LB_ERR for a line that does not exist.
    int GetCheck(int nIndex) const;
    int SetCheck(int nIndex, int nCheck);
    void Click(int nIndex);

    void OnNativeEvent(int nEvent) override;
};

class CStatic : public CCtrlWnd
{
public:
    void SetIcon(HICON hIcon);
    HICON GetIcon() const { return m_hIcon; }

    // STM_SETICON, then CWnd's.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // A "{Tip}" static hands its new text on as the tooltip of its control.
    void OnWindowTextChanged() override;

    HICON m_hIcon = nullptr;
};

// The control an id names in pDialog, as the class T, or null when there is
// none or it is of another class.
template <class T>
T* GetDlgItemAs(const CWnd* pDialog, int nID)
{
    return pDialog ? dynamic_cast<T*>(pDialog->GetDlgItem(nID)) : nullptr;
}
