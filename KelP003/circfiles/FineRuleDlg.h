// CFineRuleDlg: the fine rule tree of component 892. Every place where a
// fine rule can be set is an entry of the tree: per event type, per
// borrower loan category or membership type under it, and for overdue loans
// per resource loan category under those. Each entry's icon tells whether a
// schedule applies there, is inherited from a higher entry, is missing, or
// is not allowed (an event's rules are either by borrower loan category or
// by membership type). The state of an entry is found with the locator's
// own search (CFineRule::SeekRule), so that the tree shows what a charge
// would find. Edit, choose a schedule and Save sets the entry's rule;
// Delete removes it. A save whose change log or new record cannot be
// written writes nothing, tells the operator and stays in edit mode.
// UI thread.
#pragma once

#include "circfiles/FineRuleNode.h"

#include "KelDlg/ImageList.h"
#include "KelDlg/LookUpCombos.h"
#include "KelDlg/QorListCtrl.h"
#include "KelDlg/TreeCtrl.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"

#include <map>
#include <memory>
#include <vector>

class CLBorrCat;
class CLFineSch;
class CLFinevnt;
class CLMemtype;
class CLType;

constexpr UINT IDD_FINERULE = 15306;
constexpr int IDC_FINERULE_TREE = 1004;
constexpr int IDC_FINERULE_SCHEDULE = 1005;
constexpr int IDC_FINERULE_INHERITED = 1006;
constexpr int IDC_FINERULE_LEGEND = 1007;
constexpr int IDC_FINERULE_EDIT = 2002;
constexpr int IDC_FINERULE_DELETE = 2001;
constexpr int IDC_FINERULE_HELP = 57670;

class CFineRuleDlg : public CQorDlg
{
public:
    explicit CFineRuleDlg(CWnd* pParent = nullptr, CPermission* pPermission = nullptr);
    ~CFineRuleDlg() override;

    // Refused while editing.
    void EndDialog(int nResult) override;
    void Size(int nStep) override;

    // ---- Own virtual operations ---------------------------------------------------
    // Writes the rule of the selected entry; true ends edit mode.
    virtual bool Save();
    virtual void RefreshItem(HTREEITEM hItem, bool bSelf, bool bChildren);
    virtual void RefreshEvent(CFineRuleNode* pNode);
    // 1 a rule is set at this entry, 0 inherited, -1 none, 2 not allowed;
    // the rule view stands on the rule found.
    virtual int GetRuleState(CFineRuleNode* pNode);
    virtual void EnableEditing(bool bEnable);
    virtual void UpdateButtons(CFineRuleNode* pNode);

    // ---- For callers and tests ---------------------------------------------------
    CTreeCtrl& GetTree() { return m_cTree; }
    CQorListCtrl& GetLegend() { return m_cLegend; }
    CFineSchCombo& GetScheduleCombo() { return m_cSchedule; }
    CFineSchCombo& GetInheritedCombo() { return m_cInherited; }
    CImageList& GetImages() { return m_images; }
    bool IsEditing() const { return m_bEditMode; }
    CFineRuleNode* NodeOf(HTREEITEM hItem) const;
    HTREEITEM ItemOf(const CFineRuleNode* pNode) const;

    void OnEditSave();
    void OnDelete();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    void OnSelChanged();
    // Restricts and refills both combos to the node's event type when it
    // is not the current one.
    void SetEvent(const CText& strEvent);
    HTREEITEM AddEntry(const char* pszText, HTREEITEM hParent, const CText& strEvent, const CText& strBLC,
                       const CText& strMemtype, const CText& strRLC);
    void BuildTree();
    void FillLegend();
    // The counter of rules of an event by borrower loan category (bByBLC)
    // or by membership type; null for another event.
    int* Counter(const CText& strEvent, bool bByBLC);
    void CountRule(const CText& strEvent, const CText& strBLC, const CText& strMemtype, int nStep);

    CQorListCtrl m_cLegend;
    CQorButton m_btnEdit;
    CQorButton m_btnDelete;
    CTreeCtrl m_cTree;
    CFineSchCombo m_cSchedule;
    CFineSchCombo m_cInherited;
    std::unique_ptr<CLFinevnt> m_pRules;
    std::unique_ptr<CLFineSch> m_pSchedules;
    std::unique_ptr<CLBorrCat> m_pBorrCats;
    std::unique_ptr<CLMemtype> m_pMemtypes;
    std::unique_ptr<CLType> m_pLoanTypes;
    CText m_sEvent;
    bool m_bEditMode = false;
    // Rules by borrower loan category and by membership type of "O", "N", "M".
    int m_anByBLC[3] = {};
    int m_anByMemtype[3] = {};
    std::map<int, int> m_mapLegendPositions; // legend item -> its row
    std::map<HTREEITEM, CFineRuleNode*> m_mapItemNode;
    std::map<const CFineRuleNode*, HTREEITEM> m_mapNodeItem;
    std::vector<std::unique_ptr<CFineRuleNode>> m_vecNodes;
    CImageList m_images;
};
