// CBorrowerHolidaysPage: the Other page's "Holidays" sub-page: the periods
// the frame's borrower is unavailable (CLBorrhol), a small file-maintenance
// page of its own with a list of his periods (first and last day) and the
// two date edits of the period shown. It has no buttons: while it is the
// sub-page shown, the frame's Add, Edit/Save and Delete run here, and the
// page sets them, and the frame's default button, for its own state. A
// period is added through CAddHolidayDlg under the holiday table's logical
// lock, then shown for editing. UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/DateEdit.h"

#include <memory>

class CBorrowerOtherPage;
class CLBorrhol;

class CBorrowerHolidaysPage : public CFileMainDlg, public IBorrowerSubPage
{
public:
    static constexpr int IDC_START = 1038;
    static constexpr int IDC_END = 1182;
    static constexpr int IDC_LIST_AREA = 2016;

    CBorrowerHolidaysPage(CBorrowerOtherPage* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerHolidaysPage() override;

    // ---- overrides of the file dialog --------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    int ValidRecord() override;
    void SetControls(int nState) override;
    void EnableBrowse(bool) override {}
    int PreAdd() override;
    int PreDelete() override;

    // ---- own operations, in this order --------------------------------------
    // Shows the periods of the frame's borrower (record nRecNo, below 1
    // none) when it is another record than the one shown or bForce is set.
    void Load(long nRecNo, bool bForce) override;
    // The frame's toolbar commands, run here while the page is shown.
    virtual void OnEditSaveCommand() { OnEditsave(); }
    virtual void OnDeleteCommand() { OnDelete(); }
    virtual void OnAddCommand() { OnAdd(); }
    void SetEditable(bool bEditable) override;
    // Reads the period shown again.
    void Refresh() override { CFileMainDlg::Refresh(); }

    long GetLoadedRecNo() const { return m_nRecNo; }
    CLBorrhol* GetHolidays() const { return m_pHolidays.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The change log's title for the period shown.
    CText LogTitle();

    CBorrowerDetailsDlg* m_pFrame;   // not owned
    CBorrowerOtherPage* m_pOther;    // not owned
    CDateEdit m_editStart, m_editEnd;
    std::unique_ptr<CLBorrhol> m_pHolidays;
    long m_nRecNo = 0;
};
