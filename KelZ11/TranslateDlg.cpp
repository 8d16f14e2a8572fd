/*
 * Shows the texts of the current language's table beside their translations and lets the operator
 * edit, search, import and copy them. Fill stores each record's number with its row, and
 * SaveTranslation finds the record again by that number, so sorting the list does not part a row
 * from its record. Edits arrive through OnNotify and reach the row only after the table has been
 * written. Import adds the master texts the language lacks in short transactions and then loads
 * the list anew. Saved and imported texts are also handed to CLanguage, so that the running
 * program agrees with the table.
 */
#include "TranslateDlg.h"

#include "CopyLanguageDlg.h"
#include "KelZ11Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LangTables.h"
#include "QORDB32/Language.h"
#include "QORDB32/QorException.h"

#include <chrono>
#include <unordered_set>
#include <vector>

namespace
{

// The band of commands and searches above the list; the list takes the
// rest of the window and grows with it.
const DLGITEM s_aItemsTranslate[] = {
    {.nID = ID_Z11_LOAD_NEW, .nKind = DLG_BUTTON, .pszText = "Load New",
     .pszTip = "List the texts that have no translation yet", .x = 4, .y = 4, .cx = 50, .cy = 14},
    {.nID = ID_Z11_LOAD_ALL, .nKind = DLG_BUTTON, .pszText = "Load All", .pszTip = "List every text",
     .x = 58, .y = 4, .cx = 50, .cy = 14},
    {.nID = ID_Z11_COPY, .nKind = DLG_BUTTON, .pszText = "&Copy", .pszTip = "Copy a language file",
     .x = 112, .y = 4, .cx = 50, .cy = 14},
    {.nID = ID_Z11_IMPORT, .nKind = DLG_BUTTON, .pszText = "Import",
     .pszTip = "Take the new texts over from the master file", .x = 166, .y = 4, .cx = 50, .cy = 14},
    {.nID = IDC_Z11_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help", .x = 220, .y = 4, .cx = 50,
     .cy = 14},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Exit", .pszTip = "Close the translation", .x = 376, .y = 4,
     .cx = 50, .cy = 14},
    {.nID = IDC_Z11_FIND_TRANSLATION_TEXT, .nKind = DLG_EDIT, .pszText = "Translation",
     .pszTip = "Find the next occurrence of this text below ", .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL, .x = 54,
     .y = 24, .cx = 92, .cy = 12, .nLabelCx = 50},
    {.nID = IDC_Z11_FIND_TRANSLATION, .nKind = DLG_BUTTON, .pszText = "Find", .pszTip = "Find", .x = 148, .y = 23,
     .cx = 36, .cy = 14},
    {.nID = IDC_Z11_FIND_ORIGINAL_TEXT, .nKind = DLG_EDIT, .pszText = "Original",
     .pszTip = "Find the next occurrence of this text below ", .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL, .x = 230,
     .y = 24, .cx = 100, .cy = 12, .nLabelCx = 36},
    {.nID = IDC_Z11_FIND_ORIGINAL, .nKind = DLG_BUTTON, .pszText = "Find", .pszTip = "Find", .x = 332, .y = 23,
     .cx = 36, .cy = 14},
    {.nID = IDC_Z11_LIST, .nKind = DLG_LISTVIEW, .pszTip = "Double-click a translation to edit it",
     .dwStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS, .x = 4, .y = 42, .cx = 422,
     .cy = 210},
};
// The window size matches the list's place in the items: 4 + 422 leaves 4 of the width of 430, and
// 42 + 210 leaves 4 of the height of 256. Change them together.
const CDlgTemplateReg s_regTranslate(IDD_TRANSLATE, "Translate: Parameters: System: Kel", s_aItemsTranslate, 430, 256);

// Column widths in pixels.
constexpr int kColumnWidth = 307;
const char* const kFindIcon = "IDI_BAR_FIND";

// A batch of Import is ended after this long, so that other desks wait no
// longer for the library.
constexpr auto kBatchTime = std::chrono::milliseconds(50);

// Texts one transaction of Import adds at most: a few thousand texts go
// in a handful of commits.
constexpr int kImportBatch = 500;
// The limit Import really reads. It belongs to the module, not to a dialog, so a value set by a
// test stays until it is set again.
int s_nImportBatch = kImportBatch;
// Called by Import after each text written, while the batch's transaction is still open. An empty
// function means no call.
std::function<void(int)> s_fnImportHook;

// The position is the column number, so the order must follow the columns. OnNotify checks the
// clicked column against the size of this array.
const PFNLVCOMPARE kSortColumns[] = {ListCtrlColumn0Asc, ListCtrlColumn1Asc, ListCtrlColumn2Asc};

// The language table's change log, closed however the scope ends.
class CLogScope
{
public:
    // Opening may fail; the object then exists all the same, and the caller must ask IsOpen before
    // it writes.
    explicit CLogScope(CDBViewOuter& table) : m_table(table), m_bOpen(table.OpenLogFile("")) {}
    ~CLogScope()
    {
        if (m_bOpen)
            m_table.CloseLogFile();
    }
    // A copy would close the same log a second time.
    CLogScope(const CLogScope&) = delete;
    CLogScope& operator=(const CLogScope&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    // Held by reference: the view must outlive the scope.
    CDBViewOuter& m_table;
    bool m_bOpen;
};

} // namespace

// Zero or a negative number restores the normal limit of 500.
void CTranslateDlg::SetImportBatchForTest(int nTexts)
{
    s_nImportBatch = nTexts > 0 ? nTexts : kImportBatch;
}

void CTranslateDlg::SetImportHookForTest(std::function<void(int)> fnHook)
{
    s_fnImportHook = std::move(fnHook);
}

CTranslateDlg::CTranslateDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_TRANSLATE, pParent, 1, pPermission)
{
    // Marking stays on for as long as the dialog object lives; the destructor switches it off.
    CLanguage::SetMarking(true);
    MapCommand(ID_Z11_LOAD_NEW, BN_CLICKED, &CTranslateDlg::OnLoadNew);
    MapCommand(ID_Z11_LOAD_ALL, BN_CLICKED, &CTranslateDlg::OnLoadAll);
    MapCommand(ID_Z11_IMPORT, BN_CLICKED, &CTranslateDlg::OnImport);
    MapCommand(ID_Z11_COPY, BN_CLICKED, &CTranslateDlg::OnCopy);
    MapCommand(IDC_Z11_FIND_TRANSLATION, BN_CLICKED, &CTranslateDlg::OnFindTranslation);
    MapCommand(IDC_Z11_FIND_ORIGINAL, BN_CLICKED, &CTranslateDlg::OnFindOriginal);
    MapCommand(IDC_Z11_FIND_TRANSLATION_TEXT, EN_CHANGE, &CTranslateDlg::OnTranslationTyped);
    MapCommand(IDC_Z11_FIND_ORIGINAL_TEXT, EN_CHANGE, &CTranslateDlg::OnOriginalTyped);
    MapMessage(WM_NOTIFY, &CTranslateDlg::OnNotify);
}

CTranslateDlg::~CTranslateDlg()
{
    CLanguage::SetMarking(false);
}

void CTranslateDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_Z11_LIST, m_list);
    DDX_Control(pDX, IDC_Z11_FIND_TRANSLATION, m_btnFindTranslation);
    DDX_Control(pDX, IDC_Z11_FIND_ORIGINAL, m_btnFindOriginal);
}

int CTranslateDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The columns are added only to a list that has none, so running this again does not double
    // them.
    if (m_list.GetColumnCount() == 0)
    {
        // The translation is column 0 because a list view edits labels in its first column only.
        // OnNotify, SaveTranslation and FindNext all count on this order.
        m_list.InsertColumn(0, CText(IDS_Z11_TRANSLATION, true), 0, kColumnWidth);
        m_list.InsertColumn(1, CText(IDS_Z11_ORIGINAL, true), 0, kColumnWidth);
    }
    m_list.SetEditLabels(true);
    m_btnFindTranslation.SetIconName(kFindIcon);
    m_btnFindOriginal.SetIconName(kFindIcon);
    return 1;
}

// Rebuilds the list from the table in the table's order. With bNewOnly set, records that already
// have a translation are left out.
void CTranslateDlg::Fill(bool bNewOnly)
{
    CWaitScope wait(*this);
    Guarded([&] {
        m_list.SetRedraw(FALSE);
        m_list.DeleteAllItems();
        struct SRedraw
        {
            CQorListCtrl& list;
            // Runs however the walk ends, so an exception from the table does not leave the list
            // with its drawing switched off.
            ~SRedraw() { list.SetRedraw(TRUE); }
        } redraw{m_list};
        CLLangXX table;
        table.MustUse(1, 1);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            const CText strXlat = table.GetString("XLAT");
            if (bNewOnly && !strXlat.IsEmpty())
                continue;
            const int nItem = m_list.InsertItem(m_list.GetItemCount(), strXlat);
            // The record number, not the row, ties the line to the table: rows move when the list
            // is sorted, and with bNewOnly they do not match the records even at first.
            m_list.SetItemData(nItem, static_cast<DWORD_PTR>(table.RecNo()));
            m_list.SetItemText(nItem, 1, table.GetString("TEXT"));
        }
        table.Close();
    });
}

LRESULT CTranslateDlg::OnNotify(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications of other controls are not handled here.
    if (!pHdr || pHdr->idFrom != static_cast<UINT_PTR>(IDC_Z11_LIST))
        return 0;
    switch (pHdr->code)
    {
    case LVN_COLUMNCLICK:
    {
        const auto* pList = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (pList->iSubItem >= 0 && pList->iSubItem < static_cast<int>(std::size(kSortColumns)))
        {
            CWaitScope wait(*this);
            // The compare functions receive the list itself as their parameter, since the item
            // data holds only record numbers and not the texts to compare.
            m_list.SortItems(kSortColumns[pList->iSubItem], reinterpret_cast<LPARAM>(&m_list));
        }
        return 0;
    }
    case LVN_BEGINLABELEDIT:
    {
        // An untranslated text is edited from its source text.
        const auto* pInfo = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        const int nItem = pInfo->item.iItem;
        // A translation of blanks alone counts as none here.
        if (m_list.GetItemText(nItem, 0).AllTrim().IsEmpty())
        {
            const CText strSource = m_list.GetItemText(nItem, 1);
            m_list.SetItemText(nItem, 0, strSource);
            if (CListLabelEdit* pEdit = m_list.GetEditControl())
            {
                pEdit->SetWindowText(strSource.c_str());
                // Setting the text by program does not count as a change, so the prefilled text is
                // marked as changed explicitly.
                pEdit->SetModify(TRUE);
            }
        }
        return 0;
    }
    case LVN_ENDLABELEDIT:
    {
        const auto* pInfo = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        // A null text means that the edit was cancelled. An empty text is not null: it is saved
        // and takes the translation away.
        if (pInfo->item.pszText)
            SaveTranslation(pInfo->item.iItem, CText(pInfo->item.pszText));
        // The row shows a text only once it is saved (SaveTranslation).
        return 0;
    }
    default: return 0;
    }
}

// Returns true only when the record was written. The row and the loaded language are changed after
// that, so a refused save leaves both as they were.
bool CTranslateDlg::SaveTranslation(int nItem, const CText& strText)
{
    const long nRecNo = static_cast<long>(m_list.GetItemData(nItem));
    bool bSaved = false;
    CText strSource;
    Guarded([&] {
        CLLangXX table;
        table.MustUse(1, 1);
        // The row may be older than the table: the record can be gone or deleted since Fill. The
        // return leaves only the lambda, and bSaved stays false.
        if (!table.GoTo(nRecNo) || table.IsDeleted())
        {
            table.Close();
            MessageBoxA(CText(IDS_Z11_NO_RECORD, true), "");
            return;
        }
        // When the lock is refused nothing is written, and the function returns false.
        if (table.Lock(0, -1))
        {
            // Read again under the lock: a record deleted meanwhile is left alone.
            if (table.IsDeleted())
                MessageBoxA(CText(IDS_Z11_NO_RECORD, true), "");
            else
            {
                // The log is opened before the change, and without it the change is not made, so
                // no translation is saved that the log does not know. This block also closes the
                // log before the record is unlocked.
                CLogScope log(table);
                if (log.IsOpen())
                {
                    table.Replace("XLAT", strText);
                    table.ReplaceRecord();
                    // Taken from the record while the table is open; CLanguage needs the source
                    // text below, after the view is closed.
                    strSource = table.GetString("TEXT");
                    bSaved = true;
                }
                else
                    MessageBoxA(CText(IDS_Z11_NO_LOG, true), "");
            }
            table.Unlock(-1);
        }
        table.Close();
    });
    if (bSaved)
    {
        // Gives the running program the new translation at once, without loading the whole
        // language again.
        CLanguage::Load(strSource, strText);
        m_list.SetItemText(nItem, 0, strText);
    }
    return bSaved;
}

// Searches downwards from the row after the selection mark and does not wrap round: with the mark
// on row 4 it starts at row 5, with no mark (-1) at row 0. Both sides are put in upper case, so
// case makes no difference.
bool CTranslateDlg::FindNext(int nColumn)
{
    const int nEdit = nColumn == 0 ? IDC_Z11_FIND_TRANSLATION_TEXT : IDC_Z11_FIND_ORIGINAL_TEXT;
    const CText strFind = GetDlgItemText(nEdit).Upper();
    const int nSelected = m_list.GetSelectionMark();
    for (int i = nSelected + 1; i < m_list.GetItemCount(); ++i)
    {
        if (m_list.GetItemText(i, nColumn).Upper().Find(strFind) < 0)
            continue;
        // The old selection is cleared row by row, each step going on from the row just cleared,
        // so that the hit ends up as the only one selected.
        for (int nOther = m_list.GetNextSelected(); nOther >= 0; nOther = m_list.GetNextSelected(nOther))
            m_list.SetSelected(nOther, false);
        m_list.SetSelected(i, true);
        m_list.SetFocus();
        return true;
    }
    MessageBoxA(CText(IDS_Z11_NO_MORE, true), CText(IDS_Z11_FIND, true), MB_ICONINFORMATION);
    return false;
}

// Works in two phases: first it collects the missing texts without writing to the language table,
// then it appends them in batches. A reader who changes one phase should keep them apart, since
// the second walks a fixed list and no longer needs the master table.
void CTranslateDlg::Import()
{
    bool bStopped = false;
    CText strTable;
    {
        CWaitScope wait(*this);
        Guarded([&] {
            CLLangXX language;
            language.MustUse(1, 1);
            // Kept for the message at the end, when the view no longer exists. The extension is
            // cut off and the rest put in upper case: "langeng.dbf" becomes "LANGENG".
            strTable = language.GetName();
            if (const int nDot = strTable.Find('.'); nDot >= 0)
                strTable = strTable.Left(nDot);
            strTable = strTable.Upper();
            // The master table holds every text there is to translate.
            CLanguage::WriteMasterTexts();
            CLLangMas master;
            // Opened after WriteMasterTexts, so that the walk below also meets the texts just
            // written.
            master.MustUse(0, 1);
            CLogScope log(language);
            if (!log.IsOpen())
                return;
            // What the language lacks, each text once, before anything is
            // written; a text the table holds already (another desk's
            // import) is not added again.
            std::vector<CText> aMissing;
            std::unordered_set<std::string> aSeen;
            for (int bOn = master.GoTop(); bOn; bOn = master.Skip(1))
            {
                const CText strText = master.GetString("TEXT");
                // The tests run from left to right and stop at the first that applies, so the
                // table is searched only for a new text CLanguage does not know. If the master
                // holds "Open", "Open", an empty text and "Close", and the language has "Close",
                // only "Open" is collected.
                if (strText.IsEmpty() || !aSeen.insert(strText.str()).second || CLanguage::TranslateExists(strText) ||
                    language.Seek(language.Key(strText)))
                    continue;
                aMissing.push_back(strText);
            }
            master.Close();
            // Batches of one transaction each: a batch is whole or absent,
            // and the batches before a failure stay.
            for (size_t nNext = 0; nNext < aMissing.size() && !bStopped;)
            {
                // Remembers where the batch begins, for the loading after its commit. With 1200
                // texts and time to spare, the batches start at 0, 500 and 1000, and the last
                // holds 200.
                const size_t nFirst = nNext;
                CDBTransaction tx("import the texts");
                const auto start = std::chrono::steady_clock::now();
                for (int n = 0; nNext < aMissing.size() && n < s_nImportBatch; ++n, ++nNext)
                {
                    // The time is not tested before the first text, so each batch tries at least
                    // one and the import moves on even when a single append takes longer than the
                    // limit. A batch can therefore overrun by the text in hand.
                    if (n > 0 && std::chrono::steady_clock::now() - start >= kBatchTime)
                        break;
                    // Inside the transaction nobody else writes: an append
                    // refused now would be refused again.
                    if (!language.AppendBlank())
                    {
                        // Ends both loops before Commit: the texts of this batch are dropped with
                        // its transaction, and earlier batches remain.
                        bStopped = true;
                        break;
                    }
                    language.Lock(0, -1);
                    language.Replace("TEXT", aMissing[nNext]);
                    language.ReplaceRecord();
                    language.Unlock(-1);
                    // nNext is raised only at the end of the pass, so the hook gets the count of
                    // texts written so far, beginning with 1 and running on across batches.
                    if (s_fnImportHook)
                        s_fnImportHook(static_cast<int>(nNext + 1));
                }
                if (bStopped)
                    break;
                tx.Commit();
                // Done only after the commit, so CLanguage does not learn of a text whose record
                // was undone. The empty string stands for a translation still to be made.
                for (size_t i = nFirst; i < nNext; ++i)
                    CLanguage::Load(aMissing[i], "");
            }
            language.Close();
        });
    }
    // Shown after the wait scope has ended.
    if (bStopped)
        MessageBoxA(CText(IDS_Z11_IMPORT_STOPPED, true) + " " + strTable, nullptr, MB_ICONEXCLAMATION);
    // The list is loaded again even after a stop, since batches committed before it have changed
    // the table.
    LoadNew();
}

void CTranslateDlg::OnCopy()
{
    // The copy dialog returns IDOK only after a committed copy; a cancelled dialog leaves the
    // loaded language alone.
    CCopyLanguageDlg dlg(this);
    // A copy may have replaced the current language's table: the texts
    // shown follow what it holds now.
    if (dlg.DoModal() == IDOK)
        Guarded([] { CLanguage::LoadLanguage(); });
}
