// CQorDlg: the dialog base of every dialog, panel and page. Its controls come
// from the template registered under its template id (DlgTemplate.h); the
// dialog object itself is the window that receives WM_COMMAND from them and
// the messages posted or sent to it.
//
// Life of a dialog
// - The constructor only records its arguments and fills the message table
//   (MapCommand, MapMessage); it may run on any thread. Nothing is shown.
// - DoModal asks the user service (win/User.h) to run the dialog. The program
//   shows it on the UI thread, also when a worker asks (the worker waits);
//   a test's script builds it, runs its handler on the UI thread and reads
//   the result. Create shows it modeless (kind 2, a page, as a child of its
//   parent's widget).
// - Building makes the controls, then InitDialog runs (the base binds the
//   controls and moves the data in with UpdateData(FALSE)); InitDialog
//   returning 0 ends the dialog with 3. PostInitDialog runs once the dialog
//   is up; EndDialog(code) closes a modal dialog with that result;
//   PostEndDialog runs after the controls are gone.
// - Commands from controls arrive as WM_COMMAND(MAKEWPARAM(id, code), hwnd):
//   OnCommand looks the pair up in the message table, then IDOK and IDCANCEL
//   go to OnOK and OnCancel. Window messages look up MapMessage entries.
//   A CException (by pointer or by value) that escapes a handler is reported
//   with its own error report (ReportError) and never reaches the caller.
// - Windows live on the UI thread: everything but the constructor, DoModal
//   and PostMessage must be called there.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"
#include "win/Wnd.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

class CException;
class CPermission;
class CQorDlg;
class CThumbButton;
class CThumbTab;
struct CQorDlgPrivate;

// Data exchange between a dialog's controls and its members; see DDX_ below.
class CDataExchange
{
public:
    CDataExchange(CQorDlg* pDlg, bool bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlg) {}

    // The control nID; remembers it as the one a failure focuses. Null when
    // the dialog has no such control.
    CWnd* PrepareCtrl(int nID);
    // Ends the exchange: focuses the last prepared control and makes
    // UpdateData answer FALSE. Report the reason to the user first.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate; // true: controls to members; false: members to controls
    CQorDlg* m_pDlgWnd;
    int m_nLastID = 0;        // the control prepared last
};

// Puts rControl in place of the dialog's own object for control nID (once;
// later exchanges do nothing).
void DDX_Control(CDataExchange* pDX, int nID, CCtrlWnd& rControl);
// Text of control nID. Numbers are read with the C locale; a text that is not
// a number is refused with the standard message and fails the exchange.
void DDX_Text(CDataExchange* pDX, int nID, CText& value);
void DDX_Text(CDataExchange* pDX, int nID, int& value);
void DDX_Text(CDataExchange* pDX, int nID, long& value);
void DDX_Text(CDataExchange* pDX, int nID, double& value);
// Check state of a check box: 0, 1 or 2.
void DDX_Check(CDataExchange* pDX, int nID, int& value);
// The radio group that starts at nID (the radios that follow it in the
// template up to the next WS_GROUP or non-radio item): the index of the
// checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nID, int& value);
// Index of the selected item of a combo or single-selection list box.
void DDX_CBIndex(CDataExchange* pDX, int nID, int& value);
void DDX_LBIndex(CDataExchange* pDX, int nID, int& value);
// Range checks, run only when saving: out of range is refused with the
// standard message and fails the exchange.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long nMin, long nMax);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double fMin, double fMax);
void DDV_MaxChars(CDataExchange* pDX, const CText& value, int nChars);

class CQorDlg : public CWnd
{
public:
    // nKind: 1 a dialog, 2 a page or panel (a child of its parent).
    // pPermission: the rights of the dialog's user; may be null (nothing is
    // restricted). Neither pointer is owned.
    CQorDlg(UINT nIDTemplate, CWnd* pParent = nullptr, int nKind = 1, CPermission* pPermission = nullptr);
    // A page of a frame's page set: its tab value and the mode button that
    // shows it.
    CQorDlg(UINT nIDTemplate, CWnd* pParent, int nKind, CPermission* pPermission, int nTab, CThumbButton* pButton);
    ~CQorDlg() override;

    // ---- Running ------------------------------------------------------------

    // Runs the dialog modally through the user service; returns the code
    // given to EndDialog (IDOK, IDCANCEL, 3 when InitDialog failed, -1 when
    // the template is missing). Any thread.
    virtual INT_PTR DoModal();
    // Builds and shows the dialog modeless; FALSE when it already exists,
    // the template is missing or InitDialog failed. UI thread.
    virtual BOOL Create(CWnd* pParent = nullptr);
    BOOL Create(UINT nIDTemplate, CWnd* pParent);
    // Closes the dialog. While IncNoClose holds, the end waits for the last
    // DecNoClose.
    virtual void EndDialog(int nResult);
    // Modeless dialogs: removes the controls and the window.
    BOOL DestroyWindow() override;
    // TRUE between building and the end of a modal run or DestroyWindow.
    bool IsOpen() const;
    bool IsModal() const;
    // The code the last run ended with (0 before).
    INT_PTR GetResult() const { return m_nResult; }

    // Moves data: TRUE from controls to members (with validation), FALSE from
    // members to controls. Answers FALSE when the exchange failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // ---- Services ------------------------------------------------------------

    // A message box owned by the dialog, through the user service; null
    // caption: the dialog's caption.
    int MessageBoxA(const char* pszText, const char* pszCaption = nullptr, UINT nType = MB_OK);
    int MessageBox(const char* pszText, const char* pszCaption = nullptr, UINT nType = MB_OK)
    {
        return MessageBoxA(pszText, pszCaption, nType);
    }

    // Holds off closing while the dialog fills its controls; counted.
    void IncNoClose();
    void DecNoClose();
    bool IsNoClose() const { return m_nNoClose > 0; }

    // Wait cursor over the application; counted, ends with the dialog.
    void BeginWaitCursor();
    void EndWaitCursor();
    bool IsWaitCursor() const { return m_nWaitCursor > 0; }

    // Size step: 0 the template's size, each step a quarter larger. Derived
    // dialogs run the base first, then place what they placed by hand.
    virtual void Size(int nStep);
    int GetSizeStep() const { return m_nSizeStep; }
    // Factor for nStep relative to the template size (1.0 at step 0).
    static double GetScale(int nStep);

    // Default button id (the template's BS_DEFPUSHBUTTON, else IDOK).
    int GetDefID() const { return m_nDefID; }
    void SetDefID(int nID);

    // ---- Accelerators ----------------------------------------------------------

    // Modifier bits of an accelerator key (the Win32 FSHIFT, FCONTROL, FALT).
    enum : UINT
    {
        AccelShift = 0x04,
        AccelControl = 0x08,
        AccelAlt = 0x10,
    };
    // Adds a key to the dialog's accelerator table. While the dialog or one of
    // its controls has the focus, the key sends WM_COMMAND with
    // MAKEWPARAM(nCommand, 1) and no control window to the dialog, as a Win32
    // accelerator does. nKey: 'A' to 'Z', '0' to '9'. The table lives as long
    // as the dialog object; the keys act while the dialog is open.
    void AddAccelerator(UINT nModifiers, UINT nKey, int nCommand);
    // The key's command sent as the table gives it; false when the table has
    // no such key (nothing is sent). UI thread.
    bool TranslateAccelerator(UINT nModifiers, UINT nKey);

    // ---- Controls by id -------------------------------------------------------

    CText GetDlgItemText(int nID) const;
    void SetDlgItemText(int nID, const char* pszText);
    int GetDlgItemInt(int nID, BOOL* pbTrans = nullptr) const;
    void SetDlgItemInt(int nID, int nValue);
    void CheckDlgButton(int nID, int nCheck);
    int IsDlgButtonChecked(int nID) const;
    // Checks nCheck and clears the others from nFirst to nLast.
    void CheckRadioButton(int nFirst, int nLast, int nCheck);
    // The checked radio between nFirst and nLast, or 0.
    int GetCheckedRadioButton(int nFirst, int nLast) const;
    // Moves the focus to the control.
    void GotoDlgCtrl(CWnd* pControl);

    // ---- Identity ------------------------------------------------------------

    UINT GetTemplateID() const { return m_nIDTemplate; }
    int GetKind() const { return m_nKind; }
    CPermission* GetPermission() const { return m_pPermission; }
    // The page's tab value in its page set and its mode button (pages only).
    int GetTab() const { return m_nTab; }
    CThumbButton* GetThumbButton() const { return m_pThumbButton; }
    // The page set the page belongs to (CThumbTab keeps it), or null.
    CThumbTab* GetPageSet() const { return m_pPageSet; }
    void SetPageSet(CThumbTab* pPageSet) { m_pPageSet = pPageSet; }
    // The caption (the template's until SetWindowText changes it).
    CText GetCaption() const;

    // Place and size in pixels (within the parent for a page).
    void MoveWindow(int x, int y, int cx, int cy);
    void GetWindowRect(int& x, int& y, int& cx, int& cy) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void* GetNativeWidget() const override;

    // Dialog layer only: the widget state behind the dialog.
    CQorDlgPrivate* GetPrivate() const { return m_pPrivate.get(); }

protected:
    // ---- Overridables ----------------------------------------------------------

    virtual void DoDataExchange(CDataExchange* pDX) {}
    // Binds and fills the controls; 0 ends the dialog with 3.
    virtual int InitDialog();
    // After the dialog is up (modal: once it shows; modeless: after Create).
    virtual void PostInitDialog() {}
    // After the controls are gone; the members are still there.
    virtual void PostEndDialog() {}
    // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    virtual void OnCancel();
    // WM_COMMAND: the message table first, then IDOK/IDCANCEL. TRUE when
    // handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Shows a handler's exception to the user (its ReportError).
    virtual void ReportException(const CException& e);

    // ---- Message table (fill it in the constructor) ------------------------------

    // Runs pfn when control nID sends nCode (BN_CLICKED, EN_CHANGE ...).
    template <class T>
    void MapCommand(int nID, WORD nCode, void (T::*pfn)())
    {
        AddCommand(nID, nID, nCode, [this, pfn](UINT) { (static_cast<T*>(this)->*pfn)(); });
    }
    // Runs pfn(id) for any control from nFirst to nLast sending nCode.
    template <class T>
    void MapCommandRange(int nFirst, int nLast, WORD nCode, void (T::*pfn)(UINT))
    {
        AddCommand(nFirst, nLast, nCode, [this, pfn](UINT nID) { (static_cast<T*>(this)->*pfn)(nID); });
    }
    // Runs pfn for window message nMessage; its answer is the message's.
    template <class T>
    void MapMessage(UINT nMessage, LRESULT (T::*pfn)(WPARAM, LPARAM))
    {
        AddMessage(nMessage, [this, pfn](WPARAM w, LPARAM l) { return (static_cast<T*>(this)->*pfn)(w, l); });
    }
    void AddCommand(int nFirst, int nLast, WORD nCode, std::function<void(UINT)> fn);
    void AddMessage(UINT nMessage, std::function<LRESULT(WPARAM, LPARAM)> fn);

    // Runs fn and reports a CException it throws; false when one was thrown.
    bool Guarded(const std::function<void()>& fn);

    void OnWindowTextChanged() override;
    void OnEnableChanged() override;
    void OnShowChanged() override;

private:
    friend struct CQorDlgPrivate;
    friend class CDataExchange;

    struct CCommandEntry
    {
        int nFirst;
        int nLast;
        WORD nCode;
        std::function<void(UINT)> fn;
    };

    // Builds the widgets and controls and runs InitDialog; false when the
    // dialog cannot open (it is then torn down again). UI thread.
    bool Open(bool bModal);
    // Hides the Help buttons (ID_HELP, IDHELP or captioned "Help") whose
    // command no handler answers.
    void HideIdleHelp();
    // Removes widgets and controls, runs PostEndDialog. UI thread.
    void Close();
    INT_PTR RunShown();
    INT_PTR RunScripted(const std::function<INT_PTR(CWnd*)>& fnHandler);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;            // not owned
    int m_nKind;                   // 1 dialog, 2 page
    CPermission* m_pPermission;    // not owned, may be null
    int m_nTab = 0;
    CThumbButton* m_pThumbButton = nullptr; // not owned
    CThumbTab* m_pPageSet = nullptr;        // not owned; tells it when shown
    struct CAccelerator
    {
        UINT nModifiers;
        UINT nKey;
        int nCommand;
    };
    // Gives the open dialog's widget one shortcut per accelerator.
    void InstallAccelerators();

    std::vector<CCommandEntry> m_vecCommands;
    std::vector<CAccelerator> m_vecAccelerators;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_mapMessages;
    std::unique_ptr<CQorDlgPrivate> m_pPrivate; // widgets; null while closed
    INT_PTR m_nResult = 0;
    int m_nDefID = IDOK;
    int m_nNoClose = 0;
    bool m_bEndPending = false;    // EndDialog came while IncNoClose held
    int m_nPendingResult = 0;
    int m_nWaitCursor = 0;
    int m_nSizeStep = 0;
};

// The dialog's wait cursor for an operation, ended however it ends.
class CWaitScope
{
public:
    explicit CWaitScope(CQorDlg& dlg) : m_dlg(dlg) { m_dlg.BeginWaitCursor(); }
    ~CWaitScope() { m_dlg.EndWaitCursor(); }
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;

private:
    CQorDlg& m_dlg;
};

// The dialog's closing held off for a scope (IncNoClose/DecNoClose).
class CNoCloseScope
{
public:
    explicit CNoCloseScope(CQorDlg& dlg) : m_dlg(dlg) { m_dlg.IncNoClose(); }
    ~CNoCloseScope() { m_dlg.DecNoClose(); }
    CNoCloseScope(const CNoCloseScope&) = delete;
    CNoCloseScope& operator=(const CNoCloseScope&) = delete;

private:
    CQorDlg& m_dlg;
};
