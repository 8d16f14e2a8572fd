// The fine statistics report dialog and its template.
#include "FineStatDlg.h"

#include "FineStatView.h"
#include "Kel640Ids.h"

#include "QORDB32/Date.h"

namespace
{

// Not used by name below: what counts is its constructor, which runs before any dialog is made.
const CRangeReportTemplateReg s_reg8101(IDD_FINESTAT, "Fine Statistics: Reports: Kel", "Fine Dates");

} // namespace

CFineStatDlg::CFineStatDlg(CWnd* pParent, CPermission* pPermission)
    : CRangeReportDlg(IDD_FINESTAT, pParent, kFineStatPrefix, pPermission,
                      {IDS_640_ROLLCLASS, IDS_640_FINEDATE, IDS_640_BARCODE, IDS_640_NAME, IDS_640_FROM, IDS_640_TO},
                      KEL_THIS_MODULE_STRINGS)
{
    auto* pView = new CFineStatView;
    // Through this pointer the view sees a stop asked of the dialog, and PassFilter then refuses
    // each further record.
    pView->SetAbortPtr(GetAbortPtr());
    AddView(kFineStatAlias, pView);
}

CFineStatDlg::~CFineStatDlg() = default;

CFineStatView* CFineStatDlg::GetFineStatView()
{
    // The cast is unchecked. It holds because the constructor puts a CFineStatView under this
    // alias.
    return static_cast<CFineStatView*>(GetView(kFineStatAlias));
}

void CFineStatDlg::PostInitDialog()
{
    CRangeReportDlg::PostInitDialog();
    OnClear();
}

bool CFineStatDlg::PreReport()
{
    CFineStatView* pView = GetFineStatView();
    if (!pView)
        return false;
    // The bounds go in before SetFilter, which looks at them and leaves the filter off when all
    // eight are empty.
    pView->SetRollClassRange(m_ranges.FieldText(IDC_640_ROLL_FROM), m_ranges.FieldText(IDC_640_ROLL_TO));
    pView->SetDateRange(m_ranges.FieldDate(IDC_640_DATE_FROM), m_ranges.FieldDate(IDC_640_DATE_TO));
    pView->SetBarcodeRange(m_ranges.FieldText(IDC_640_BARCODE_FROM), m_ranges.FieldText(IDC_640_BARCODE_TO));
    pView->SetNameRange(m_ranges.FieldText(IDC_640_NAME_FROM), m_ranges.FieldText(IDC_640_NAME_TO));
    pView->SetFilter(1);
    // Looks for a first passing entry before the base prepares anything, so an empty report ends
    // with the message alone.
    if (pView->GoTop())
    {
        if (!CRangeReportDlg::PreReport())
            return false;
        FixRunAnswers({"CRITERIA"});
        return true;
    }
    MessageBoxA(CText(IDS_640_NOTHING, true), CText(IDS_640_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

CText CFineStatDlg::Retrieve(const char* pszName)
{
    // Outside a run the base's own Retrieve answers. During one, that class is skipped on purpose,
    // so the fields are not read from a printer thread.
    if (!InRun())
        return CRangeReportDlg::Retrieve(pszName);
    // The answers as the report base fixed them for the run.
    return CReportDlg::Retrieve(pszName);
}

void CFineStatDlg::PostReport()
{
    // The view outlives the report, so its filter must not stay on after it.
    if (CFineStatView* pView = GetFineStatView())
        pView->SetFilter(0);
    CRangeReportDlg::PostReport();
}
