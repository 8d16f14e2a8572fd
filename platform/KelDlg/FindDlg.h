// CFindDlg: the find list of a file-maintenance dialog or a lookup. It lists
// the records of its index view, one line each, and tells its notify window
// (the parent) which record the user moved to or chose. Used two ways:
// - as a page inside its file dialog: SetIndex, the columns, then Create;
//   each selection posts WM_FINDDLG_CHOSEN to the parent;
// - modally (DoModal): OK ends with the chosen record, whose number
//   GetSelectedRecNo answers and on which the index view then stands.
//
// The list is the first list box of the find template; when no template is
// registered under the id given, the dialog registers a plain one (a list,
// OK and Cancel). Lines are read through the view the caller handed in,
// whose position is put back after each fill. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <string>
#include <vector>

class CDBViewOuter;
class CSimpleAddDlg;

// Messages of the find list (numbers fixed: modules compare them by value).
// To the find list: select the line of record lParam (refilling around it).
constexpr UINT WM_FINDDLG_GOTO = 4126;
// From the find list to its notify window: the user moved to or chose the
// record lParam (a record number); also after a record was created from
// the list. Posted.
constexpr UINT WM_FINDDLG_CHOSEN = 4138;
// To the find list from its notify window: the chosen record lParam was
// shown (wParam nonzero) or refused (0); a refused choice puts the
// selection back on the record shown before.
constexpr UINT WM_FINDDLG_REPLY = 4159;

class CFindDlg : public CQorDlg
{
public:
    // nMode: 0 a page of its parent, anything else a dialog of its own.
    CFindDlg(UINT nIDTemplate, CWnd* pParent, int nMode = 0, CPermission* pPermission = nullptr);
    // A page of its parent's page set (CThumbTab): shown by the thumb
    // button pButton, whose id is its tab value nTab.
    CFindDlg(UINT nIDTemplate, CWnd* pParent, CPermission* pPermission, int nTab, CThumbButton* pButton);
    ~CFindDlg() override;

    // Modal use: OK needs a selected line and leaves the index view on it.
    INT_PTR DoModal() override;
    // Page use: shown inside pParent (default: the constructor's parent).
    BOOL Create(CWnd* pParent = nullptr) override;
    using CQorDlg::Create;
    // A new record asked from the list. With an entry dialog (CreateNewDlg):
    // PreNew; the entry dialog, preset with the search text (the list's own
    // edit 2015, else its parent's); on OK the entry is added (AddNewItem).
    // Run modally, the list then ends with OK on the new record; as a page
    // it goes to the record and tells the notify window (WM_FINDDLG_CHOSEN).
    // Without an entry dialog the command id goes to the notify window.
    // PostNew last in both cases.
    void OnNew();

    // ---- Set-up (before Create or DoModal) ---------------------------------
    // The key column of each line (the field the typed key is sought in).
    void SetField(const char* pszField);
    // A further column, after a tab.
    void AddField(const char* pszField);
    // A computed line of the view ("BORR_FINES") used as the whole line.
    void SetListField(const char* pszField);
    void SetNumLines(int nLines);
    int GetNumLines() const { return m_nNumLines; }
    // Tab stops of the list, in dialog units.
    void SetTabStops(int nCount, const int* pStops);
    void SetHorizontalExtent(int nPixels) { m_nExtent = nPixels; }
    // A header row over the columns: the headings separated by tabs, one per
    // column (CListBox::SetHeadings).
    void SetHeadings(const char* pszHeadings);
    // Characters of a typed key that are sought (0: the index's key width).
    void SetSearchKeyLength(int nLength) { m_nSearchKeyLength = nLength; }
    int GetSearchKeyLength() const { return m_nSearchKeyLength; }
    // The library's numeric setting (1000 or 2000) and the second setting;
    // kept for derived lists, the base reads neither.
    void SetSetting(int nSetting) { m_nSetting = nSetting; }
    int GetSetting() const { return m_nSetting; }
    void SetSetting2(int nSetting) { m_nSetting2 = nSetting; }
    int GetSetting2() const { return m_nSetting2; }
    // The command the parent runs for a new record asked from the list
    // (2000, its Add): sent as WM_COMMAND to the notify window.
    void SetCommandID(int nID) { m_nCommandID = nID; }
    // The template of the entry dialog the default CreateNewDlg makes (a
    // CSimpleAddDlg); 0 (default) none.
    void SetNewTemplate(UINT nID) { m_nNewTemplate = nID; }
    UINT GetNewTemplate() const { return m_nNewTemplate; }
    // Who hears WM_FINDDLG_CHOSEN; by default the parent.
    void SetNotifyWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd; }

    int GetIndex() const { return m_nIndex; }
    CDBViewOuter* GetIndexView(int nIndex = -1) const;

    // ---- Reading ------------------------------------------------------------
    // The record of the selected line, -1 when none.
    long GetSelectedRecNo() const;
    int GetLineCount() const;
    CText GetLineText(int nLine) const;
    bool IsDisabled() const { return m_bDisabled; }
    // Selects the line of record nRecNo (filling around it when needed) and
    // tells the notify window when bNotify; false when the record is not in
    // the list.
    bool SelectRecNo(long nRecNo, bool bNotify = false);
    // Seeks the typed key in the index view; the list then shows the record
    // found (the first one after it, or the last record). False when the
    // view has no record at all.
    bool FindKey(const char* pszKey);

    // ---- Own virtual operations, in this order -------------------------------
    // The dialog that asks for a new record's key; null: the list offers none.
    // The default makes a CSimpleAddDlg on the new-entry template, if set.
    virtual CSimpleAddDlg* CreateNewDlg();
    // Appends the entry through the index view (its AddItem) and leaves the
    // view on the new record; answers its code, empty when nothing was added.
    virtual CText AddNewItem(const char* pszText);
    // The entry was accepted but nothing could be added.
    virtual void OnNewRefused() {}
    virtual int PreFind();
    virtual void PostFind();
    virtual int PreIndex1();
    virtual int PreIndex2();
    virtual int PreIndex3();
    virtual int PreIndex4();
    virtual int PreIndex5();
    virtual void PostIndex1();
    virtual void PostIndex2();
    virtual void PostIndex3();
    virtual void PostIndex4();
    virtual void PostIndex5();
    virtual int PreNew();
    virtual void PostNew();
    // Refills the list around the current record of the index view.
    virtual void FillListBox();
    // Makes index nIndex (0 or 1) current and refills.
    virtual void ChangeIndex(int nIndex);
    // Positions the index view on nRecNo and selects its line; bNotify tells
    // the notify window. Nonzero when the record exists.
    virtual int GoTo(long nRecNo, int bNotify = 0);
    // While disabled the list takes no selection (its file dialog edits).
    virtual void Disable();
    virtual void Enable();
    virtual void Minimise();
    virtual void Restore();
    // Called after each fill with the list; for derived lists.
    virtual void Hook();
    virtual void Close();
    virtual void Focus();
    // nIndex 0 or 1: the view listed in that order.
    virtual void SetIndex(int nIndex, CDBViewOuter* pView);
    virtual int Next();
    virtual int Previous();
    // The line shown for the current record of the index view.
    virtual CText GetLine();
    virtual void DisableActions(int bDisable);

protected:
    int InitDialog() override;
    // The list's own buttons when nothing else handles them: New (2016)
    // runs OnNew, SEARCH (2003) seeks the text of the search edit (2015).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnGotoMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnReplyMessage(WPARAM wParam, LPARAM lParam);

    void OnSelChange();
    void OnDblClk();
    void Notify(long nRecNo);
    CListBox* GetList() const;

    CDBViewOuter* m_apIndex[2] = {nullptr, nullptr}; // not owned
    int m_nIndex = 0;
    int m_nMode;
    CText m_strField;
    std::vector<CText> m_vecFields;
    CText m_strListField;
    int m_nNumLines = 10;
    std::vector<int> m_vecTabStops; // dialog units
    int m_nExtent = 0;              // pixels, 0 none
    CText m_strHeadings;            // tab-separated, empty: the template's
    int m_nSearchKeyLength = 0;
    int m_nSetting = 0;
    int m_nSetting2 = 0;
    int m_nCommandID = 0;
    UINT m_nNewTemplate = 0;
    CWnd* m_pNotifyWnd = nullptr;   // not owned; null: the parent
    CWnd* m_pParentWnd;             // not owned
    int m_nListID = 0;              // the list's control id in the template
    std::vector<long> m_vecRecNos;  // record number of each line
    long m_nSelectedRecNo = -1;
    long m_nShownRecNo = -1;        // last record the notify window accepted
    bool m_bDisabled = false;
    bool m_bActionsDisabled = false;
};
