/*
 * Fills a list of sources and a list of locales, derives the destination table's name from the
 * choices and copies one table onto the other. Changes in either list end in UpdateOK, which keeps
 * OK disabled until both are chosen; OnOK relies on that and does not test for an empty choice.
 * OnOK settles all questions to the operator first and only then opens the transaction in which
 * the copy and ClearTranslations run. The dialog ends with IDOK only after a committed copy, which
 * its caller takes as the sign to load the language again.
 */
#include "CopyLanguageDlg.h"

#include "KelZ11Ids.h"

#include "QORDB32/Controls.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"

namespace
{

const DLGITEM s_aItems[] = {
    {.nID = IDC_Z11_FROM, .nKind = DLG_COMBO, .pszText = "From\nSelect the language file to copy",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_Z11_TO, .nKind = DLG_COMBO, .pszText = "To\nSelect the language you wish to copy to",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_Z11_SUFFIX, .nKind = DLG_EDIT,
     .pszText = "Optional suffix\nEnter a single character to append to the language filename", .nLimit = 1},
    {.nID = IDC_Z11_CLEAR, .nKind = DLG_CHECK, .pszText = "Clear translations",
     .pszTip = "Clear any existing translations in the new language file"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "&Cancel"},
    {.nID = IDC_Z11_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "&Help"},
};
const CDlgTemplateReg s_reg(IDD_COPY_LANGUAGE, "Copy language file", s_aItems);

// The master table, and the name the language tables begin with.
constexpr const char* kMasterTable = "LLANGMAS";
constexpr const char* kLanguagePrefix = "LANG";
// A locale code this long leaves no room for a suffix.
constexpr int kSuffixCodeLength = 4;
// OnLocaleChanged measures the code in this format and Destination appends it in the same one. If
// they differed, the length test would say nothing about the name that is built.
constexpr int kLocaleCodeFormat = 3;

} // namespace

CCopyLanguageDlg::CCopyLanguageDlg(CWnd* pParent) : CQorDlg(IDD_COPY_LANGUAGE, pParent, 1, nullptr)
{
    MapCommand(IDC_Z11_TO, CBN_SELCHANGE, &CCopyLanguageDlg::OnLocaleChanged);
    MapCommand(IDC_Z11_FROM, CBN_SELCHANGE, &CCopyLanguageDlg::OnLanguageChanged);
}

CCopyLanguageDlg::~CCopyLanguageDlg() = default;

void CCopyLanguageDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_Z11_FROM, m_cLanguage);
    DDX_Control(pDX, IDC_Z11_TO, m_cLocale);
}

int CCopyLanguageDlg::InitDialog()
{
    if (auto* pSuffix = GetDlgItemAs<CEdit>(this, IDC_Z11_SUFFIX))
        pSuffix->LimitText(1);
    // When the base class fails, the lists are left unfilled and the failure is passed on.
    if (!CQorDlg::InitDialog())
        return 0;
    m_cLanguage.Fill();
    // The master table is offered as an extra entry after the language tables. OnOK recognises it
    // by this very text, so both places must use the same string id.
    m_cLanguage.AddEntryText(CText(IDS_Z11_MASTER, true));
    m_cLocale.Fill();
    if (m_cLocale.GetEntryCount() > 0)
        m_cLocale.SelectCode(m_cLocale.GetEntryCode(0));
    // Brings the suffix field and the OK button in line with the locale just preselected.
    OnLocaleChanged();
    return 1;
}

// A code of three characters leaves the suffix field open, one of four closes it. A suffix typed
// earlier is not erased, but Destination ignores it while the field is disabled.
void CCopyLanguageDlg::OnLocaleChanged()
{
    const CText strCode = m_cLocale.GetCodeText(kLocaleCodeFormat);
    if (CWnd* pSuffix = GetDlgItem(IDC_Z11_SUFFIX))
        pSuffix->EnableWindow(strCode.GetLength() < kSuffixCodeLength);
    UpdateOK();
}

void CCopyLanguageDlg::UpdateOK()
{
    const bool bChosen = !m_cLanguage.GetChosenText().IsEmpty() && !m_cLocale.GetCode().IsEmpty();
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(bChosen);
}

// For the code "eng" and the suffix "a" the result is "LANGENGA", without a suffix "LANGENG". A
// blank typed as suffix is trimmed away and adds nothing.
CText CCopyLanguageDlg::Destination() const
{
    CText strName = CText(kLanguagePrefix) + m_cLocale.GetCodeText(kLocaleCodeFormat);
    CWnd* pSuffix = GetDlgItem(IDC_Z11_SUFFIX);
    if (pSuffix && pSuffix->IsWindowEnabled())
        strName += GetDlgItemText(IDC_Z11_SUFFIX).AllTrim();
    return strName.Upper();
}

// Each early return leaves the dialog open with its choices, so the operator can correct them and
// press OK again.
void CCopyLanguageDlg::OnOK()
{
    const bool bMaster = m_cLanguage.GetChosenText() == CText(IDS_Z11_MASTER, true);
    const CText strSource = bMaster ? CText(kMasterTable) : m_cLanguage.GetTableFile();
    const CText strDestination = Destination();
    // Table names carry no case.
    if (strSource.CompareNoCase(strDestination) == 0)
    {
        MessageBoxA(CText(IDS_Z11_SAME_NAME, true) + "\n" + strSource, CText(IDS_Z11_COPY_ERROR, true));
        return;
    }
    // The question is asked only when the destination exists, and any answer but Yes leaves before
    // anything is written.
    if (CDBViewOuter::TableExists(strDestination) &&
        MessageBoxA(strDestination + "\n" + CText(IDS_Z11_OVERWRITE, true), CText(IDS_Z11_EXISTS, true),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bool bCopied = false;
    {
        // The wait scope has a block of its own so that it has ended before the result is shown in
        // a message box.
        CWaitScope wait(*this);
        // The copy and its clearing are one: a failure leaves the
        // destination as it was, not a half-cleared copy.
        bCopied = Guarded([&] {
            // Only Commit makes the work last. An exception from CopyTable or ClearTranslations
            // skips it, and bCopied then stays false.
            CDBTransaction tx("copy the language table");
            CDBViewOuter::CopyTable(strSource, strDestination);
            if (IsDlgButtonChecked(IDC_Z11_CLEAR))
                ClearTranslations(strDestination);
            tx.Commit();
        });
    }
    if (!bCopied)
    {
        MessageBoxA(strDestination + "\n" + CText(IDS_Z11_NOT_COPIED, true), CText(IDS_Z11_COPY_FAILED, true));
        return;
    }
    MessageBoxA(strDestination + "\n" + CText(IDS_Z11_COPIED, true), CText(IDS_Z11_COPY_SUCCESSFUL, true));
    EndDialog(IDOK);
}

void CCopyLanguageDlg::ClearTranslations(const char* pszTable)
{
    CWaitScope wait(*this);
    CDBViewOuter table;
    table.SetPath(CDBViewOuter::GetPathPrefix());
    table.SetName(pszTable);
    table.MustUse(1, 1);
    // A copy of the master table has texts only: nothing to clear.
    if (table.GetFieldLength("XLAT") == 0)
    {
        table.Close();
        return;
    }
    // Records whose translation is already empty are passed over without a lock or a write. The
    // others are locked, changed, written and unlocked one at a time.
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
    {
        if (table.GetString("XLAT").IsEmpty())
            continue;
        // The table was made just now inside this transaction: a lock
        // refused means another desk holds the record, and the copy must
        // not go ahead without it.
        if (!table.Lock(0, -1))
            throw CQorException(4, (CText("Table ") + pszTable + ": a record is in use at another workstation").c_str(),
                                "Database");
        table.Replace("XLAT", "");
        table.ReplaceRecord();
        table.Unlock(-1);
    }
    table.Close();
}
