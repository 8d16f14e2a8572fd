// CStringConversionDlg: the string conversions of MARC loads (template
// 22402): each text to convert, fixed at its add, with its replacement
// edited in place. CAddStringConversionDlg (template 22404) asks for the
// text of a new conversion. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "VUMAX32/LMarconv.h"

class CAddStringConversionDlg : public CQorDlg
{
public:
    explicit CAddStringConversionDlg(CWnd* pParent);
    const CText& GetText() const { return m_strText; }
    bool IsAccepted() const { return m_bAccepted; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    CText m_strText;
    bool m_bAccepted = false;
};

class CStringConversionDlg : public CFileMainDlg
{
public:
    CStringConversionDlg(CWnd* pParent, CPermission* pPermission);
    ~CStringConversionDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void PostEditSave() override;

    // Called by SetControls: the first has nothing to enable here; the
    // second makes the conversion editable (read only when false).
    virtual void EnableBrowse(bool bEnable);
    virtual void EnableFields(bool bEnable);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    CText m_strText;
    CEdit m_cText;
    CEdit m_cXlate;
    CLMarconv m_conversions;
};
