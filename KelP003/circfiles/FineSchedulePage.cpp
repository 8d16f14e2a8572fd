// A page of the fine schedule dialog; see FineSchedulePage.h.
#include "circfiles/FineSchedulePage.h"

#include "circfiles/AddFineScheduleDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LFineSch.h"

#include <cmath>

namespace
{

const DLGITEM s_aFindItems[] = {
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszTip = "The fine schedule list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    // The list scrolls itself; the bar is kept for its id.
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
// The registrar is a namespace-scope object, so its constructor runs during static initialisation.
// It must stay below s_aFindItems, which it takes.
const CDlgTemplateReg s_regFind(IDD_FINESCH_FIND, "Fine Schedules", s_aFindItems);

constexpr int kFindLines = 5;
// One stop for the two columns, FINECODE and FORMULA. Tab stops work in a list box only with
// LBS_USETABSTOPS, which s_aFindItems sets.
constexpr int s_anTabStops[] = {15};
constexpr unsigned IDS_FINESCH_HEADINGS = 17960; // "Code\tFormula"
constexpr int kFindSetting = 2000;

// The edit of a page control, whatever class the template made for it.
CEdit* Edit(CQorDlg* pDlg, int nID) { return GetDlgItemAs<CEdit>(pDlg, nID); }

// Whole numbers are shown and read as plain texts.
CText WholeText(double dValue)
{
    // lround rounds to the nearest whole number with halves away from zero: 2.5 shows as "3" and
    // -2.5 as "-3".
    CText str;
    str.FromLong(std::lround(dValue));
    return str;
}

// Reverses WholeText for Save without ever failing: a blank edit gives 0, and so does text without
// a leading number or with one too large for a long. stol stops at the first character that does
// not belong to the number, so "12 days" gives 12.
long WholeValue(const CText& strText)
{
    CText str(strText);
    str.MakeAllTrim();
    try
    {
        return str.IsEmpty() ? 0 : std::stol(str.str());
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

} // namespace

CFineSchedulePage::CFineSchedulePage(UINT nIDTemplate, CWnd* pParent, int nTab, CThumbButton* pButton,
                                     const char* pszKind, CPermission* pPermission)
    : CFileMainDlg(nIDTemplate, pParent, 2, nTab, pButton, pPermission), m_sKind(pszKind)
{
}

// Defaulted here and not in the header, because unique_ptr needs the full CLFineSch to delete it
// and the header only declares that class.
CFineSchedulePage::~CFineSchedulePage() = default;

// The view object is made once and reused if the files are opened again. A failure to open arrives
// as a CException, is shown to the user and gives 0. The object then still exists, which is why
// PostInitDialog asks IsOpen as well as testing the pointer.
int CFineSchedulePage::OpenFiles()
{
    try
    {
        if (!m_pTable)
            m_pTable = std::make_unique<CLFineSch>();
        m_pTable->MustUse(1, 1);
        // Must be set before anything seeks: PreAdd builds its key from the code alone and relies
        // on this prefix to stay within the page's kind.
        m_pTable->SetKeyPrefix(0, m_sKind);
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    SetIndex(0, m_pTable.get());
    return 1;
}

// Needs OpenFiles to have succeeded, since m_pTable is used here without a test. The list gets the
// page's own view and not a copy, so the two work on the same view object.
CWnd* CFineSchedulePage::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_FINESCH_FIND, this, 0, nullptr);
    pFind->SetIndex(0, m_pTable.get());
    pFind->SetField("FINECODE");
    pFind->AddField("FORMULA");
    pFind->SetNumLines(kFindLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    pFind->SetHeadings(CText(IDS_FINESCH_HEADINGS, true).c_str());
    pFind->SetSearchKeyLength(m_pTable->GetFieldLength("FINECODE"));
    pFind->SetSetting(kFindSetting);
    pFind->Create(this);
    return pFind;
}

void CFineSchedulePage::PostInitDialog()
{
    if (m_pTable && m_pTable->IsOpen())
    {
        if (CEdit* pCode = Edit(this, IDC_FINESCH_CODE))
            pCode->LimitText(m_pTable->GetFieldLength("FINECODE"));
        for (const SField& field : Fields())
        {
            CEdit* pEdit = Edit(this, field.nID);
            // A field whose edit is not there is passed over, and the others still get their
            // limits.
            if (!pEdit)
                continue;
            // Money edits leave room for the decimal point the field stores.
            const int nLength = m_pTable->GetFieldLength(field.pszField);
            // With a field length of 8, a money edit takes 7 characters and an edit of another
            // kind takes 8.
            pEdit->LimitText(field.nKind == FieldMoney ? nLength - 1 : nLength);
        }
    }
    CFileMainDlg::PostInitDialog();
}

// Fills the controls from the current record, or blanks them when there is none. IncNoClose and
// DecNoClose must stay paired, so an early return between them would leave the count raised.
void CFineSchedulePage::Redraw()
{
    IncNoClose();
    // m_pTable may be null when this is true, so each use of the table below has to test bEmpty
    // first.
    const bool bEmpty = GetState() == StateEmpty || !m_pTable || m_pTable->RecNo() <= 0;
    SetDlgItemText(IDC_FINESCH_CODE, bEmpty ? CText() : m_pTable->GetString("FINECODE"));
    for (const SField& field : Fields())
    {
        switch (field.nKind)
        {
        case FieldText:
            SetDlgItemText(field.nID, bEmpty ? CText() : m_pTable->GetString(field.pszField));
            break;
        case FieldMoney:
            if (auto* pMoney = GetDlgItemAs<CCurrencyEdit>(this, field.nID))
                pMoney->SetAmount(bEmpty ? 0.0 : m_pTable->GetDouble(field.pszField));
            break;
        case FieldWhole:
            SetDlgItemText(field.nID, bEmpty ? CText() : WholeText(m_pTable->GetDouble(field.pszField)));
            break;
        case FieldDays:
            SetDlgItemText(field.nID, bEmpty ? CText("0") : WholeText(m_pTable->GetDouble(field.pszField)));
            break;
        }
    }
    DecNoClose();
}

// Writes the controls back to the current record, with the change log opened under the record's
// code before the first field changes. The code itself is not written here; PreAdd sets it once.
void CFineSchedulePage::Save()
{
    if (!m_pTable || m_pTable->RecNo() <= 0)
        return;
    BeginWaitCursor();
    {
        // A log that cannot be opened leaves the record as it was; the scope
        // still closes it, so the view takes the next save.
        CLogFileScope log(*m_pTable, m_pTable->GetString("FINECODE"));
        if (log.IsOpen())
        {
            for (const SField& field : Fields())
            {
                switch (field.nKind)
                {
                case FieldText: m_pTable->Replace(field.pszField, GetDlgItemText(field.nID)); break;
                case FieldMoney:
                    if (auto* pMoney = GetDlgItemAs<CCurrencyEdit>(this, field.nID))
                        m_pTable->Replace(field.pszField, pMoney->GetAmount());
                    break;
                case FieldWhole:
                case FieldDays: m_pTable->Replace(field.pszField, WholeValue(GetDlgItemText(field.nID))); break;
                }
            }
            // Comes before log.Close, so that the log is still open while the record is written.
            m_pTable->ReplaceRecord();
            log.Close();
        }
    }
    EndWaitCursor();
}

void CFineSchedulePage::SetControls(int nState)
{
    // The base goes first, so that the read-only settings below have the last word.
    CFileMainDlg::SetControls(nState);
    // The code is read-only in every state, StateEdit included: it is part of the record's key,
    // and Save would not store a change to it.
    if (CEdit* pCode = Edit(this, IDC_FINESCH_CODE))
        pCode->SetReadOnly(TRUE);
    for (const SField& field : Fields())
        if (CEdit* pEdit = Edit(this, field.nID))
            pEdit->SetReadOnly(nState != StateEdit);
}

// An empty override, so the base's own handling of this call does not run for the page.
void CFineSchedulePage::EnableBrowse(bool) {}

// Asks for a code, then appends a record holding the kind and that code. It returns 1 only when
// the record was added; a cancelled dialog, a lock that is not held, a code already in use and a
// failed append all give 0.
int CFineSchedulePage::PreAdd()
{
    CAddFineScheduleDlg add(this);
    if (add.DoModal() != IDOK || !add.IsAccepted() || !m_pTable)
        return 0;
    const CText strCode = add.GetCode();
    BeginWaitCursor();
    bool bAdded = false;
    {
        // The search for the code and the append happen under one lock. Without it, two users
        // could both find the code free and both add it.
        CHeldLogicalLock lock(*m_pTable);
        if (lock.IsHeld())
        {
            // Seek and the append move the view, so the old record number is kept to return to
            // when nothing is added. Zero or less means there was no record to go back to.
            const long nWas = m_pTable->RecNo();
            if (m_pTable->Seek(m_pTable->Key(strCode)))
            {
                // The lock is given up before ShowCodeExists, so that other users do not wait for
                // it while this one is being told.
                lock.Release();
                if (nWas > 0)
                    m_pTable->GoTo(nWas);
                EndWaitCursor();
                ShowCodeExists();
                Redraw();
                PositionFindDlg(0);
                return 0;
            }
            // Only the two key fields are filled in. The kind must be written along with the code,
            // or the record would not be found under this page's key prefix. The remaining fields
            // get their values through Save.
            bAdded = AppendLogged(*m_pTable, strCode, [&] {
                m_pTable->Replace("FINETYPE", m_sKind);
                m_pTable->Replace("FINECODE", strCode);
            });
            if (!bAdded && nWas > 0)
                m_pTable->GoTo(nWas);
        }
    }
    EndWaitCursor();
    if (bAdded)
        if (CWnd* pDesc = GetDlgItem(IDC_FINESCH_DESC))
            GotoDlgCtrl(pDesc);
    return bAdded ? 1 : 0;
}

int CFineSchedulePage::PreDelete()
{
    // The order matters: the question is asked only when there is a record to delete, and before
    // the lock is taken, so no lock is held while the user decides.
    if (!m_pTable || m_pTable->RecNo() <= 0 || !AskDelete())
        return 0;
    BeginWaitCursor();
    bool bDeleted = false;
    {
        CRecordLock lock(*m_pTable, 0);
        // The record is tested again under the lock, because someone else may have deleted it
        // while the question was open.
        if (lock.IsLocked() && !m_pTable->IsDeleted())
        {
            // Declared inside the lock's scope, so the log is closed before the lock is released
            // on each way out.
            CLogFileScope log(*m_pTable, m_pTable->GetString("FINECODE"));
            if (log.IsOpen())
            {
                m_pTable->Delete();
                log.Close();
                bDeleted = true;
            }
        }
    }
    EndWaitCursor();
    return bDeleted ? 1 : 0;
}
