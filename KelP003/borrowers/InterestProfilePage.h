// CInterestProfilePage: the Other page's "Interests" sub-page: the frame's
// borrower's interest profile (CLSDI), entries naming an author, department,
// periodical, series, subject or topic with an optional range of
// suitability levels. A small file-maintenance page of its own with a list
// of his entries above the entry shown; like the Holidays sub-page it works
// on the frame's toolbar. Entries are added through CAddInterestDlg (again
// and again until Cancel), stored under the code a see-reference gives,
// and refused when the same entry exists without levels or their level
// ranges meet; only the level range of an entry is edited in place. The
// adds are checked and written under the profile table's logical lock.
// UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "VUMAX32/LSDI.h"

#include <memory>

class CBorrowerOtherPage;

class CInterestProfilePage : public CFileMainDlg, public IBorrowerSubPage
{
public:
    static constexpr int IDC_FILE = 1027;
    static constexpr int IDC_ENTRY = 1029;
    static constexpr int IDC_LEVEL_FROM = 1026;
    static constexpr int IDC_LEVEL_TO = 1186;
    static constexpr int IDC_LIST_AREA = 2016;

    CInterestProfilePage(CBorrowerOtherPage* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CInterestProfilePage() override;

    // ---- overrides of the file dialog --------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    void EnableBrowse(bool) override {}
    int PreEditSave() override;
    int PreAdd() override;
    int PreDelete() override;
    void PostAdd() override;

    // ---- the sub-page protocol -------------------------------------------------
    void Load(long nRecNo, bool bForce) override;
    void SetEditable(bool bEditable) override;
    void Refresh() override { CFileMainDlg::Refresh(); }

    // The entry's description in its authority file (empty when not found).
    CText Describe(char cFile, const CText& strCode);
    // A level's order value; 0 for a blank code or one not on file.
    long LevelOrder(const CText& strLevel);

    CDBViewOuter* GetProfile() const { return m_pProfile.get(); }

    CSDIAuthorityFileCombo m_cmbFile;
    CLevelCombo m_cmbLevelFrom, m_cmbLevelTo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostInitDialog() override;

private:
    // The first entry of the borrower with file cFile and code strCode
    // (record nSkip left out) whose levels meet the range strFrom..strTo;
    // bAnyWhenBlank: with a blank strFrom any entry does. The view is put
    // back on the record it stood on.
    bool Conflicts(char cFile, const CText& strCode, const CText& strFrom, const CText& strTo, long nSkip,
                   bool bAnyWhenBlank);
    bool Exists(char cFile, const CText& strCode);
    CText LogTitle(const CText& strBorrower, char cFile, const CText& strCode) const;
    CText Barcode() const;

    CBorrowerDetailsDlg* m_pFrame; // not owned
    CBorrowerOtherPage* m_pOther;  // not owned
    std::unique_ptr<CSDIBorr> m_pProfile;
    std::unique_ptr<CDBViewOuter> m_pAuthors, m_pPeriodicals, m_pSeries, m_pSubjects, m_pTopics, m_pSee, m_pDepts,
        m_pLevels;
    long m_nRecNo = 0;
};
