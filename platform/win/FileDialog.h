// CFileDialog: the file chooser for opening or saving one file, shaped as the
// class library's. DoModal goes through the user service (win/User.h) as
// every modal moment does: the program shows the toolkit's file dialog on
// the UI thread; a test scripts it with CScriptedUser::OnModal
// (CFileDialog::IDD_FILE_OPEN or IDD_FILE_SAVE), its handler setting the
// chosen path with SetPathName and answering IDOK or IDCANCEL.
//
// The filter is the class library's: pairs "description|pattern" joined by
// '|' and ended by "||" ("Data Files (*.dat)|*.dat|All Files (*.*)|*.*||").
// OFN flags are accepted and kept; the chooser always asks before it
// replaces a file when saving.
#pragma once

#include "QORDB32/Text.h"
#include "win/Wnd.h"

#include <utility>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog : public CWnd
{
public:
    // The template ids under which the user service sees the two choosers.
    static constexpr UINT IDD_FILE_OPEN = 0xF0F1;
    static constexpr UINT IDD_FILE_SAVE = 0xF0F2;

    // bOpenFileDialog TRUE: choose a file to open; FALSE: a file to save.
    // pszDefExt the extension added to a typed name without one (no dot);
    // pszFileName the name proposed; pszFilter as in the file header.
    explicit CFileDialog(BOOL bOpenFileDialog, const char* pszDefExt = nullptr, const char* pszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* pszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    // IDOK when a file was chosen, IDCANCEL otherwise.
    virtual INT_PTR DoModal();

    // The chosen path (empty until one is chosen, and after a cancel).
    CText GetPathName() const { return m_strPath; }
    // The name and the extension of the chosen path.
    CText GetFileName() const;
    CText GetFileExt() const;
    // Sets the chosen path: the scripted user's answer.
    void SetPathName(const char* pszPath) { m_strPath = pszPath ? pszPath : ""; }

    // The chooser's title (the class library's lpstrTitle); empty: the
    // toolkit's own ("Open", "Save As").
    void SetTitle(const char* pszTitle) { m_strTitle = pszTitle ? pszTitle : ""; }
    const CText& GetTitle() const { return m_strTitle; }
    // The folder the chooser opens in (the process's current directory is
    // left alone); empty: the toolkit's choice.
    void SetInitialDir(const char* pszDir) { m_strInitialDir = pszDir ? pszDir : ""; }
    const CText& GetInitialDir() const { return m_strInitialDir; }
    // The chooser shows itself topmost and in the foreground.
    void SetTopmost(bool bTopmost) { m_bTopmost = bTopmost; }
    bool IsTopmost() const { return m_bTopmost; }
    // The chooser and its controls laid out right to left.
    void SetRightToLeft(bool bRTL) { m_bRightToLeft = bRTL; }
    bool IsRightToLeft() const { return m_bRightToLeft; }

    bool IsOpenDialog() const { return m_bOpen; }
    const CText& GetDefExt() const { return m_strDefExt; }
    DWORD GetFlags() const { return m_dwFlags; }
    // The filter's (description, pattern) pairs in order.
    const std::vector<std::pair<CText, CText>>& GetFilters() const { return m_vecFilters; }

private:
    INT_PTR ShowNative();

    bool m_bOpen;
    CText m_strDefExt;
    CText m_strInitial;   // the proposed name
    DWORD m_dwFlags;
    std::vector<std::pair<CText, CText>> m_vecFilters;
    CWnd* m_pParent;      // not owned
    CText m_strPath;      // the chosen path
    CText m_strInitialDir;
    CText m_strTitle;
    bool m_bTopmost = false;
    bool m_bRightToLeft = false;
};
