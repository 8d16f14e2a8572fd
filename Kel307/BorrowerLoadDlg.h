// CBorrowerLoadDlg: the borrower file load (template 30701). The staff
// choose a file of borrowers and its format (a load source listed under
// "IBorrowerLoadSource"), the borrower type and loan category of new
// borrowers, how new borrowers get barcodes (a next barcode, or ".NEXT."
// and a one-character prefix), Refresh, and the locale of the file. OK
// hands the settings to the load source, which prepares a load file that
// the host applies at its next shutdown; the dialog stays open for further
// loads. Define edits the field order of user-defined formats
// (FieldOrderDlg.h). A long prepare run shows its progress over the dialog
// with a Stop button. UI thread.
#pragma once

#include "KelDlg/ComponentCombo.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Progress.h"
#include "QORDB32/ProgressBar.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"

#include <memory>

class CLBorrCat;

class CBorrowerLoadDlg : public CQorDlg
{
public:
    static constexpr const char* kNextMarker = ".NEXT.";
    // Bytes of a file looked at to tell UTF-16 text from 8-bit text.
    static constexpr unsigned kLocaleSample = 1024;
    // Bytes of a file looked at, as its name is typed, to tell UTF-8 text
    // from a code page's.
    static constexpr unsigned kTextSample = 64 * 1024;

    CBorrowerLoadDlg(CWnd* pParent, CPermission* pPermission);
    ~CBorrowerLoadDlg() override;

    virtual void UpdateControls();
    // True when the load source ran and succeeded.
    virtual bool Load();
    virtual void Clear();

    // The field order confirmed in this dialog (line 1 and line 2), empty
    // until the editor's OK.
    const CText& GetOrderText() const { return m_strOrder; }
    const CText& GetUnavailableText() const { return m_strUnavailable; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;

    void OnBrowse();
    void OnFormatChange();
    void OnDefine();

private:
    class CProgress;

    void OnFileUpdate();
    void OnNextUpdate();
    void OnNextKillFocus();
    void OnPrefixChange();
    void OnNextBarcode();
    void OnOKFocus();
    void OnStop();
    // What a file's bytes say of its text.
    enum class EFileText
    {
        Utf16,     // UTF-16 (IsTextUnicode of its first bytes)
        Utf8,      // UTF-8 with characters past ASCII
        Ascii,     // ASCII alone: reads alike in every locale
        EightBit,  // bytes past 127 that are not UTF-8: a code page's
    };
    // The text of the file: from its first kTextSample bytes, or with
    // bWhole from all of them. Throws CFileException* when the file cannot
    // be read.
    static EFileText GetFileText(const CText& strPath, bool bWhole);
    static bool IsLoadableFile(const CText& strPath);

    CLocaleCombo m_cbLocale;
    CButton m_chkRefresh;
    CQorButton m_btnDefine;
    CBorrowerTypeCombo m_cbType;
    CButton m_btnBrowse;
    CComponentCombo m_cbFormat;
    CButton m_btnOK;
    CEdit m_editNext;
    CEdit m_editFile;
    CBorrLoanCatCombo m_cbLoanCat;
    CEdit m_editPrefix;
    std::unique_ptr<CLBorrCat> m_pLoanCats;
    CButton m_btnNextBarcode;
    CText m_strOrder;
    CText m_strUnavailable;
    CProgressBar m_progress;
    CButton m_btnStop;
    bool m_bStop = false;
};
