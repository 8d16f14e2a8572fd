// The user-defined data pages; see UserDefinedDataPage.h.
#include "borrowers/UserDefinedDataPage.h"

#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

#include <string>

namespace
{
// The two tables of a page run in parallel: entry n is the label and the edit of row n. The edit
// ids do not follow the rows (row 3 is 1145, row 4 is 1142), so a row's id has to be looked up,
// not calculated.
const int s_anLabels1[] = {1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158};
const int s_anEdits1[] = {1139, 1140, 1141, 1145, 1142, 1146, 1143, 1144, 1147, 1148};
const int s_anLabels2[] = {1162, 1180, 1179, 1178, 1177, 1176, 1175, 1174, 1173, 1172};
const int s_anEdits2[] = {1161, 1163, 1164, 1165, 1166, 1167, 1168, 1169, 1170, 1171};

// SetupPrompt replaces the part before the line break with the field's prompt and keeps the rest.
constexpr const char* kLabelText = "{Tip}\nThis is a user definable data field";

// Rows are 11 units apart. The last, N = 9, has its label at y = 2 + 99 = 101 and ends at 111,
// just within the page height of 112.
#define KEL_UDROW(LABELS, EDITS, N)                                                                               \
    {.nID = LABELS[N], .nKind = DLG_STATIC, .pszText = kLabelText, .dwStyle = SS_RIGHT, .x = 4, .y = 2 + 11 * (N), \
     .cx = 120, .cy = 10},                                                                                        \
    {.nID = EDITS[N], .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL | ES_READONLY, .x = 128, .y = 1 + 11 * (N), .cx = 268,       \
     .cy = 10}
#define KEL_UDROWS(LABELS, EDITS)                                                                                 \
    KEL_UDROW(LABELS, EDITS, 0), KEL_UDROW(LABELS, EDITS, 1), KEL_UDROW(LABELS, EDITS, 2),                         \
        KEL_UDROW(LABELS, EDITS, 3), KEL_UDROW(LABELS, EDITS, 4), KEL_UDROW(LABELS, EDITS, 5),                     \
        KEL_UDROW(LABELS, EDITS, 6), KEL_UDROW(LABELS, EDITS, 7), KEL_UDROW(LABELS, EDITS, 8),                     \
        KEL_UDROW(LABELS, EDITS, 9)

const DLGITEM s_items1[] = {KEL_UDROWS(s_anLabels1, s_anEdits1)};
const DLGITEM s_items2[] = {KEL_UDROWS(s_anLabels2, s_anEdits2)};
const CDlgTemplateReg s_reg1(IDD_USER_DEFINED_PAGE1, "Special 1", s_items1, 400, 112);
const CDlgTemplateReg s_reg2(IDD_USER_DEFINED_PAGE2, "Special 2", s_items2, 400, 112);

CText FieldName(int n) { return CText(("PROMPT" + std::to_string(n)).c_str()); }
} // namespace

// The id tables are kept as pointers and not copied, so they must outlive the page; the static
// tables above do. Row n of the page shows field nFirst + n.
CUserDefinedDataPage::CUserDefinedDataPage(UINT nIDTemplate, int nFirst, const int* anLabels, const int* anEdits,
                                           CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab,
                                           CThumbButton* pButton)
    : CBorrowerSubPage(nIDTemplate, pParent, pFrame, nTab, pButton),
      m_nFirst(nFirst),
      m_anLabels(anLabels),
      m_anEdits(anEdits),
      m_pUdborr(std::make_unique<CLUdborr>())
{
}

CUserDefinedDataPage::~CUserDefinedDataPage() = default;

CUserDefinedDataPage1::CUserDefinedDataPage1(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab,
                                             CThumbButton* pButton)
    : CUserDefinedDataPage(IDD_USER_DEFINED_PAGE1, 1, s_anLabels1, s_anEdits1, pParent, pFrame, nTab, pButton)
{
}

// Starts at field 11, so its rows 0 to 9 are PROMPT11 to PROMPT20.
CUserDefinedDataPage2::CUserDefinedDataPage2(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab,
                                             CThumbButton* pButton)
    : CUserDefinedDataPage(IDD_USER_DEFINED_PAGE2, 11, s_anLabels2, s_anEdits2, pParent, pFrame, nTab, pButton)
{
}

void CUserDefinedDataPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerSubPage::DoDataExchange(pDX);
    for (int n = 0; n < kRows; ++n)
    {
        DDX_Control(pDX, m_anLabels[n], m_aLabels[n]);
        DDX_Control(pDX, m_anEdits[n], m_aEdits[n]);
    }
}

int CUserDefinedDataPage::InitDialog()
{
    if (!CBorrowerSubPage::InitDialog())
        return 0;
    // If the table cannot be used, the page still opens, but its edits get no length limit.
    if (m_pUdborr->MustUseIfOpen(1, 1))
        for (int n = 0; n < kRows; ++n)
            m_aEdits[n].LimitText(m_pUdborr->GetFieldLength(FieldName(m_nFirst + n).c_str()));
    // The flags tell Refresh, SetEditable and GetDefinedValues which rows are in use, so they must
    // be set before those run.
    for (int n = 0; n < kRows; ++n)
        m_abDefined[n] = SetupPrompt(m_aEdits[n], m_aLabels[n], m_nFirst + n);
    return 1;
}

// Takes a field number from 1, while the prompts count from 0: field 11 reads prompt 10. A field
// without a prompt is not in use; its row is disabled and hidden, and the result is false.
bool CUserDefinedDataPage::SetupPrompt(CEdit& edit, CStatic& label, int n)
{
    const CText strPrompt = CQorControl::m_sParams.GetUDBorrPrompt(n - 1).AllTrim();
    if (strPrompt.IsEmpty())
    {
        for (CWnd* pControl : {static_cast<CWnd*>(&edit), static_cast<CWnd*>(&label)})
        {
            pControl->EnableWindow(FALSE);
            pControl->ShowWindow(SW_HIDE);
        }
        return false;
    }
    const std::string strLabel = label.GetWindowTextString();
    const std::size_t nBreak = strLabel.find('\n');
    // With the prompt "Hobby" the label becomes "Hobby", the line break and the old second line. A
    // label without a break becomes the prompt alone.
    label.SetWindowText((strPrompt.str() + (nBreak == std::string::npos ? "" : strLabel.substr(nBreak))).c_str());
    return true;
}

void CUserDefinedDataPage::Refresh()
{
    // Paired with DecNoClose at the end, so a return added in between would leave the count
    // raised.
    IncNoClose();
    CDBViewOuter* pView = FrameView();
    for (int n = 0; n < kRows; ++n)
    {
        // Without a record or a frame view every row is emptied, hidden ones included. Otherwise
        // only rows with a prompt are filled.
        if (m_nRecNo < 1 || !pView)
            m_aEdits[n].SetWindowText("");
        else if (m_abDefined[n])
            m_aEdits[n].SetWindowText(
                pView->GetString(("LUdborr->" + FieldName(m_nFirst + n).str()).c_str()).AllTrim().c_str());
    }
    DecNoClose();
}

void CUserDefinedDataPage::SetEditable(bool bEditable)
{
    CBorrowerSubPage::SetEditable(bEditable);
    // Rows without a prompt are passed over and keep the read-only style from the template.
    for (int n = 0; n < kRows; ++n)
        if (m_abDefined[n])
            m_aEdits[n].SetReadOnly(!bEditable);
}

// Gives the field number, not the row: row 2 of the second page comes back as 13. The text is as
// typed, neither trimmed nor checked, and empty values are included, so a caller can tell that a
// field was cleared.
std::vector<std::pair<int, CText>> CUserDefinedDataPage::GetDefinedValues() const
{
    std::vector<std::pair<int, CText>> vecValues;
    for (int n = 0; n < kRows; ++n)
        if (m_abDefined[n])
            vecValues.emplace_back(m_nFirst + n, CText(m_aEdits[n].GetWindowTextString()));
    return vecValues;
}
