// The stocktake purge dialog, its template and the purge.
#include "StocktakePurgeRptDlg.h"

#include "Kel245Ids.h"
#include "StocktakeCopyView.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBarchng.h"
#include "VUMAX32/LBibchng.h"
#include "VUMAX32/LBibhist.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LDissect.h"
#include "VUMAX32/LDoc.h"
#include "VUMAX32/LEqmaint.h"
#include "VUMAX32/LEquip.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LImage.h"
#include "VUMAX32/LKeyword.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LMarc.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LNCACat.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPreview.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubdis.h"
#include "VUMAX32/LSubhead.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/LWish.h"
#include "VUMAX32/LWritoff.h"

#include <cstring>
#include <memory>

namespace
{

// Each of these constants is both the text of a group box and the pszGroup of the items inside it,
// so the two cannot drift apart.
constexpr const char* kCallNumbers = "Call numbers";
constexpr const char* kRange = "Call number range";
constexpr const char* kOptions = "Options";

// The range items start disabled because neither call number radio is chosen at first
// (m_nCallNumbers is -1); OnRange enables them. WS_GROUP on the All and Purge disposed radios
// starts a new radio group, which DDX_Radio relies on for its index.
const DLGITEM s_aItems24501[] = {
    {.nID = IDC_245_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDC_245_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_245_CALL_BOX, .nKind = DLG_GROUPBOX, .pszText = kCallNumbers},
    {.nID = IDC_245_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Purge from entire library",
     .dwStyle = WS_GROUP, .pszGroup = kCallNumbers},
    {.nID = IDC_245_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Purge from part of the library only",
     .pszGroup = kCallNumbers},
    {.nID = IDC_245_RANGE_BOX, .nKind = DLG_GROUPBOX, .pszText = kRange, .dwStyle = WS_DISABLED},
    {.nID = IDC_245_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_245_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_245_LOCATION_LABEL, .nKind = DLG_STATIC, .pszText = "Location", .pszTip = "Location to purge",
     .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_245_LOCATION, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_245_LOCATION2, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED | CTS_HIDDEN,
     .pszGroup = kRange},
    {.nID = IDC_245_CLASS_LABEL, .nKind = DLG_STATIC,
     .pszText = "Classification", .pszTip = "Start of the classification range to purge", .dwStyle = WS_DISABLED,
     .pszGroup = kRange},
    {.nID = IDC_245_CLASS_FROM, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_245_CLASS_TO, .nKind = DLG_EDIT, .pszText = "to", .pszTip = "End of the classification range to purge (truncated)",
     .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_245_SUFFIX_LABEL, .nKind = DLG_STATIC,
     .pszText = "Suffix", .pszTip = "Start of the classification suffix range to purge", .dwStyle = WS_DISABLED,
     .pszGroup = kRange},
    {.nID = IDC_245_SUFFIX_FROM, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_245_SUFFIX_TO, .nKind = DLG_EDIT, .pszText = "to",
     .pszTip = "End of the classification suffix range to purge (truncated)", .dwStyle = WS_DISABLED,
     .pszGroup = kRange},
    {.nID = IDC_245_OPTIONS_BOX, .nKind = DLG_GROUPBOX, .pszText = kOptions},
    {.nID = IDC_245_DATE_LABEL, .nKind = DLG_STATIC,
     .pszText = "Purge items missing before", .pszTip = "Remove items from the catalogue if they went missing prior to this date",
     .pszGroup = kOptions},
    {.nID = IDC_245_DATE, .nKind = DLG_DATEEDIT, .pszGroup = kOptions},
    {.nID = IDC_245_PURGE_DISPOSED, .nKind = DLG_RADIO, .pszText = "Purge disposed items",
     .pszTip = "Remove items marked for disposal", .dwStyle = WS_GROUP, .pszGroup = kOptions},
    {.nID = IDC_245_KEEP_DISPOSED, .nKind = DLG_RADIO, .pszText = "Keep disposed items",
     .pszTip = "Do NOT remove items marked for disposal", .pszGroup = kOptions},
    {.nID = IDC_245_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Purge and print report now",
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel report"},
    {.nID = IDC_245_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
// Built during static initialization, this ties the item table to IDD_STOCKTAKE_PURGE, the id the
// constructor below passes to its base.
const CDlgTemplateReg s_reg24501(IDD_STOCKTAKE_PURGE, "Purge: Stocktake: Kel", s_aItems24501);

// IDC_245_LOCATION2 is not in this list, so OnRange leaves that hidden combo disabled; OnAll and
// EnableWindow name it separately.
constexpr int kRangeIds[] = {IDC_245_RANGE_BOX,   IDC_245_LOCATION_LABEL, IDC_245_CLASS_LABEL, IDC_245_SUFFIX_LABEL,
                             IDC_245_FROM_LABEL,  IDC_245_TO_LABEL,       IDC_245_LOCATION,    IDC_245_CLASS_FROM,
                             IDC_245_CLASS_TO,    IDC_245_SUFFIX_FROM,    IDC_245_SUFFIX_TO};

char FirstChar(const CText& str) { return str.IsEmpty() ? '\0' : str.c_str()[0]; }

// Trailing blanks off, then blanks to at least three characters.
CText Bound(const CText& strKey)
{
    // A key "AB" becomes "AB" and one blank, an empty key becomes three blanks, and a key of three
    // or more characters gets nothing added.
    CText str = strKey.Trim();
    while (str.GetLength() < 3)
        str += " ";
    return str;
}

} // namespace

// Maps the commands and adds the views without opening them. The views the purge writes through
// are added later, by InitDialog, because they must be opened writable first.
CStocktakePurgeRptDlg::CStocktakePurgeRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_STOCKTAKE_PURGE, pParent, kPurgePrefix, "", 1, pPermission)
{
    MapCommand(IDC_245_ALL, BN_CLICKED, &CStocktakePurgeRptDlg::OnAll);
    MapCommand(IDC_245_RANGE, BN_CLICKED, &CStocktakePurgeRptDlg::OnRange);
    MapCommand(IDC_245_DATE, EN_UPDATE, &CStocktakePurgeRptDlg::OnUpdateDate);
    MapCommand(IDC_245_PRINT, BN_CLICKED, &CStocktakePurgeRptDlg::OnPrint);

    AddView("LLOCATN", new CLLocatn);
    auto* pAbbreviated = new CStocktakeCopyView;
    // Just the abbreviated view steps by group. The detailed view has to stop at each copy, since
    // its report prints a line for each one and PreReport uses it to see whether there is anything
    // to purge.
    pAbbreviated->SetComputeGroups(true);
    AddView(kAbbreviatedAlias, pAbbreviated);
    AddView(kDetailedAlias, new CStocktakeCopyView);
    AddView("COPYBRLK", new CCopyBRLK);
    AddView("LAUTHOR", new CLAuthor);
    AddView("LAUTCAT", new CLAutCat);
    AddView("LSUBHEAD", new CLSubhead);
    AddView("LSUBCAT", new CLSubCat);
    AddView("LPUBLISH", new CLPublish);
    AddView("LKEYWORD", new CLKeyword);
    AddView("LMULTIPL", new CLMultipl);
    AddView("LSUPPLR", new CLSupplr);
    AddView("LNOTE", new CLNote);
    AddView("LGMD", new CLGMD);
    AddView("LOVERFLW", new CLOverFlw);
    AddView("LNCACAT", new CLNCACat);
    AddView("LIMAGE", new CLImage);
    AddView("LARTICLE", new CLArticle);
    AddView("LDOC", new CLDoc);
    AddView("LBIBCHNG", new CLBibchng);
    AddView("LBIBHIST", new CLBibhist);
    AddView("LBKFAILS", new CLBkfails);
    AddView("LRESERVE", new CLReserve);
    AddView("LLOANHIS", new CLLoanhis);
    AddView("LPERIOD", new CLPeriod);
    AddView("LPREVIEW", new CLPreview);
    AddView("LEQUIP", new CLEquip);
    AddView("LEQMAINT", new CLEqmaint);
    AddView("LGROUPL", new CLGroupl);
    AddView("LBARCHNG", new CLBarchng);
    AddView("WISHTBRLK", new CWishTBRLK);
    AddView("LMARC", new CLMarc);
    AddView("LTYPE", new CLType);
    AddView("LLEVEL", new CLLevel);
    AddView("LLUCODES", new CLLucodes);
    AddView("LDEPT", new CLDept);
    AddView("LDISSECT", new CLDissect);
    AddView("LSUBDIS", new CLSubdis);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CStocktakePurgeRptDlg::~CStocktakePurgeRptDlg() = default;

void CStocktakePurgeRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_245_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_245_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_245_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_245_DATE, m_cDate);
    DDX_Control(pDX, IDC_245_LOCATION, m_cLocation);
    DDX_Control(pDX, IDC_245_LOCATION2, m_cLocation2);
    // DDX_Radio stores the index of the checked button counted from the named one, or -1 when none
    // is checked: All is 0 and Range is 1, Purge disposed is 0 and Keep disposed is 1.
    DDX_Radio(pDX, IDC_245_ALL, m_nCallNumbers);
    DDX_Radio(pDX, IDC_245_PURGE_DISPOSED, m_nDisposed);
}

int CStocktakePurgeRptDlg::InitDialog()
{
    int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // The purge writes through these three, so they are opened writable
    // here; the base opens only views still closed, read only.
    struct SWritable
    {
        const char* pszAlias;
        std::unique_ptr<CDBViewOuter> pView;
    };
    // Each view belongs to its unique_ptr until it has been opened and handed to AddView, so views
    // left over after a failed MustUse are freed on return.
    SWritable aViews[] = {{kUpdateAlias, std::make_unique<CStocktakeCopyView>()},
                          {kWritoffAlias, std::make_unique<CLWritoff>()},
                          {"RESBRLK", std::make_unique<CResBRLK>()}};
    bool bOpen = true;
    for (SWritable& view : aViews)
    {
        if (!view.pView->MustUse(1, 1))
        {
            bOpen = false;
            break;
        }
        AddView(view.pszAlias, view.pView.release());
    }
    if (bOpen)
    {
        for (CLocnCombo* pCombo : {&m_cLocation, &m_cLocation2})
        {
            pCombo->SetOption(1);
            pCombo->Fill();
        }
    }
    // The combo sorts its entries, which puts the empty one at index 0, meaning no report; index 1
    // is then the first layout. OnPrint, PreReport and PostReport rest on this when they compare
    // the selection with 0.
    m_cReportCombo.AddString("");
    m_cReportCombo.SetCurSel(1);
    if (!bOpen)
    {
        EndDialog(3);
        nResult = 0;
    }
    return nResult;
}

void CStocktakePurgeRptDlg::EnableIds(std::initializer_list<int> ids, bool b)
{
    for (int nID : ids)
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(b);
}

void CStocktakePurgeRptDlg::OnAll()
{
    for (int nID : kRangeIds)
        EnableIds({nID}, false);
    EnableIds({IDC_245_LOCATION2}, false);
}

void CStocktakePurgeRptDlg::OnRange()
{
    for (int nID : kRangeIds)
        EnableIds({nID}, true);
    m_cLocation.SetFocus();
}

// Enabling does not simply undo disabling: the range fields come back only if Range is checked, by
// way of OnRange, which also moves the focus to the location. With All or neither radio checked
// they stay disabled.
void CStocktakePurgeRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    EnableIds({IDC_245_FORMAT, IDC_245_ALL, IDC_245_RANGE, IDC_245_DATE, IDC_245_PURGE_DISPOSED,
               IDC_245_KEEP_DISPOSED},
              b);
    if (b)
    {
        if (IsDlgButtonChecked(IDC_245_RANGE) == BST_CHECKED)
            OnRange();
        else
            OnAll();
    }
    else
        EnableIds({IDC_245_LOCATION, IDC_245_LOCATION2, IDC_245_CLASS_FROM, IDC_245_CLASS_TO, IDC_245_SUFFIX_FROM,
                   IDC_245_SUFFIX_TO},
                  false);
    m_cPrint.Enable(!m_bBusy);
}

void CStocktakePurgeRptDlg::Check()
{
    // Brings m_nCallNumbers and m_nDisposed up to date with the radios; the date value is not part
    // of the exchange and is read from its control.
    UpdateData(TRUE);
    CDate date;
    (void)m_cDate.GetWindowText(date);
    CPrintNeeds needs = FormatNeeds();
    if (needs.Need(m_nCallNumbers >= 0, {IDC_245_ALL, IDC_245_RANGE}) && m_nCallNumbers == 1)
    {
        // One filled field is enough, be it the location or either end of the class or suffix. An
        // upper bound by itself counts too, though the ids passed to Need name just the lower
        // fields and the location.
        bool bRange = !m_cLocation.GetCode().IsEmpty();
        for (int nID : {IDC_245_CLASS_FROM, IDC_245_SUFFIX_FROM, IDC_245_CLASS_TO, IDC_245_SUFFIX_TO})
            bRange = bRange || !ItemText(nID).IsEmpty();
        (void)needs.Need(bRange, {IDC_245_CLASS_FROM, IDC_245_SUFFIX_FROM, IDC_245_LOCATION});
    }
    (void)needs.Need(!date.IsEmpty(), {IDC_245_DATE});
    (void)needs.Need(m_nDisposed >= 0, {IDC_245_PURGE_DISPOSED, IDC_245_KEEP_DISPOSED});
    EnablePrint(m_cPrint, needs);
}

CStocktakeCopyView* CStocktakePurgeRptDlg::CopyView(const char* pszAlias)
{
    // Null both when no view has the alias and when it is of another class, so callers test one
    // result for both cases.
    return dynamic_cast<CStocktakeCopyView*>(GetView(pszAlias));
}

// Undoes PreReport, and can be called from a half-set state or twice: absent views are skipped and
// the table is unlocked only while m_bTableLocked is set.
void CStocktakePurgeRptDlg::EndPurgeState()
{
    for (const char* pszAlias : {kAbbreviatedAlias, kDetailedAlias, kUpdateAlias})
    {
        if (CStocktakeCopyView* pView = CopyView(pszAlias))
        {
            pView->SetFilterActive(0);
            pView->SetRestrictTo(pView->Key(""));
        }
    }
    // -2 pairs with the Lock(0, -2) in PreReport, which covers the whole table; the record locks
    // in PurgeCopy use -1.
    if (CDBViewOuter* pWritoff = GetView(kWritoffAlias); pWritoff && m_bTableLocked)
        pWritoff->Unlock(-2);
    m_bTableLocked = false;
}

// On true the write-off table stays locked and the filters stay on, and PostReport must follow to
// end that state. On false after the lock was taken, EndPurgeState has already run.
bool CStocktakePurgeRptDlg::PreReport()
{
    CStocktakeCopyView* pAbbreviated = CopyView(kAbbreviatedAlias);
    CStocktakeCopyView* pDetailed = CopyView(kDetailedAlias);
    CStocktakeCopyView* pUpdate = CopyView(kUpdateAlias);
    CDBViewOuter* pWritoff = GetView(kWritoffAlias);
    if (!pAbbreviated || !pDetailed || !pUpdate || !pWritoff)
        return false;
    // Taken before a filter or restriction is set, so a refusal here leaves nothing to undo.
    if (!pWritoff->Lock(0, -2))
        return false;
    m_bTableLocked = true;

    CDate purgeDate;
    (void)m_cDate.GetWindowText(purgeDate);
    UpdateData(TRUE);
    // For the whole library both bounds stay empty. For a range they are keys of location, class
    // and suffix, with the same location at both ends.
    CText strLow, strHigh;
    if (m_nCallNumbers == 1)
    {
        CText strLocation = m_cLocation.GetCode().IsEmpty() ? CText("   ") : m_cLocation.GetField("LOCATION");
        strLow = Bound(pDetailed->Key(strLocation, ItemText(IDC_245_CLASS_FROM), ItemText(IDC_245_SUFFIX_FROM)));
        strHigh = Bound(pDetailed->Key(strLocation, ItemText(IDC_245_CLASS_TO), ItemText(IDC_245_SUFFIX_TO)));
    }
    pAbbreviated->SetAbortPtr(GetAbortPtr());
    pDetailed->SetAbortPtr(GetAbortPtr());
    // The three views get the same date, choice and bounds, so the purge walks by the same rules
    // as the printed report.
    for (CStocktakeCopyView* pView : {pAbbreviated, pDetailed, pUpdate})
    {
        pView->SetPurgeDate(purgeDate);
        // Radio index 0 means purge, and PassFilter wants exactly 1 for that: index 0 gives 1,
        // index 1 gives 0.
        pView->SetPurgeDisposed(m_nDisposed == 0 ? 1 : 0);
        pView->SetFilterActive(1);
        pView->SetRestrictTo(strLow, strHigh);
    }
    if (!pDetailed->GoTop())
    {
        MessageBoxA(CText(IDS_245_NOTHING, true), CText(IDS_245_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
        EndPurgeState();
        return false;
    }
    // Without a format the base's report preparation is skipped, but the lock and filters stay for
    // PostReport.
    if (m_cReportCombo.GetCurSel() <= 0)
        return true;
    if (CReportDlg::PreReport())
        return true;
    EndPurgeState();
    return false;
}

void CStocktakePurgeRptDlg::OnPrint()
{
    if (m_cReportCombo.GetCurSel() > 0)
    {
        OnReport();
        return;
    }
    // The purge without a report: the base's run, which opens the views,
    // does not take place.
    if (!OpenViews())
        return;
    // PreReport cleans up after itself when it fails, so PostReport runs only after a success.
    if (PreReport())
        PostReport();
}

void CStocktakePurgeRptDlg::DeleteTitleIfUnused(const CText& strBrlk, CDBViewOuter* pCopyBRLK, CDBViewOuter* pWish,
                                                CDBViewOuter* pTitles)
{
    // A deleted copy is no longer found: a copy found is another one.
    if (pCopyBRLK->Seek(pCopyBRLK->Key(strBrlk)))
        return;
    for (const char* pszType : {"A", "O", "R", "W"})
        if (pWish->Seek(pWish->Key(pszType, strBrlk)))
            return;
    // A failed title deletion leaves the title and is not reported.
    CLogFileScope log(*pTitles, strBrlk.c_str());
    if (!log.IsOpen())
        return;
    try
    {
        if (pTitles->Seek(pTitles->Key(strBrlk)) && pTitles->Lock(1, -1))
        {
            // The inner handler lets Unlock run even when Delete throws. Neither handler passes
            // the exception on, so PurgeCopy goes on to commit the copy's removal.
            try
            {
                pTitles->Delete();
            }
            catch (const CQorException&)
            {
            }
            pTitles->Unlock(-1);
        }
    }
    catch (const CQorException&)
    {
    }
}

// Returns true only after the commit. When a log does not open, no write-off record can be
// appended or an engine exception is thrown, the copy counts as not purged and the caller's walk
// goes on.
bool CStocktakePurgeRptDlg::PurgeCopy(CStocktakeCopyView& copy, CDBViewOuter& writoff, CDBViewOuter* pCopyBRLK,
                                      CDBViewOuter* pWish, CDBViewOuter* pTitles, const CDate& today)
{
    if (!copy.Lock(0, -1))
        return false;
    // Read before the copy is deleted, since the title check needs the BRLK afterwards. The BRLK,
    // fetched with trim 0, goes into search keys.
    const CText strBarcode = copy.GetString("BARCODE", 1);
    const CText strBrlk = copy.GetString("BRLK", 0);
    bool bPurged = false;
    try
    {
        // The copy's write-off record, its removal and its title's go
        // together or not at all: a write-off record always stands for a
        // removed copy, also after a failure or a crash half-way.
        CDBTransaction transaction("purge a copy");
        CLogFileScope writoffLog(writoff, strBarcode);
        if (writoffLog.IsOpen() && writoff.AppendBlank())
        {
            (void)writoff.Lock(1, -1);
            writoff.Replace("DATE", today);
            writoff.Replace("LOCATION", copy.GetString("LOCATION", 1));
            writoff.Replace("DEWCLASS", copy.GetString("DEWCLASS", 1));
            writoff.Replace("DEWSUFFIX", copy.GetString("DEWSUFFIX", 1));
            if (FirstChar(copy.GetString("STATUS", 1)) == 'D')
                writoff.Replace("DISPOSED", 1L);
            writoff.ReplaceRecord();
            writoff.Unlock(-1);
            writoffLog.Close();
            CLogFileScope copyLog(copy, strBarcode);
            if (copyLog.IsOpen())
            {
                // Deleted after its fields have been copied to the write-off record and before the
                // title check, which takes a copy still found under the BRLK as a reason to keep
                // the title.
                copy.Delete();
                copyLog.Close();
                if (pCopyBRLK && pWish && pTitles)
                    DeleteTitleIfUnused(strBrlk, pCopyBRLK, pWish, pTitles);
                // Last step, after the title check, so that the title's deletion falls inside the
                // same transaction. If Commit throws, bPurged is still false.
                transaction.Commit();
                bPurged = true;
            }
        }
    }
    catch (const CQorException&)
    {
        // The transaction and both logs are already destroyed when this handler runs. The new
        // write-off record may still be locked, for example when a Replace threw.
        writoff.Unlock(-1);
    }
    copy.Unlock(-1);
    return bPurged;
}

void CStocktakePurgeRptDlg::PostReport()
{
    const bool bReport = m_cReportCombo.GetCurSel() > 0;
    CStocktakeCopyView* pUpdate = CopyView(kUpdateAlias);
    CDBViewOuter* pWritoff = GetView(kWritoffAlias);
    CDBViewOuter* pCopyBRLK = GetView("COPYBRLK");
    CDBViewOuter* pTitles = GetView("RESBRLK");
    CDBViewOuter* pWish = GetView("WISHTBRLK");
    if (CopyView(kAbbreviatedAlias) && CopyView(kDetailedAlias) && pUpdate && pWritoff && pCopyBRLK && pTitles &&
        pWish)
    {
        const CDate today = CDate::GetSysDate();
        CText strQuestion = CText(IDS_245_PROCEED, true);
        if (bReport)
            strQuestion = CText(IDS_245_CHECK_PRINTED, true) + ".\n\r" + strQuestion;
        if (MessageBoxA(strQuestion, CText(IDS_245_PURGE_REPORT, true), MB_YESNO) == IDYES)
        {
            bool bSuccess = true;
            // A copy that cannot be purged does not stop the walk; the failure is remembered and
            // reported once at the end.
            for (int bOn = pUpdate->GoTop(); bOn; bOn = pUpdate->Skip(1))
                if (!PurgeCopy(*pUpdate, *pWritoff, pCopyBRLK, pWish, pTitles, today))
                    bSuccess = false;
            if (!bSuccess)
                MessageBoxA(CText(IDS_245_FAILED, true), CText(IDS_245_PURGE, true), MB_OK | MB_ICONEXCLAMATION);
        }
    }
    // Every way out of the purge, a missing view included, ends it.
    EndPurgeState();
    // Fetching first keeps the operator's disposed choice, which UpdateData(FALSE) would otherwise
    // overwrite with an older value. Then the call number choice is cleared, so Check asks for it
    // again before another purge.
    UpdateData(TRUE);
    m_nCallNumbers = -1;
    UpdateData(FALSE);
    OnAll();
    if (bReport)
        CReportDlg::PostReport();
}

// CRITERIA describes the chosen range from the controls as they stand; COSTALT formats the cost of
// the detailed view's current copy. Other names go to the base.
CText CStocktakePurgeRptDlg::Retrieve(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "CRITERIA") == 0)
    {
        if (IsDlgButtonChecked(IDC_245_ALL) == BST_CHECKED)
            return CText(IDS_245_ALL_CALL, true);
        CText strLocation;
        if (!m_cLocation.GetCode().IsEmpty())
            strLocation = m_cLocation.GetField("LOCATION") + " ";
        // Builds one end of the range, leaving out empty fields: location ADL, class 599 and
        // suffix SMI give "ADL 599 SMI", and with no suffix "ADL 599". The location appears at
        // both ends.
        auto part = [&](int nClass, int nSuffix) {
            CText str = strLocation;
            const CText strClass = ItemText(nClass);
            const CText strSuffix = ItemText(nSuffix);
            if (!strClass.IsEmpty())
                str += strClass + " ";
            if (!strSuffix.IsEmpty())
                str += strSuffix;
            return str.AllTrim();
        };
        return CText(IDS_245_CALL_FROM, true) + " " + part(IDC_245_CLASS_FROM, IDC_245_SUFFIX_FROM) + " " +
               CText(IDS_245_TO, true) + " " + part(IDC_245_CLASS_TO, IDC_245_SUFFIX_TO);
    }
    if (pszName && std::strcmp(pszName, "COSTALT") == 0)
    {
        CStocktakeCopyView* pDetailed = CopyView(kDetailedAlias);
        if (!pDetailed)
            return {};
        const CText strAmount = CText().FromDouble(pDetailed->GetDouble("COSTALT"), 2, 0);
        // Tested after formatting, so an amount such as 0.001 prints as nothing too; 12.5 prints
        // as "(NZD) 12.50" when NZD is the alternative currency.
        if (strAmount == "0.00")
            return {};
        return "(" + CQorControl::m_sParams.GetAltCurr() + ") " + strAmount;
    }
    return CReportDlg::Retrieve(pszName);
}
