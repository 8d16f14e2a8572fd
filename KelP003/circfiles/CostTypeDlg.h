// CCostTypeDlg: the cost types file (template 7601). Each cost type lists
// the charge types booked to it; a charge type belongs to one cost type at
// most. Cost types are added and deleted through the file buttons; charge
// types are added to and removed from the cost type shown while it is
// being edited. CAddCostTypeDlg and CAddChargeTypeDlg are its two add
// dialogs. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombo.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/ViewBox.h"
#include "VUMAX32/LCostType.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LEvent.h"

// The add dialog of a cost type (template 7602): the code, in upper case.
class CAddCostTypeDlg : public CQorDlg
{
public:
    explicit CAddCostTypeDlg(CWnd* pParent);
    // The accepted entry after OK.
    const CText& GetEntry() const { return m_strEntry; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    CText m_strEntry;
};

// The add dialog of a charge type (template 7604): a choice of the charge
// types on file.
class CAddChargeTypeDlg : public CQorDlg
{
public:
    explicit CAddChargeTypeDlg(CWnd* pParent);
    ~CAddChargeTypeDlg() override;
    const CText& GetEntry() const { return m_strEntry; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    CLookUpCombo m_cEvents;
    CText m_strEntry;
};

class CCostTypeDlg : public CFileMainDlg
{
public:
    CCostTypeDlg(CWnd* pParent, CPermission* pPermission);
    ~CCostTypeDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    void EnableBrowse(bool) override {}
    int PreAdd() override;
    int PreDelete() override;

    // The two charge-type buttons.
    void OnAddChargeType();
    void OnRemoveChargeType();

    CViewBox& GetChargeTypeList() { return m_cEvents; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnSelectChargeType();
    void EnableChargeTypeButtons(bool bEnable);

    CLCostType m_costTypes;
    CCstEventCst m_byCostType;
    CCstEventEvent m_byEvent;

    CEdit m_cCostType;
    CViewBox m_cEvents;
    CQorButton m_cAddEvent;
    CQorButton m_cRemoveEvent;
};
