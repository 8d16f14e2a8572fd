// The receive run of CReceiveIssueDlg (Process): the issue's own resource
// when the periodical catalogues each issue, one copy per received copy
// with consecutive barcodes and accession numbers, the issue's articles
// linked, the circulation list report and the automatic circulation, and
// the issue's update: its copies still expected, or its deletion, and the
// earlier issues marked missing.
//
// Locks and logs: the issue record is locked from the copies to the
// issue's update, the copy view's logical lock is held while one copy is
// checked and written, and each copy is written under a change log of the
// copy view. Each is held by a scope guard, so that an exception anywhere
// (reported to the operator, then the end step) leaves none behind. Each
// copy is one transaction; the issue's update and the missing marks are
// another.
#include "ReceiveIssueDlg.h"

#include "AutoCirculationListDlg.h"
#include "BarcodeExistsDlg.h"
#include "CirculationListReportDlg.h"
#include "IssuesIds.h"
#include "ReceiveProgressDlg.h"

#include "QORDB32/Barcode.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "win/Wnd.h"

#include <chrono>
#include <vector>

namespace
{
// Another desk adding a copy holds the copies' lock for a moment only.
constexpr std::chrono::milliseconds kCopyLockWait{1000};

// Both spellings ask for a fresh accession number per copy. The comparison is exact, so the caller
// trims the text first.
bool IsNextMarker(const CText& strAccession)
{
    return strAccession == ".NEXT." || strAccession == "<NEXT>";
}
} // namespace

// Wraps Run so that the buttons come back and the article set is emptied whether the run finishes,
// stops early or throws a CException. The assigned barcodes are kept until the next run for
// GetAssignedBarcodes.
void CReceiveIssueDlg::Process()
{
    m_aAssigned.clear();
    m_bClose = false;
    // Moving the focus to Process takes it away from the entry being edited before the values are
    // read.
    GotoDlgCtrl(GetDlgItem(IDOK));
    ReadControls();
    EnableControls(false);
    try
    {
        Run();
    }
    catch (const CException& e)
    {
        e.ReportError();
    }
    // The end.
    m_setArticles.clear();
    EnableControls(true);
    // Run sets m_bClose once all copies are written, before the issue is updated, so an exception
    // in those last steps is reported and the dialog still closes.
    if (m_bClose)
        EndDialog(IDOK);
}

// Finds or creates the resource, writes the copies, reports, and then updates the issue. The early
// returns come before the first copy is written and leave the dialog open.
void CReceiveIssueDlg::Run()
{
    CSystemParameters& params = CQorControl::m_sParams;
    const CDate issueDate = m_pIssues->GetDate("ISSUE");
    const long nNumber = m_sNumber.AllTrim().AsLong();

    // The resource.
    if (!m_resource.Seek(m_resource.Key(m_sBrlk.c_str())))
        return;
    // A resource with a hire factor needs the operator's confirmation only when no copy number was
    // entered.
    if (m_bBookHire && m_nCopyNo == 0 &&
        MessageBoxA(CText(IDS_201_BOOKHIRE, true).c_str(), CText(IDS_201_RECEIVE_COPIES, true).c_str(), MB_YESNO) !=
            IDYES)
        return;
    // The periodical keeps a resource for each issue, so the current one is duplicated with the
    // issue's description appended to it, such as " - May". The copies then belong to the
    // duplicate, because m_sBrlk is switched to its BRLK.
    if (m_pIssues->GetBool("PeriodCode->NEWISSUE"))
    {
        CWaitScope wait(*this);
        const CText strSeries = m_series.GetSeriesCode(m_period.GetString("TITLE").c_str());
        const long nNew = m_resource.DuplicateIssueResource(
            m_resource.RecNo(), (" - " + m_pIssues->GetString("DESC")).c_str(), strSeries.c_str());
        if (nNew <= 0)
        {
            MessageBoxA(CText(IDS_201_NO_DUPLICATE_RESOURCE, true).c_str(), CText(IDS_201_RECEIVE_COPIES, true).c_str(),
                        MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        (void)m_resource.GoTo(nNew);
        m_sBrlk = m_resource.GetString("BRLK");
    }

    // Declared outside the block so that the issue's lock is released before MarkMissing, which
    // locks the records itself and may begin with this same issue.
    long nStartWalk = 0;
    {
        CRecordLock issueLock(*m_pIssues, 0);
        if (!issueLock.IsLocked())
            return;
        const long nCount = WriteCopies(nNumber, issueDate, params);
        if (nCount > 0)
            LinkArticles(issueDate);
        // Only the count decides: Cancel pressed during the last copy still counts as a completed
        // run, as all copies exist.
        if (nCount < nNumber)
        {
            const CText strMessage = CText(IDS_201_CANCELLED, true) + "\n" + CText(IDS_201_TOTAL_ATTEMPTED, true) +
                                     " " + m_sNumber.AllTrim() + "\n" + CText(IDS_201_NUMBER_COMPLETED, true) + " " +
                                     CText().FromLong(nCount);
            if (HasRoutingEntry())
                ShowCirculationReport(strMessage, false);
            EnableControls(true);
            m_sFirstBarcode = m_sNextBarcode;
            g_sNextReceiveBarcode = m_sNextBarcode;
            // The boxes are set up for carrying on. With 5 copies expected, 3 asked for and 2
            // written, 3 remain and the number box shows 3, beginning at the first unused barcode.
            m_nRemaining -= nCount;
            m_sNumber.FromLong(m_nRemaining);
            SetDlgItemText(IDC_REC_FIRST_BARCODE, m_sFirstBarcode.c_str());
            SetDlgItemText(IDC_REC_NUMBER, m_sNumber.c_str());
            SetDlgItemText(IDC_REC_ACCESSION, m_sAccession.c_str());
            if (m_nCopyNo >= 1)
                SetDlgItemText(IDC_REC_COPYNO, CText().FromLong(m_nCopyNo).c_str());
        }
        else
        {
            const CText strMessage = CText(IDS_201_COMPLETED, true) + "\n" + CText(IDS_201_COPIES_RECEIVED_COUNT, true) +
                                     ": " + CText().FromLong(nCount);
            if (HasRoutingEntry())
            {
                // A completed run lists the new barcodes in the report; automatic circulation
                // follows only for a periodical with TRACK set and at least one circulation list
                // entry.
                ShowCirculationReport(strMessage, true);
                if (m_pIssues->GetBool("PeriodCode->TRACK"))
                    RunAutomaticCirculation();
            }
            g_sNextReceiveBarcode = m_sNextBarcode;
            m_nRemaining -= nCount;
            EnableControls(true);
            m_bClose = true;
        }
        // Runs after a partial receive too, and must come after m_nRemaining was reduced, as that
        // value decides between update and deletion.
        nStartWalk = UpdateIssue();
    }
    MarkMissing(nStartWalk);
}

// Everything that is the same for all copies is read once before the loop; barcode, accession
// number and copy number move on with each copy. Stopping early keeps the copies already
// committed.
long CReceiveIssueDlg::WriteCopies(long nNumber, const CDate& issueDate, CSystemParameters& params)
{
    CText strBarcode = m_sFirstBarcode;
    // Set before the loop so that a stop at the first copy still leaves the starting barcode for
    // the next try.
    m_sNextBarcode = strBarcode;
    long nCopyNo = m_nCopyNo;
    CReceiveProgressDlg progress;
    (void)progress.Create(nullptr);
    progress.SetTotal(static_cast<int>(nNumber));

    CText strStatus = m_cbStatus.GetCode().AllTrim();
    // Status C, A or blank is worked out again: an accession number with a classification gives C,
    // an accession number alone gives A, and without an accession number the choice stands.
    // Another status is kept as chosen.
    if (strStatus == "C" || strStatus == "A" || strStatus.IsEmpty())
    {
        const bool bAccession = !m_sAccession.AllTrim().IsEmpty();
        if (!m_sClassification.AllTrim().IsEmpty() && bAccession)
            strStatus = "C";
        else if (bAccession)
            strStatus = "A";
    }
    CText strLoanCat = m_cbLoanCat.GetCode().AllTrim();
    // With no category chosen, a classification starting with F takes one library default and
    // anything else, also a blank one, takes the other.
    if (strLoanCat.IsEmpty())
        strLoanCat = m_sClassification.AllTrim().Left(1) == "F" ? params.GetDefLoan() : params.GetDefNFLoan();
    const CText strDissection = m_cbDissection.GetCode().AllTrim();
    // Puts a hyphen after the third character: ABCDE becomes ABC-DE. For a code of up to three
    // characters the second part is empty, so ABC becomes "ABC-".
    const CText strDissCode = strDissection.Left(3) + "-" + strDissection.Mid(strDissection.GetLength() > 3 ? 3 : strDissection.GetLength());
    const bool bToBind = m_pIssues->GetBool("LPersub->TOBIND");
    const CText strSchool = params.GetSchoolNum();
    const CText strLocation = m_cbLocation.GetCode();
    const CText strSupplier = m_edSupplier.GetCode();
    const double fCost = m_edCost.GetAmount();
    const double fSellPrice = m_edSellPrice.GetAmount();
    const CDate received = BoxDate(IDC_REC_ACCESSIONED);
    const CDate dispMiss = BoxDate(IDC_REC_MISSING_DATE);
    const CDate ordered = BoxDate(IDC_REC_ORDER_DATE);
    const CDate invoiced = BoxDate(IDC_REC_INVOICE_DATE);

    int nDuplicates = 1;  // 1 ask, 2 accept every duplicate
    long nCount = 0;
    // A number of 0 or less writes nothing and returns 0.
    while (nCount < nNumber)
    {
        CText strAccession = m_sAccession.AllTrim();
        CText strTaken;
        // A new number is taken for each copy only if the marker stands in the box and accession
        // numbers are not matched to barcodes.
        if (!params.GetMatchBar() && IsNextMarker(strAccession))
            strTaken = params.GrabNextAccession();
        CLogFileScope log(m_copyBRLK, m_sIssueText.c_str());
        if (!log.IsOpen())
        {
            MessageBoxA(CText(IDS_201_COPY_NOT_ADDED, true).c_str(), CText(IDS_201_RECEIVE_COPIES, true).c_str(),
                        MB_OK | MB_ICONEXCLAMATION);
            break;
        }
        // Held from the duplicate check until the copy is stored, so that another desk honouring
        // the lock cannot add the same barcode in between. Declared after the log, it is also
        // released before the log closes when the loop breaks.
        CHeldLogicalLock copiesLock(m_copyBRLK, kCopyLockWait);
        if (!copiesLock.IsHeld())
        {
            MessageBoxA(CText(IDS_201_COPIES_BUSY, true).c_str(), CText(IDS_201_RECEIVE_COPIES, true).c_str(),
                        MB_OK | MB_ICONEXCLAMATION);
            break;
        }
        // The whole barcode: Key pads it, so a longer one is no match.
        if (nDuplicates == 1 && m_copyBarcode.Seek(m_copyBarcode.Key(strBarcode.c_str())))
        {
            CBarcodeExistsDlg exists(this);
            exists.SetBarcode(strBarcode.c_str());
            // The answer carries over to later copies: 2 skips this check for the rest of the run,
            // 1 asks again at the next duplicate, and 0 stops before this copy is written.
            nDuplicates = exists.Ask();
            if (nDuplicates == 0)
                break;
        }
        {
            // The block limits the transaction to one copy. A break inside leaves it without
            // Commit, and the counters below are not reached.
            CDBTransaction transaction("receive a copy");
            if (!m_copyBRLK.AppendBlank())
            {
                MessageBoxA(CText(IDS_201_COPY_NOT_ADDED, true).c_str(), CText(IDS_201_RECEIVE_COPIES, true).c_str(),
                            MB_OK | MB_ICONEXCLAMATION);
                break;
            }
            // Declared after the transaction, so the record stays locked until after the commit at
            // the end of the block.
            CRecordLock copyLock(m_copyBRLK, 1);
            m_copyBRLK.Replace("BARCODE", strBarcode);
            m_copyBRLK.ReplaceRecord();
            m_copyBRLK.Replace("BRLK", m_sBrlk);
            m_copyBRLK.Replace("LOCATION", strLocation);
            m_copyBRLK.Replace("DEWCLASS", m_sClassification);
            m_copyBRLK.Replace("DEWSUFFIX", m_sSuffix);
            m_copyBRLK.Replace("COMMENT", m_sIssueDesc);
            m_copyBRLK.Replace("LOANSTATUS", strLoanCat);
            m_copyBRLK.Replace("STATUS", strStatus);
            m_copyBRLK.Replace("RECEIVED", received);
            m_copyBRLK.Replace("DISPMISS", dispMiss);
            m_copyBRLK.Replace("SUPCODE", strSupplier);
            m_copyBRLK.Replace("COST", fCost);
            m_copyBRLK.Replace("ORDERNO", m_sOrderNo);
            m_copyBRLK.Replace("ORDERED", ordered);
            m_copyBRLK.Replace("INVOICE", m_sInvoice);
            m_copyBRLK.Replace("INVOICED", invoiced);
            m_copyBRLK.Replace("ITEMCODE", m_sItemCode);
            m_copyBRLK.Replace("SELLPRICE", fSellPrice);
            m_copyBRLK.Replace("SCHOOL", strSchool);
            m_copyBRLK.Replace("FULLPDATE", issueDate);
            m_copyBRLK.Replace("DISSCODE", strDissCode);
            CText strRefNo;
            // REFNO has three sources: the first six characters of the barcode when the two are
            // matched (12345678 gives 123456), the number taken above for a marker, or the typed
            // number.
            if (params.GetMatchBar())
                strRefNo = strBarcode.Left(6);
            else if (IsNextMarker(strAccession))
                strRefNo = strTaken;
            else
            {
                strRefNo = strAccession;
                // The member is moved on, not the local text, because the next round reads it
                // again. After a partial run the box therefore shows the next unused number. A
                // blank accession stays blank for all copies.
                if (!strAccession.IsEmpty())
                    m_sAccession = CText(strAccession).Inc(strAccession.GetLength(), 1);
            }
            m_copyBRLK.Replace("REFNO", strRefNo);
            // Starting at 3, two copies get 3 and 4, and 5 is kept for carrying on. At 0 no
            // COPYNUM is written.
            if (nCopyNo >= 1)
                m_copyBRLK.Replace("COPYNUM", nCopyNo++);
            m_copyBRLK.Replace("TOBIND", bToBind);
            m_copyBRLK.ReplaceRecord();
            transaction.Commit();
        }
        // Others may check this barcode now that the copy is stored.
        copiesLock.Release();
        log.Close();
        m_aAssigned.push_back(strBarcode);
        // Done only after the commit, so m_sNextBarcode does not move past a barcode whose copy
        // was not stored.
        strBarcode = CBarcode(strBarcode).Inc().GetText();
        m_sNextBarcode = strBarcode;
        ++nCount;
        progress.Step();
        // Pumping messages lets the progress window see its Cancel button, since the loop runs on
        // the UI thread. The stop comes between copies, with the current one already counted.
        if (!PumpWaitingMessages() || progress.IsCancelled())
            break;
    }
    if (nCopyNo >= 1)
        m_nCopyNo = nCopyNo;
    progress.DestroyWindow();
    return nCount;
}

// Gives the issue's date to the articles entered under the same issue description but not yet
// dated. Works in two passes, collecting record numbers first, because the walk stops on the very
// field the second pass writes.
void CReceiveIssueDlg::LinkArticles(const CDate& issueDate)
{
    m_articles.SetKeyPrefix(0, m_sBrlk.c_str());
    // A start value meant to differ from a real description, so the first article is compared
    // properly before bMatched is reused.
    CText strPrevious = "THIS WILL NOT MATCH!#!";
    bool bMatched = false;
    // Stops at the first article that has a date, so it relies on the view giving the undated ones
    // first.
    for (int bOn = m_articles.GoTop(); bOn && m_articles.GetDate("FULLPDATE").IsEmpty(); bOn = m_articles.Skip(1))
    {
        const CText strDesc = m_articles.GetString("ISSUEDESC");
        // Equal descriptions in a row reuse the last result. With May, May, June and an issue
        // description of May, the first is compared, the second reuses the match, and June is
        // compared and left out.
        if (strDesc == strPrevious)
        {
            if (bMatched)
                m_setArticles.insert(m_articles.RecNo());
            continue;
        }
        bMatched = m_sIssueDesc.SoftEquals(strDesc.c_str());
        if (bMatched)
            m_setArticles.insert(m_articles.RecNo());
        strPrevious = strDesc;
    }
    m_articles.ClearKeyPrefixes();
    if (m_setArticles.empty())
        return;
    CDBTransaction transaction("link the articles");
    CLogFileScope log(m_articles, CText(IDS_201_LINKING_ARTICLES, true).c_str());
    if (!log.IsOpen())
        return;
    for (long nRecNo : m_setArticles)
    {
        if (!m_articles.GoTo(nRecNo))
            continue;
        CRecordLock lock(m_articles, 1);
        // Checked again under the lock, because another desk may have deleted the article since
        // the first pass. Such records are passed over and the others still linked.
        if (!lock.IsLocked() || m_articles.IsDeleted())
            continue;
        m_articles.Replace("FULLPDATE", issueDate);
        m_articles.ReplaceRecord();
    }
    log.Close();
    transaction.Commit();
}

// Expects the caller to hold the issue's lock and to have reduced m_nRemaining. Returns 0, which
// skips the missing walk, when the log cannot be opened or no issue stands before a deleted one.
long CReceiveIssueDlg::UpdateIssue()
{
    CLogFileScope log(*m_pIssues, "");
    if (!log.IsOpen())
        return 0;
    long nStart = 0;
    if (m_nRemaining <= 0)
    {
        m_pIssues->Delete();
        // The received issue is gone, so the walk starts at the one before it.
        if (m_pIssues->Skip(-1))
            nStart = m_pIssues->RecNo();
    }
    else
    {
        m_pIssues->Replace("COPIES", m_nRemaining);
        m_pIssues->ReplaceRecord();
        // With copies still expected, the walk starts at this issue itself, which is therefore
        // marked missing too.
        nStart = m_pIssues->RecNo();
    }
    log.Close();
    return nStart;
}

// The walk goes backwards in the order the Issues tab's view is set to, so that order must not
// change during the run. Starting at the third of three issues, with only the first already
// missing, it marks the third and second and stops.
void CReceiveIssueDlg::MarkMissing(long nStart)
{
    if (nStart <= 0 || !m_pIssues->GoTo(nStart))
        return;
    CWaitScope wait(*this);
    CDBTransaction transaction("mark issues missing");
    CLogFileScope log(*m_pIssues, CText(IDS_201_MARK_MISSING, true).c_str());
    if (!log.IsOpen())
        return;
    for (int bOn = 1; bOn && !m_pIssues->GetBool("MISSING"); bOn = m_pIssues->Skip(-1))
    {
        CRecordLock lock(*m_pIssues, 1);
        // A record locked elsewhere ends the walk, but the marks made so far are still committed
        // below.
        if (!lock.IsLocked())
            break;
        m_pIssues->Replace("MISSING", true);
        m_pIssues->ReplaceRecord();
    }
    log.Close();
    transaction.Commit();
}

// Tells whether the periodical has at least one circulation list entry; without one Run shows
// neither report nor circulation.
bool CReceiveIssueDlg::HasRoutingEntry()
{
    m_lists.SetKeyPrefix(0, m_pIssues->GetString("PERCODE", 0).c_str());
    return m_lists.GoTop() != 0;
}

// The report gets pointers to this dialog's barcodes and period view, both of which outlive the
// modal call. After a partial run it gets no barcodes.
void CReceiveIssueDlg::ShowCirculationReport(const CText& strMessage, bool bWithBarcodes)
{
    CCirculationListReportDlg report(this, GetPermission());
    report.SetTitle(m_period.GetString("TITLE").c_str());
    report.SetMessage(strMessage.c_str());
    report.SetAssignedBarcodes(bWithBarcodes ? &m_aAssigned : nullptr);
    report.SetPeriodical(&m_period);
    report.DoModal();
}

// Uses a second view of the lists with its own key prefix, so the one HasRoutingEntry positioned
// is left as it is. The barcodes passed on are those of this run only, since Process empties the
// vector first.
void CReceiveIssueDlg::RunAutomaticCirculation()
{
    const CText strPerCode = m_pIssues->GetString("PERCODE", 0);
    m_lists2.SetKeyPrefix(0, strPerCode.c_str());
    m_lists2.SetMode(9);
    CAutoCirculationListDlg circulation;
    circulation.Circulate(strPerCode, m_aAssigned, m_lists2);
}
