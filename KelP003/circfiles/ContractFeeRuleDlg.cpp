// The contract fee rules of a borrower loan category; see ContractFeeRuleDlg.h.
#include "circfiles/ContractFeeRuleDlg.h"

#include "circfiles/CircFilesTexts.h"
#include "KelDlg/FindDlg.h"
#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "win/User.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{


constexpr int kFindLinesContractFeeRule = 5;
constexpr const char* kCaptionContractFeeRule = "Contract fee rule: BLC: Circulation: Kel";

// The Day early and Formula controls start hidden. InitDialog shows the formula pair when the
// setting is on. Day early stays hidden here, yet Redraw still loads its amount and Save writes it
// back, so a stored value survives an edit.
const DLGITEM s_items15508[] = {
    {.nID = CContractFeeRuleDlg::IDC_CFRC, .nKind = DLG_EDIT, .pszText = "CFRC\nThe contract fee resource category",
     .dwStyle = ES_READONLY},
    {.nID = CContractFeeRuleDlg::IDC_LOAN, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Loan\nThe amount included in the booking fee"},
    {.nID = CContractFeeRuleDlg::IDC_RENEW, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Renew\nThe amount included in the extension fee"},
    {.nID = CContractFeeRuleDlg::IDC_DAYOUT, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Day out\nThe amount for each day booked"},
    {.nID = CContractFeeRuleDlg::IDC_DAYLATE, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Day late\nThe amount for each day overdue"},
    {.nID = CContractFeeRuleDlg::IDC_DAYEARLY_LABEL, .nKind = DLG_STATIC, .pszText = "Day early",
     .dwStyle = CTS_HIDDEN},
    {.nID = CContractFeeRuleDlg::IDC_DAYEARLY, .nKind = DLG_CURRENCYEDIT, .dwStyle = CTS_HIDDEN},
    {.nID = CContractFeeRuleDlg::IDC_FORMULA_LABEL, .nKind = DLG_STATIC, .pszText = "Formula", .dwStyle = CTS_HIDDEN},
    {.nID = CContractFeeRuleDlg::IDC_FORMULA, .nKind = DLG_EDIT, .pszTip = "Day bands, as 7:F,14:F*2,15+:F*3",
     .dwStyle = CTS_HIDDEN | ES_UPPERCASE},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe code of the category to find",
     .dwStyle = ES_UPPERCASE},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the rule"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a contract fee rule"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit the rule:Save the rule"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the rule"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15508(CContractFeeRuleDlg::IDD, kCaptionContractFeeRule, s_items15508);

const DLGITEM s_items15509[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Contract fee resource category"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg15509(CContractFeeRuleDlg::IDD_FIND, kCaptionContractFeeRule, s_items15509);

// IDC_CFRC is a drop-down list in this template but a read-only edit in the rule dialog's.
// CAddListCodeDlg attaches its combo to this id, so the control has to stay a combo here.
const DLGITEM s_items15507[] = {
    {.nID = CContractFeeRuleDlg::IDC_CFRC, .nKind = DLG_COMBO, .pszText = "CFRC\nThe contract fee resource category",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15507(CAddContractRuleDlg::IDD, "Add: Contract rule: BLC: Circulation", s_items15507);

// The fee formula setting: a true flag or a number other than 0.
bool IsFeeFormulaOn()
{
    // Upper case and trimming let " yes " count as YES. Other text goes through strtod: "1" and
    // "0.5" switch the formula on, while "0" and "N" both give 0 and leave it off.
    const CText str = CQorControl::m_sParams.GetFeeFormula().AllTrim().Upper();
    if (str.IsEmpty())
        return false;
    if (str == "T" || str == "Y" || str == ".T." || str == "TRUE" || str == "YES")
        return true;
    return std::strtod(str.c_str(), nullptr) != 0.0;
}

// Digits are accepted besides the characters in pszAllowed. An empty string passes, so callers
// must deal with a missing part themselves.
bool AllIn(const std::string& str, const char* pszAllowed)
{
    for (char c : str)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr(pszAllowed, c))
            return false;
    return true;
}

} // namespace

// ---- The translation ----------------------------------------------------------------------

CText CContractFeeRuleDlg::TranslateUserFormula(const char* pszBands)
{
    // A null text is taken as empty. Trailing blanks are cut because a blank is not among the
    // allowed characters and would make the last band invalid; blanks elsewhere still do.
    std::string strInput = pszBands ? pszBands : "";
    while (!strInput.empty() && strInput.back() == ' ')
        strInput.pop_back();
    long nPrevious = 0;
    int nOpened = 0;
    bool bClosed = false;
    std::string strLast;
    std::string strOut;
    // Each pass takes one band off the front. "7:F,14:F*2,15+:F*3" grows as "IIF(D<=7,F," then
    // "IIF(D<=14,F*2,", and the closing band adds "F*3" and two brackets, giving
    // IIF(D<=7,F,IIF(D<=14,F*2,F*3)).
    while (!strInput.empty() && !bClosed)
    {
        // With no comma left, find gives npos and substr takes the whole rest as the last band.
        const std::size_t nComma = strInput.find(',');
        const std::string strBand = strInput.substr(0, nComma);
        const std::size_t nColon = strBand.find(':');
        const std::string strDays = strBand.substr(0, nColon);
        const std::string strExpr = nColon == std::string::npos ? std::string() : strBand.substr(nColon + 1);
        // One character outside the allowed sets makes the whole text invalid. The empty result is
        // the error signal that ValidRecord tests for.
        if (!AllIn(strDays, ".+") || !AllIn(strExpr, ".FD+-*/"))
            return CText();
        if (strBand.find('+') != std::string::npos)
        {
            // The closing band: its days part is neither compared nor used.
            strOut += strExpr;
            strOut += std::string(static_cast<std::size_t>(nOpened), ')');
            bClosed = true;
        }
        else
        {
            // A missing days part reads as 0. As nPrevious starts at 0, the first band needs at
            // least 1 day, so "0:F" and a doubled comma are both refused, as is "14:F,7:F".
            const long nDays = std::atol(strDays.c_str());
            if (nDays <= nPrevious)
                return CText();
            nPrevious = nDays;
            strOut += "IIF(D<=" + CText(strDays).AllTrim().str() + ",";
            // Counts the IIF( still open, so that the end can add as many closing brackets.
            ++nOpened;
            strOut += strExpr + ",";
            strLast = strExpr;
        }
        // After a last band without a comma the input becomes empty and the loop ends. A single
        // trailing comma, as in "7:F,", ends it the same way and does no harm.
        strInput = nComma == std::string::npos ? std::string() : strInput.substr(nComma + 1);
    }
    // The innermost IIF still lacks its value for longer loans, so the last expression is
    // repeated: "7:F,14:F*2" becomes IIF(D<=7,F,IIF(D<=14,F*2,F*2)). An empty input gives an empty
    // result, which a caller cannot tell from an invalid text.
    if (!bClosed)
        strOut += strLast + std::string(static_cast<std::size_t>(nOpened), ')');
    return CText(strOut);
}

// ---- The add dialog -------------------------------------------------------------------------

CAddContractRuleDlg::CAddContractRuleDlg(CWnd* pParent)
    : CAddListCodeDlg(IDD, pParent, CContractFeeRuleDlg::IDC_CFRC, IDS_CFRC_BLANK, 'A')
{
}

// ---- The rule dialog ---------------------------------------------------------------------------

CContractFeeRuleDlg::CContractFeeRuleDlg(CWnd* pParent, const char* pszBorrCat, CPermission* pPermission)
    : CCodeFileDlg(IDD, pParent, 1, pPermission), m_strBorrCat(pszBorrCat)
{
}

CContractFeeRuleDlg::~CContractFeeRuleDlg() = default;

void CContractFeeRuleDlg::DoDataExchange(CDataExchange* pDX)
{
    // Attaches the five amount edits to their controls, which Redraw, Save and EnableFields rely
    // on. The category and the formula have no member and are reached by their ids.
    CCodeFileDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOAN, m_editLoan);
    DDX_Control(pDX, IDC_RENEW, m_editRenew);
    DDX_Control(pDX, IDC_DAYOUT, m_editDayOut);
    DDX_Control(pDX, IDC_DAYLATE, m_editDayLate);
    DDX_Control(pDX, IDC_DAYEARLY, m_editDayEarly);
}

int CContractFeeRuleDlg::OpenFiles()
{
    // The code table is opened first, and when that fails the other two are not tried. The
    // prefixes are set before the views open, so both are restricted to this borrower category
    // from the start.
    int nResult = m_codes.MustUse();
    if (nResult)
    {
        m_borrCat.SetKeyPrefix(0, m_strBorrCat);
        m_fees.SetKeyPrefix(0, m_strBorrCat);
        nResult = m_borrCat.MustUse() && m_fees.MustUse();
    }
    SetIndex(0, &m_fees);
    return nResult;
}

CWnd* CContractFeeRuleDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_FIND, this, 0, nullptr);
    pFind->SetIndex(0, &m_fees);
    // The same computed field fills the category edit in Redraw, so the list and the dialog show a
    // rule alike.
    pFind->SetListField("CFRC_DESC");
    pFind->SetNumLines(kFindLinesContractFeeRule);
    pFind->Create(this);
    return pFind;
}

int CContractFeeRuleDlg::InitDialog()
{
    if (!CCodeFileDlg::InitDialog())
        return 0;
    // The view is restricted to one category, so its top record is that category. When there is
    // none the description is empty and the title starts with the colon.
    const CText strDesc = m_borrCat.GoTop() ? m_borrCat.GetString("DESC") : CText();
    SetWindowText((strDesc + ": " + GetCaption()).c_str());
    // The resource category is part of what identifies a rule. It is chosen when the rule is added
    // and is not open to editing afterwards; EnableFields leaves it alone too.
    GetDlgItemAs<CEdit>(this, IDC_CFRC)->SetReadOnly(TRUE);
    // Limiting the entry to the field's width means the bands that are checked and translated are
    // the ones that fit in USERFORM.
    GetDlgItemAs<CEdit>(this, IDC_FORMULA)->LimitText(m_fees.GetFieldLength("USERFORM"));
    if (IsFeeFormulaOn())
        for (int nID : {IDC_FORMULA_LABEL, IDC_FORMULA})
            GetDlgItem(nID)->ShowWindow(SW_SHOW);
    return 1;
}

void CContractFeeRuleDlg::Redraw()
{
    // Without a record there is nothing to read, so the fields are blanked to keep the previous
    // rule's amounts from staying on the screen.
    if (GetState() == StateEmpty)
    {
        ShowNoRecords();
        SetDlgItemText(IDC_CFRC, "");
        for (CCurrencyEdit* pEdit : {&m_editLoan, &m_editRenew, &m_editDayOut, &m_editDayLate, &m_editDayEarly})
            pEdit->SetWindowText("");
        SetDlgItemText(IDC_FORMULA, "");
        return;
    }
    SetDlgItemText(IDC_CFRC, m_fees.GetString("CFRC_DESC"));
    m_editLoan.SetAmount(m_fees.GetDouble("MOLOAN"));
    m_editRenew.SetAmount(m_fees.GetDouble("MORENEW"));
    m_editDayOut.SetAmount(m_fees.GetDouble("MODAYOUT"));
    m_editDayLate.SetAmount(m_fees.GetDouble("MODAYLATE"));
    m_editDayEarly.SetAmount(m_fees.GetDouble("MODAYEARLY"));
    SetDlgItemText(IDC_FORMULA, m_fees.GetString("USERFORM"));
}

int CContractFeeRuleDlg::ValidRecord()
{
    auto* pCfrc = GetDlgItemAs<CEdit>(this, IDC_CFRC);
    // The edit is filled by Redraw, so an empty one means that no category is shown and there is
    // no rule to save.
    if (GetDlgItemText(IDC_CFRC).IsEmpty())
    {
        GotoDlgCtrl(pCfrc);
        pCfrc->SetSel(0, -1);
        return 0;
    }
    // Cleared first so that a rule with no bands is saved with an empty FORMULA and not with the
    // translation of the rule checked before it.
    m_strFormula = CText();
    const CText strBands = GetDlgItemText(IDC_FORMULA);
    if (strBands.IsEmpty())
        return 1;
    m_strFormula = TranslateUserFormula(strBands);
    // The bands are known not to be empty here, so an empty translation means that they are
    // invalid. A beep and the selected text tell the operator to correct them, and the 0 refuses
    // the record.
    if (m_strFormula.IsEmpty())
    {
        MessageBeep(MB_ICONEXCLAMATION);
        auto* pFormula = GetDlgItemAs<CEdit>(this, IDC_FORMULA);
        GotoDlgCtrl(pFormula);
        pFormula->SetSel(0, -1);
        return 0;
    }
    return 1;
}

void CContractFeeRuleDlg::Save()
{
    // The log title is the borrower category followed by the resource category, the same form that
    // PreAdd and PreDelete pass on, so the changes of one rule are logged under one title.
    CLogFileScope log(m_fees, m_strBorrCat + m_fees.GetString("CFRC"));
    if (log.IsOpen())
    {
        m_fees.Replace("MOLOAN", m_editLoan.GetAmount());
        m_fees.Replace("MORENEW", m_editRenew.GetAmount());
        m_fees.Replace("MODAYOUT", m_editDayOut.GetAmount());
        m_fees.Replace("MODAYLATE", m_editDayLate.GetAmount());
        m_fees.Replace("MODAYEARLY", m_editDayEarly.GetAmount());
        // USERFORM keeps the bands as typed, to be shown and edited again, and FORMULA keeps their
        // translation. ValidRecord must have run on the same text just before, since m_strFormula
        // comes from there and is not rebuilt here.
        m_fees.Replace("USERFORM", GetDlgItemText(IDC_FORMULA));
        m_fees.Replace("FORMULA", m_strFormula);
        m_fees.ReplaceRecord();
    }
    log.Close();
}

void CContractFeeRuleDlg::SetControls(int nState)
{
    CCodeFileDlg::SetControls(nState);
    // The base sets its own controls first; the amounts and the formula can then be typed into in
    // the edit state and in no other.
    EnableFields(nState == StateEdit);
}

void CContractFeeRuleDlg::EnableFields(bool bEditing)
{
    for (CCurrencyEdit* pEdit : {&m_editLoan, &m_editRenew, &m_editDayOut, &m_editDayLate, &m_editDayEarly})
        pEdit->SetReadOnly(!bEditing);
    GetDlgItemAs<CEdit>(this, IDC_FORMULA)->SetReadOnly(!bEditing);
}

int CContractFeeRuleDlg::PreAdd()
{
    CAddContractRuleDlg add(this);
    if (add.DoModal() != IDOK || !add.IsAccepted())
        return 0;
    // The borrower category is filled in by the callback, which AddCodeRecord runs before it
    // writes the record. Without it the new rule would not belong to the category that m_fees is
    // restricted to. The true or false answer becomes 1 or 0.
    return AddCodeRecord(m_fees, "CFRC", add.GetCode(), [this] { m_fees.Replace("BORRCAT", m_strBorrCat); },
                         m_strBorrCat);
}

void CContractFeeRuleDlg::PostAdd()
{
    SetControls(GetState());
}

int CContractFeeRuleDlg::PreDelete()
{
    // The question comes before DeleteCodeRecord takes the record lock, so the record is not held
    // while the operator decides.
    if (!AskDelete())
        return 0;
    return DeleteCodeRecord(m_fees, "CFRC", m_strBorrCat);
}
