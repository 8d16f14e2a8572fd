// CLateOrderRptDlg: claims for late orders (template 19201, layouts
// "ACLATN"). Opening the dialog gives ordered items without a due date the
// date of their order and their supplier's lead time. A run collects the
// ordered items due before today (optionally only those never claimed) into
// LLATEORD.D; the layouts loop over the suppliers with late lines
// ("LATEORDER": all, a name range, and the e-mail restriction) and, inside,
// over each supplier's lines ("ORDERLINES"). When the operator confirms
// that the claims printed, their lines are marked claimed. Lock 257 keeps a
// second claims run, on any desk, out from the collection to the marking.
// UI thread.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CLateOrderView;
class CLateSuppName;
class CLWish;

class CLateOrderRptDlg : public CReportDlg
{
public:
    CLateOrderRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CLateOrderRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // Marks the supplier's lines of LLATEORD.D claimed in the order items;
    // strSupCode at the field's full width.
    virtual void MarkClaimed(const CText& strSupCode);

    CLateOrderView& GetLateOrders() { return *m_pLateOrders; }
    // The working directory the dialog found when it opened.
    const std::string& GetSavedDirectory() const { return m_strSavedDirectory; }
    void OnAll();
    void OnRange();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    // Gives ordered items without a due date their order's date and their
    // supplier's lead time.
    void CompleteDueDates();
    // Fills LLATEORD.D with the late lines and sets the suppliers' filter
    // and range for the run.
    void CollectLateLines(CDBViewOuter& items, CLateSuppName& suppliers);
    // The supplier views "LATEORDER" is.
    CLateSuppName* Suppliers();
    void ShowRadio();
    void EnableRange(bool bEnable);
    void RestoreDirectory() const;

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CButton m_cUnprinted;
    CButton m_cAll;
    CButton m_cRange;
    CEdit m_cFrom;
    CEdit m_cTo;
    CEdit m_cMessage;
    CComboBox m_cEmail;
    int m_nRadio = -1;  // 0 All, 1 Range, -1 none chosen
    std::string m_strSavedDirectory;
    std::unique_ptr<CLateOrderView> m_pLateOrders;
    std::unique_ptr<CLWish> m_pItems;
};
