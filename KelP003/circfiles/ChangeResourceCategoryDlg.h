// CChangeResourceCategoryDlg: gives every copy of every title on the
// barcode clipboard whose loan category is one of those chosen to change
// from the category chosen to change to, permanently or until a restore
// date (the copy keeps the category it had and the date; restoring is done
// elsewhere, and the system parameters note that temporary changes wait).
// The run works on the UI thread title by title, the progress bar moving
// once per title; between titles the queued messages are handled, so the
// Change button (then reading "Cancel"), Escape and the close box stop the
// run after the title in hand. The dialog never closes during a run.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/ProgressBar.h"
#include "QORDB32/QorDlg.h"

#include <memory>

class CLType;
class CLClipbd;
class CLBaritem;
class CCopyBRLK;

constexpr UINT IDD_CHANGE_RESOURCE_CATEGORY = 16301;

class CChangeResourceCategoryDlg : public CQorDlg
{
public:
    static constexpr int IDC_CHANGE = 1027;
    static constexpr int IDC_RESTORE_DATE = 1157;
    static constexpr int IDC_TO = 1436;
    static constexpr int IDC_FROM = 1437;
    static constexpr int IDC_TEMPORARY = 1438;
    static constexpr int IDC_PERMANENT = 1439;
    static constexpr int IDC_CLIPBOARD = 1441;
    static constexpr int IDC_PROGRESS = 1442;
    static constexpr int IDC_HELP = 57670;

    CChangeResourceCategoryDlg(CWnd* pParent, CPermission* pPermission);
    ~CChangeResourceCategoryDlg() override;

    virtual void EnableInputs(bool bEnable);

    bool IsRunning() const { return m_bRunning; }
    CProgressBar& GetProgress() { return m_progress; }

    void OnClipboard();
    void OnChange();
    void OnTemporary();
    void OnPermanent();
    void OnUpdateDate();

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

private:
    // Steps 3 to 7 of a run: the titles of the clipboard, one by one.
    void Run();
    // The copies of the title the copies view is restricted to; true when
    // a temporary change was written.
    bool ChangeTitle(const CText& strSources, const CText& strTarget, bool bTemporary, const CDate& restore);
    void EndRun();

    std::unique_ptr<CLType> m_pTypes;
    std::unique_ptr<CLClipbd> m_pClipboard;
    std::unique_ptr<CLBaritem> m_pCopies;
    std::unique_ptr<CCopyBRLK> m_pTitleCopies;
    bool m_bOpened = false;

    CText m_strDate;
    int m_nChoice = 0; // 0 temporary, 1 permanent
    bool m_bRunning = false;
    bool m_bCancel = false;

    CRLCatCombo m_comboTo;
    CDateEdit m_editDate;
    CProgressBar m_progress;
};
