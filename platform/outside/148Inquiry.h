// Stand-in of the outside catalogue inquiry, component "148": a dialog in
// which a borrower at a self-circulation desk looks titles up by the start
// of their title and sees what the catalogue holds. It only reads (CResTitle,
// CCopyBrlk); nothing it does changes a table.
//
// It honours the rights its caller grants in m_DlgPermission: the found list
// prints (to the printer service's default printer) only with the print
// right; searching needs no right, since it shows only what the catalogue
// shows anyone. Run with Do(true) on the UI thread; the dialog is modal.
#pragma once

#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <vector>

class CInquiryDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5148;
    static constexpr int IDC_TEXT = 1001;
    static constexpr int IDC_SEARCH = 1002;
    static constexpr int IDC_LIST = 1003;
    static constexpr int IDC_PRINT = 1004;
    static constexpr int IDC_STATUS = 1005;
    // Lines shown at most for one search.
    static constexpr int kMaxLines = 200;

    explicit CInquiryDlg(CPermission* pPermission);
    ~CInquiryDlg() override;

    // Lists the titles whose title begins with pszText (case and accents as
    // the title index orders them); returns how many were found.
    int Search(const char* pszText);
    // Prints the found lines; false without the print right, with nothing
    // found, or when no printer could be had.
    bool PrintList();
    const std::vector<CText>& GetLines() const { return m_vecLines; }

protected:
    int InitDialog() override;
    void OnSearch();
    void OnPrint();

private:
    bool MayPrint() const;

    std::vector<CText> m_vecLines; // the last search's lines
};

class C148Inquiry : public CDlgComponent
{
public:
    C148Inquiry();
    ~C148Inquiry() override;

protected:
    CQorDlg* NewDialog() override;
};
