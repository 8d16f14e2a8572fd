// CResourceBoxContentsDlg: the items of one resource box or binder: add an
// item by its barcode, remove one, set an item's resource box status, and
// count how many are on loan. Opened modally by CResourceBoxDlg with the
// box barcode, the box copy's title (SetTitle, before it runs) and the mode.
// A box exists while it has rows; in binder mode the box copy's BINDER
// follows whether it has any. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombos.h"

#include <memory>

class CGrOwning;
class CGrOwned;
class CCopyBarcode;
class CResBRLK;
class CAutCatBRLK;
class CLAuthor;
class CLLoan;
class CLoanBarcode;

constexpr UINT IDD_RESOURCE_BOX_CONTENTS = 15205;
constexpr UINT IDD_RESOURCE_BOX_CONTENTS_LIST = 15204;

class CResourceBoxContentsDlg : public CFileMainDlg
{
public:
    static constexpr int IDC_BARCODE = 1000;
    static constexpr int IDC_STATUS = 1001;
    static constexpr int IDC_TOTAL = 1003;
    static constexpr int IDC_TEXTLINE = 1004;
    static constexpr int IDC_STATUS_LABEL = 1009;
    static constexpr int IDC_TIP_DELETE = 1010;
    static constexpr int IDC_TIP_ADD = 1011;
    static constexpr int IDC_BARCODE_LABEL = 1017;
    static constexpr int IDC_HELP = 57670;

    CResourceBoxContentsDlg(const char* pszBox, CWnd* pParent, bool bBinder);
    ~CResourceBoxContentsDlg() override;

    void SetTitle(const char* pszTitle) { m_strTitle = pszTitle ? pszTitle : ""; }
    const CText& GetBox() const { return m_strBox; }
    bool IsBinderMode() const { return m_bBinder; }
    CGrOwning* GetContents() const { return m_pContents.get(); }

    virtual void EnableFields(bool bEdit);

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreFind() override;
    int PreDelete() override;
    void EnableBrowse(bool) override {}

    void OnAddItem();
    void OnTotal();
    void OnBarcodeChange();

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The body of Add from the barcode check to the write; true when the
    // item was added.
    bool AddItem();
    void Refuse(unsigned nText, const CText& strTail = CText());
    void ClearToBind(const CText& strItem);
    void SetBoxBinder(bool bBinder);

    CText m_strBox;     // trimmed
    CText m_strTitle;
    CText m_strItem;    // the barcode edit
    bool m_bBinder;

    std::unique_ptr<CGrOwning> m_pContents; // the box's rows; the index view
    std::unique_ptr<CGrOwning> m_pCheck;
    std::unique_ptr<CCopyBarcode> m_pCopy;
    std::unique_ptr<CGrOwned> m_pOwned;
    std::unique_ptr<CResBRLK> m_pTitles;
    std::unique_ptr<CAutCatBRLK> m_pAutCat;
    std::unique_ptr<CLAuthor> m_pAuthor;
    std::unique_ptr<CLLoan> m_pLoan;
    std::unique_ptr<CLoanBarcode> m_pLoanBarcode;
    CALUCodesCombo m_comboStatus{'N'};
};
