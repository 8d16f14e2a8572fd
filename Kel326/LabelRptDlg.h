// CLabelRptDlg: the labels dialog (template 32601, layouts "LABELR"). The
// operator picks a layout and the copies to label: the clipboard's barcodes
// ("Process clipboard"), one barcode or a range of barcodes, or both, and
// may leave label positions of the first sheet blank (the label offset).
// The layouts loop over "BARCODE" (CLabelBarcodeView); "LABEL_SKIP" gives
// the blank positions.
//
// The print-barcode table (CLPrnbar) is the dialog's own, opened
// exclusively when the dialog opens and held until it closes: a clipboard
// run empties it and refills it from the clipboard's "T" entries, and the
// label view walks it through this very view. A second labels dialog, here
// or at another workstation, cannot open it and ends with the engine's
// reason. The label-skip table is made on the layout's first request and
// erased when the dialog closes. UI thread.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/SpinButtonCtrl.h"

#include <memory>

class CLabelBarcodeView;
class CLPrnbar;
class CLSkipLabelTemp;

class CLabelRptDlg : public CReportDlg
{
public:
    CLabelRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CLabelRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // The label-offset box clicked: the skip count follows its check.
    void OnLabelOffset();

    CLabelBarcodeView* GetLabelView();
    CLPrnbar* GetPrintBarcodeTable() { return m_pPrintBarcodes.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    // Empties the print-barcode table and fills it from the clipboard.
    void RefillFromClipboard();
    CText EditText(const CEdit& edit) const;

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CButton m_cClipboard;
    CEdit m_cFrom;
    CEdit m_cTo;
    CButton m_cOffset;
    CEdit m_cSkip;
    CSpinButtonCtrl m_cSpin;
    std::unique_ptr<CLPrnbar> m_pPrintBarcodes;
    std::unique_ptr<CLSkipLabelTemp> m_pSkipLabels;  // none until "LABEL_SKIP" is asked for
};
