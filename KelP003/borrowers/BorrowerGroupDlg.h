// CBorrowerGroupDlg: the "Group" dialog of the borrower file for one
// borrower: the group's master and its members (borrowers whose MASTER is
// the master's barcode), adding and removing members, and a jump to the
// master or to a member (HasResult, GetResult: the record to show).
// Groups are one level deep: only borrowers without a master, heading no
// group and not the master himself can be added. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CBorrBarcode;
class CBorrMaster;
class CFilteredBorrName;

constexpr UINT IDD_BORROWER_GROUP = 15109;
constexpr UINT IDD_BORROWER_GROUP_LIST = 15108;
constexpr UINT IDD_BORROWER_GROUP_ADD = 15107;

class CBorrowerGroupDlg : public CFileMainDlg
{
public:
    static constexpr int IDC_VIEW = 1041;
    static constexpr int IDC_MASTER = 1196;
    static constexpr int IDC_MASTER_NAME = 1197;
    static constexpr int IDC_HELP = 57670;

    // The borrower's BARCODE and MASTER, untrimmed.
    CBorrowerGroupDlg(const char* pszBarcode, const char* pszMaster, CWnd* pParent);
    ~CBorrowerGroupDlg() override;

    // ---- own operations, in this order ------------------------------------
    virtual bool HasResult() const { return m_nResult != 0; }
    virtual long GetResult() const { return m_nResult; }
    virtual void Reserved() {}
    virtual void EnableMemberButtons(bool bOn);

    const CText& GetMaster() const { return m_strMaster; }
    CFilteredBorrName* GetCandidates() const { return m_pCandidates.get(); }

    // ---- overrides ----------------------------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void SetControls(int nState) override;
    int PreDelete() override;
    void EnableBrowse(bool) override {}

    void OnAddMember();
    void OnDeleteMember();
    void OnMaster();
    void OnView();

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<CBorrBarcode> m_pBarcode;
    std::unique_ptr<CBorrMaster> m_pMembers;   // the current view: the group's members
    std::unique_ptr<CFilteredBorrName> m_pCandidates;
    long m_nResult = 0;
    CText m_strMaster;     // the group's master barcode
    CText m_strShowFirst;  // the member to show first
    CQorButton m_btnMaster;
    CQorButton m_btnView;
};
