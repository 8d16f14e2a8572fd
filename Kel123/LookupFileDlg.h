// CLookupFileDlg: the list-and-edit dialog of one lookup type (template
// 12301), shared by the twelve lookup components: a code fixed at its add,
// a description edited in place. CAddLookupDlg (template 12302) asks for
// the code of a new lookup item. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "VUMAX32/LLucodes.h"

class CAddLookupDlg : public CQorDlg
{
public:
    CAddLookupDlg(char cType, int nMaxLength, CWnd* pParent);
    // The code as entered, and whether OK accepted it.
    const CText& GetCode() const { return m_strCode; }
    bool IsAccepted() const { return m_bAccepted; }

    // Whether a code entered for this type may be added: not blank, and for
    // sites a whole number from 1 to 999.
    static bool IsAcceptable(char cType, const CText& strCode);

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    char m_cType;
    int m_nMaxLength;
    CText m_strCode;
    bool m_bAccepted = false;
};

class CLookupFileDlg : public CFileMainDlg
{
public:
    // The three string ids of the menu place (-1: submenu or item left out
    // of the caption) and the lookup type letter.
    CLookupFileDlg(unsigned nMenuText, int nSubmenuText, int nItemText, char cType, CWnd* pParent,
                   CPermission* pPermission);
    ~CLookupFileDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;

    // Called by SetControls: the first has nothing to enable here; the
    // second makes the description editable (read only when false).
    virtual void EnableBrowse(bool bEnable);
    virtual void EnableFields(bool bEnable);

    char GetType() const { return m_cType; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    unsigned m_nMenuText;
    int m_nSubmenuText;
    int m_nItemText;
    char m_cType;
    CText m_strCode;
    CText m_strDesc;
    CEdit m_cDesc;
    CLLucodes m_codes;      // the whole table: its logical lock serialises adds
    CALUCodes m_typeCodes;  // the codes of this type, index 0
};
