// CLookUpEdit: a code edit with a search button and a description. The code
// typed (or set) is sought in the code view; the record found gives the
// description (shown in the description control, when one is named) and is
// the view's current record for the caller to read (RecNo, fields). The
// search button opens a find list over the name view (or the code view)
// and takes the chosen record's code. Whenever the record found changes the
// edit sends WM_LOOKUP_CHANGED to its parent. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

class CDBViewOuter;
class CQorDlg;

// Sent by a lookup edit to its parent when its choice changed. wParam the
// edit's control id, lParam the record number found (-1 none).
constexpr UINT WM_LOOKUP_CHANGED = 4143;

class CLookUpEdit : public CEdit
{
public:
    CLookUpEdit();
    ~CLookUpEdit() override;

    // ---- Set-up ------------------------------------------------------------------
    // The field of the code view holding the code, and the one describing it.
    void SetCodeField(const char* pszField);
    void SetDescField(const char* pszField);
    // The view sought by code (keyed by the code field); not owned.
    void SetCodeView(CDBViewOuter* pView);
    // The view the find list shows (keyed by name); not owned. Without one
    // the find list shows the code view.
    void SetCodeView2(CDBViewOuter* pView);
    CDBViewOuter* GetCodeView() const { return m_pCodeView; }
    CDBViewOuter* GetCodeView2() const { return m_pNameView; }
    // The search button's id in the parent dialog.
    void SetButton(int nID) { m_nButtonID = nID; }
    int GetButton() const { return m_nButtonID; }
    // A control of the parent dialog that shows the description (0: none).
    void SetDescID(int nID) { m_nDescID = nID; }
    // The find list's template (a plain list when the module declares none).
    void SetFindTemplate(UINT nID) { m_nFindTemplate = nID; }
    // Headings of the find list's two columns, description and code,
    // separated by a tab (empty: the template's, if any).
    void SetFindHeadings(const char* pszHeadings) { m_strFindHeadings = pszHeadings ? pszHeadings : ""; }
    // The modules' two settings (both set to 1 by them); kept for derived
    // edits, the base reads neither.
    void SetOption1(int n) { m_nOption1 = n; }
    void SetOption2(int n) { m_nOption2 = n; }
    int GetOption1() const { return m_nOption1; }
    int GetOption2() const { return m_nOption2; }

    // ---- The code --------------------------------------------------------------
    // Seeks the code and shows it; a blank code (six blanks, say) clears the
    // edit and the choice. A record found whose code field reads otherwise
    // than the code given (a key form) shows its code field; a code ending
    // in control characters that finds nothing shows nothing.
    void SetCode(const char* pszCode);
    // The code of the record found, as stored (trimmed; a date code field in
    // its display form); the typed text when nothing was found.
    CText GetCode() const;
    CText GetDesc() const { return m_strDesc; }
    // The record found in the code view, -1 none.
    long GetRecNo() const { return m_nRecNo; }
    bool IsFound() const { return m_nRecNo > 0; }

    // The search button: runs the find list modally and takes its choice.
    // pDlg: the dialog that owns the list (null: the edit's parent).
    void OnButton(CQorDlg* pDlg = nullptr);
    // The text changed (typed): seeks it. pDlg as for OnButton.
    void OnUpdate(CQorDlg* pDlg = nullptr);

protected:
    // Seeks strCode in the code view and updates the description; sends
    // WM_LOOKUP_CHANGED when the record found differs from before.
    void Lookup(const CText& strCode);

    CDBViewOuter* m_pCodeView = nullptr; // not owned
    CDBViewOuter* m_pNameView = nullptr; // not owned
    CText m_strCodeField;
    CText m_strDescField;
    int m_nButtonID = 0;
    int m_nDescID = 0;
    UINT m_nFindTemplate = 0;
    CText m_strFindHeadings;
    int m_nOption1 = 0;
    int m_nOption2 = 0;
    long m_nRecNo = -1;
    CText m_strCode; // the code of the record found
    CText m_strDesc;
    bool m_bSetting = false; // SetCode is changing the text: no second lookup
};
