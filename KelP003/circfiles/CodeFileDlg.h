// The loan categories' file dialogs and their rule dialogs share these
// (BorrowerLoanCategoryDlg.h, ResourceLoanCategoryDlg.h, LoanRuleDlg.h,
// ContractFeeRuleDlg.h):
//
// CAddCodeDlg: the add dialog that asks for the code of a new record, typed
// into an edit; CAddListCodeDlg the same with the code chosen from a
// look-up list. The code is refused when blank and answered trimmed; the
// caller cuts it to the field's width.
//
// CCodeFileDlg: a file dialog over a table keyed by one code field: its
// find list (code and description), the adding of a record under a new
// code and the deleting of the current record, each logged under the
// record's code (after the rule's category, for the rules); the wait cursor
// shows while they seek and write. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"

#include <functional>

class CAddCodeDlg : public CQorDlg
{
public:
    // nCodeID: the code's control in template nIDTemplate; nBlankText: the
    // module's text for a blank code, 0 for the file dialogs' own.
    CAddCodeDlg(UINT nIDTemplate, CWnd* pParent, int nCodeID, UINT nBlankText = 0);

    bool IsAccepted() const { return m_bAccepted; }
    CText GetCode() const { return m_strCode; }

protected:
    void OnOK() override;
    // The code as the control holds it.
    virtual CText ReadCode() { return GetDlgItemText(m_nCodeID); }
    int CodeID() const { return m_nCodeID; }

private:
    int m_nCodeID;
    UINT m_nBlankText;
    bool m_bAccepted = false;
    CText m_strCode;
};

// TCombo: a look-up list (LookUpCombos.h), filled when the dialog opens.
template <class TCombo>
class CAddListCodeDlg : public CAddCodeDlg
{
public:
    // comboArgs: what the list is constructed with.
    template <class... TArgs>
    CAddListCodeDlg(UINT nIDTemplate, CWnd* pParent, int nCodeID, UINT nBlankText, TArgs... comboArgs)
        : CAddCodeDlg(nIDTemplate, pParent, nCodeID, nBlankText), m_combo(comboArgs...)
    {
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CAddCodeDlg::DoDataExchange(pDX);
        DDX_Control(pDX, CodeID(), m_combo);
    }
    int InitDialog() override
    {
        if (!CAddCodeDlg::InitDialog())
            return 0;
        m_combo.Fill();
        GotoDlgCtrl(&m_combo);
        return 1;
    }
    CText ReadCode() override { return m_combo.GetCode(); }

private:
    TCombo m_combo;
};

class CCodeFileDlg : public CFileMainDlg
{
public:
    using CFileMainDlg::CFileMainDlg;

protected:
    // The find list of template nIDTemplate over the index view, by the
    // computed field pszListField (code and description).
    CWnd* CreateCodeFindDlg(UINT nIDTemplate, CDBViewOuter* pIndex, const char* pszListField);
    // Adds a record of strCode to the table, under its logical lock:
    // pszCodeField set and fnFill for the rest, the new record current and
    // locked; true when added. A code that exists is said, shown and found
    // instead; after a failure the record current before is current again.
    // The change is logged under strLogPrefix and the code.
    bool AddCodeRecord(CDBViewOuter& table, const char* pszCodeField, const CText& strCode,
                       const std::function<void()>& fnFill = {}, const CText& strLogPrefix = CText());
    // Deletes the current record under its lock, logged under strLogPrefix
    // and its code; 1 when deleted.
    int DeleteCodeRecord(CDBViewOuter& table, const char* pszCodeField, const CText& strLogPrefix = CText());
};
