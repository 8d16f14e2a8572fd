// The lists the reservation layouts ask for by name, built into the
// reservation table (ReservationTempView.h) from the reservations, the
// copies of the reserved titles, their loans and the loan rules.
#include "ReservationListDlg.h"

#include "Kel295Ids.h"
#include "ReservationTempView.h"
#include "ReservedOnLoanView.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/Date.h"

#include <strings.h>

namespace
{

bool Is(const char* pszName, const char* pszWant)
{
    return pszName && strcasecmp(pszName, pszWant) == 0;
}

CText Upper(const CText& str)
{
    return str.Upper();
}

} // namespace

void CReservationListDlg::ReadRange(CDate& dFrom, CDate& dTo)
{
    if (InRun())
    {
        // Asked on a printer's thread, which may not touch the fields.
        dFrom = m_dRunFrom;
        dTo = m_dRunTo;
        return;
    }
    (void)m_cFrom.GetWindowText(dFrom);
    (void)m_cTo.GetWindowText(dTo);
    if (dTo.IsEmpty())
    {
        dTo = dFrom;
        m_cTo.SetWindowText(dFrom.Export(-2));
    }
}

// The last list may have left the table reading one line per key, as the RANK list does with
// SetUnique(34); unless that is undone, the next list would be read with lines missing.
void CReservationListDlg::PrepareTable(int nOrder)
{
    m_pTable->SetSwitches(false, false, false);
    m_pTable->SetUnique(0);
    m_pTable->Zap();
    m_pTable->ReIndex(-1, nullptr);
    m_pTable->SetOrderTo(nOrder);
}

// RESERVATIONS_TO_RETRIEVE and its RANK form share one builder, so within a run the second request
// finds the table already built and needs just another order. A request that uses another builder
// empties the table and fills it anew.
void CReservationListDlg::Build(void (CReservationListDlg::*pfnBuild)())
{
    const bool bInRun = InRun();
    if (bInRun && m_pfnRunBuilt == pfnBuild)
        return;
    // Forgotten before the table is touched, so that a build left halfway by an exception is not
    // taken for a finished list.
    m_pfnRunBuilt = nullptr;
    {
        // One read of the library for a list, and the list written in one
        // transaction, not one commit a record.
        CDBWalk walk;
        CDBTransaction transaction(*m_pTable, "list the reservations");
        (this->*pfnBuild)();
        transaction.Commit();
    }
    // An aborted list is incomplete, and outside a run the date fields can change between two
    // requests; neither is remembered, so the next request builds again.
    if (bInRun && !m_bAbort)
        m_pfnRunBuilt = pfnBuild;
}

// The base class is asked first, but its answer is used only after the retrieve lists and ONLOAN,
// which win over it; RESERVATION and RESERVATIONS_NOT_FILLED are built only when the base gives
// null.
CDBViewOuter* CReservationListDlg::GetDBFile(const char* pszName)
{
    CDBViewOuter* pBase = CReportDlg::GetDBFile(pszName);
    if (Is(pszName, "RESERVATIONS_TO_RETRIEVE") || Is(pszName, "RESERVATIONS_TO_RETRIEVE_RANK"))
    {
        const bool bRank = Is(pszName, "RESERVATIONS_TO_RETRIEVE_RANK");
        Build(&CReservationListDlg::BuildRetrieveList);
        m_pTable->SetOrderTo(bRank ? 3 : 2);
        m_pTable->SetSwitches(bRank, false, bRank);
        // One line per end date, borrower and title; or per loan borrower.
        m_pTable->SetUnique(bRank ? 34 : 29);
        return m_pTable.get();
    }
    if (Is(pszName, "RESERVATIONS_TO_RETRIEVE_COPY") || Is(pszName, "RESERVATIONS_TO_RETRIEVE_RANK_COPY"))
    {
        const bool bRank = Is(pszName, "RESERVATIONS_TO_RETRIEVE_RANK_COPY");
        // The records of the line the first view stands on.
        const CText strKey = bRank ? m_pTable->GetString("LOANNAME", 0) + m_pTable->GetString("LOANCODE", 0)
                                   : m_pTable->GetDate("EXPIRY").DtoS() + m_pTable->GetString("BORRCODE", 0) +
                                         m_pTable->GetString("BRLK", 0);
        // The key was joined from full-width fields and serves as both ends of the restriction, so
        // just the records with that key are read. The order must be the one the first view uses:
        // 3 for the rank form, 2 otherwise.
        m_pSecond->SetOrderTo(bRank ? 3 : 2);
        m_pSecond->SetSwitches(bRank, true, bRank);
        m_pSecond->SetRestrictTo(strKey, strKey);
        return m_pSecond.get();
    }
    if (Is(pszName, "ONLOAN"))
    {
        m_pOnLoan->ClearSeenCopies();
        return m_pOnLoan.get();
    }
    if (pBase)
        return pBase;
    if (Is(pszName, "RESERVATION"))
    {
        Build(&CReservationListDlg::BuildAvailable);
        return m_pTable.get();
    }
    if (Is(pszName, "RESERVATIONS_NOT_FILLED"))
    {
        Build(&CReservationListDlg::BuildNotFilled);
        return m_pTable.get();
    }
    return nullptr;
}

// Goes through the reservations that are not available and start within the range. One naming a
// copy gives one line; one for a title gives a line per copy that could fill it, or a single line
// without a copy if there is none. A second pass then numbers the lines within each title.
void CReservationListDlg::BuildRetrieveList()
{
    PrepareTable(1);
    m_pSecond->SetRestrictTo("");
    m_pSecond->SetSwitches(false, false, false);
    m_pSecond->Pack();
    CDate dFrom;
    CDate dTo;
    ReadRange(dFrom, dTo);
    CDBViewOuter* pReservations = GetView("RSVBORROWER");
    CDBViewOuter* pCopies = GetView("COPYBRLK");
    CDBViewOuter* pLoans = GetView("LOANBARCODE");
    CDBViewOuter* pRules = GetView("LDUEDATE");
    // The copies and rules are only tested here, as CopiesOfTitle and MayBorrow fetch those views
    // again; with one of the four absent the list stays empty.
    if (!pReservations || !pCopies || !pLoans || !pRules)
        return;
    CReservationTempView& table = *m_pTable;
    // What this list has read of the titles' copies and the loan rules: a
    // title reserved by many borrowers is read once.
    m_mapTitleCopies.clear();
    // Both maps hold for one build only: a later list must see the copies and rules as they are by
    // then.
    m_mapMayBorrow.clear();
    for (int bOn = pReservations->GoTop(); bOn && !m_bAbort; bOn = pReservations->Skip(1))
    {
        const CDate dStart = pReservations->GetDate("STARTDATE");
        // Both ends belong to the range: with 1 to 31 May, starts on 1 May and on 31 May are kept.
        // A reservation without a start date is left out.
        if (pReservations->GetBool("AVAIL") || dStart.IsEmpty() || dStart < dFrom || dStart > dTo)
            continue;
        const CText strBorrower = pReservations->GetString("BORRCODE", 1);
        const CText strCopy = pReservations->GetString("BARCODE", 0);
        const CText strTitle = pReservations->GetString("BRLK", 0);
        const CDate dEnd = pReservations->GetDate("ENDDATE");
        if (!strCopy.AllTrim().IsEmpty())
        {
            // A copy reservation: that copy, whatever its state.
            table.AppendBlank();
            table.Replace("BORRCODE", strBorrower);
            table.Replace("BORRNAME", Upper(pReservations->GetString("BorrBarcode->BORROWER_NAME", 1)));
            table.Replace("BARCODE", strCopy);
            table.Replace("RESERVDATE", dStart);
            table.Replace("BRLK", strTitle);
            table.Replace("EXPIRY", dEnd);
            table.Replace("STATUS", pReservations->GetString("CopyBarcode->STATUS", 1));
            table.Replace("RANK", 1L);
            if (pLoans->Seek(pLoans->Key(strCopy)))
            {
                table.Replace("LOANCODE", pLoans->GetString("BORRCODE", 1));
                table.Replace("LOANNAME", Upper(pLoans->GetString("BorrBarcode->BORROWER_NAME", 1)));
                table.Replace("DUEDATE", pLoans->GetDate("DUEDATE"));
            }
            table.ReplaceRecord();
            continue;
        }
        // A title reservation: every copy the borrower may have and that is
        // on loan or on the shelf in a state that can be fetched.
        const CText strCategory = pReservations->GetString("BorrBarcode->BORRCAT", 0);
        int nCandidates = 0;
        for (const SCopyState& copy : CopiesOfTitle(strTitle))
        {
            if (!MayBorrow(strCategory, copy.strLoanStatus))
                continue;
            // The seek also puts pLoans on the copy's loan, from which the loan fields are filled
            // further down.
            const bool bOnLoan = pLoans->Seek(pLoans->Key(copy.strBarcode)) != 0;
            // The status counts only for a copy that is not on loan: D is found at position 1 of
            // MDU and drops the copy, while A gives -1 and keeps it.
            if (!bOnLoan && (copy.strStatus.IsEmpty() || CText("MDU").Find(copy.strStatus) >= 0))
                continue;
            table.AppendBlank();
            table.Replace("BORRCODE", strBorrower);
            table.Replace("BORRNAME", Upper(pReservations->GetString("BorrBarcode->BORROWER_NAME", 1)));
            table.Replace("BARCODE", copy.strBarcode);
            table.Replace("RESERVDATE", dStart);
            table.Replace("BRLK", strTitle);
            table.Replace("EXPIRY", dEnd);
            table.Replace("STATUS", copy.strStatus);
            table.Replace("RANK", 1L);
            if (bOnLoan)
            {
                table.Replace("LOANCODE", pLoans->GetString("BORRCODE", 1));
                table.Replace("LOANNAME", pLoans->GetString("BorrBarcode->BORROWER_NAME", 1));
                table.Replace("DUEDATE", pLoans->GetDate("DUEDATE"));
            }
            table.ReplaceRecord();
            ++nCandidates;
        }
        if (nCandidates == 0)
        {
            // A reservation that no copy can fill still gets a line, with the copy and loan fields
            // blank, so that it does not vanish from the report.
            table.AppendBlank();
            table.Replace("BORRCODE", strBorrower);
            table.Replace("RESERVDATE", dStart);
            table.Replace("BRLK", strTitle);
            table.Replace("EXPIRY", dEnd);
            table.Replace("RANK", 1L);
            table.ReplaceRecord();
        }
    }
    // Ranks within each title, by due date; every line was written as the
    // first of its title, so only the others are written again.
    table.SetOrderTo(4);
    // Ranks run over all lines of a title, not per borrower: two borrowers with two candidate
    // copies each give 1, 2, 3 and 4, and the next title starts at 1 again. After an abort the
    // lines written so far are still ranked.
    CText strPrevious;
    long nRank = 1;
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
    {
        const CText strTitle = table.GetString("BRLK", 0);
        if (strTitle != strPrevious)
        {
            strPrevious = strTitle;
            nRank = 1;
        }
        if (table.GetLong("RANK") != nRank)
        {
            table.Replace("RANK", nRank);
            table.ReplaceRecord();
        }
        ++nRank;
    }
    table.SetOrderTo(2);
}

// A title without copies is remembered too, as an empty list. The returned reference holds while
// other titles are added, as unordered_map does not move its elements, but ends when
// BuildRetrieveList clears the map.
const std::vector<CReservationListDlg::SCopyState>& CReservationListDlg::CopiesOfTitle(const CText& strTitle)
{
    auto it = m_mapTitleCopies.find(strTitle.str());
    if (it != m_mapTitleCopies.end())
        return it->second;
    std::vector<SCopyState> aCopies;
    if (CDBViewOuter* pCopies = GetView("COPYBRLK"))
    {
        pCopies->SetKeyPrefix(0, strTitle);
        for (int b = pCopies->GoTop(); b; b = pCopies->Skip(1))
            aCopies.push_back({pCopies->GetString("BARCODE", 0), pCopies->GetString("LOANSTATUS", 0),
                               pCopies->GetString("STATUS", 1)});
        pCopies->SetKeyPrefix(0, nullptr);
    }
    return m_mapTitleCopies.emplace(strTitle.str(), std::move(aCopies)).first->second;
}

bool CReservationListDlg::MayBorrow(const CText& strCategory, const CText& strLoanStatus)
{
    // The line break keeps the two parts apart: A with BC and AB with C would otherwise both give
    // ABC.
    const std::string strKey = strCategory.str() + '\n' + strLoanStatus.str();
    auto it = m_mapMayBorrow.find(strKey);
    if (it == m_mapMayBorrow.end())
    {
        CDBViewOuter* pRules = GetView("LDUEDATE");
        // A missing rules view counts as no rule, and a no is remembered like a yes.
        it = m_mapMayBorrow.emplace(strKey, pRules && pRules->Seek(pRules->Key(strCategory, strLoanStatus)) != 0).first;
    }
    return it->second;
}

// Takes the reservations the retrieve list passes over, those marked available, by the same range
// test; its lines carry just the borrower, copy and start date.
void CReservationListDlg::BuildAvailable()
{
    PrepareTable(1);
    CDate dFrom;
    CDate dTo;
    ReadRange(dFrom, dTo);
    CDBViewOuter* pReservations = GetView("RSVBORROWER");
    if (!pReservations)
        return;
    for (int bOn = pReservations->GoTop(); bOn && !m_bAbort; bOn = pReservations->Skip(1))
    {
        const CDate dStart = pReservations->GetDate("STARTDATE");
        if (!pReservations->GetBool("AVAIL") || dStart.IsEmpty() || dStart < dFrom || dStart > dTo)
            continue;
        m_pTable->AppendBlank();
        m_pTable->Replace("BORRCODE", pReservations->GetString("BORRCODE", 1));
        m_pTable->Replace("BARCODE", pReservations->GetString("BARCODE", 1));
        m_pTable->Replace("RESERVDATE", dStart);
        m_pTable->ReplaceRecord();
    }
}

// AVAIL is not looked at, so available reservations in the range are listed too. Each line gets
// the due date of its copy's loan or, for a title, the earliest due date among its copies.
void CReservationListDlg::BuildNotFilled()
{
    PrepareTable(1);
    CDate dFrom;
    CDate dTo;
    ReadRange(dFrom, dTo);
    CDBViewOuter* pReservations = GetView("RSVBORROWER");
    CDBViewOuter* pCopies = GetView("COPYBRLK");
    CDBViewOuter* pLoans = GetView("LOANBARCODE");
    if (!pReservations || !pCopies || !pLoans)
        return;
    for (int bOn = pReservations->GoTop(); bOn && !m_bAbort; bOn = pReservations->Skip(1))
    {
        const CDate dStart = pReservations->GetDate("STARTDATE");
        if (dStart.IsEmpty() || dStart < dFrom || dStart > dTo)
            continue;
        const CText strCopy = pReservations->GetString("BARCODE", 0);
        const CText strTitle = pReservations->GetString("BRLK", 0);
        m_pTable->AppendBlank();
        m_pTable->Replace("BORRCODE", pReservations->GetString("BORRCODE", 1));
        m_pTable->Replace("BARCODE", strCopy);
        m_pTable->Replace("RESERVDATE", dStart);
        m_pTable->Replace("BRLK", strTitle);
        CDate dDue;
        if (strCopy.AllTrim().IsEmpty())
        {
            // The earliest return of the title's copies, when all are out.
            pCopies->SetKeyPrefix(0, strTitle);
            for (int b = pCopies->GoTop(); b; b = pCopies->Skip(1))
            {
                // One copy that is not on loan ends the search with an empty date. Loans due 12
                // May and 5 May give 5 May; a third copy without a loan clears it again.
                if (!pLoans->Seek(pLoans->Key(pCopies->GetString("BARCODE", 0))))
                {
                    dDue.Clear();
                    break;
                }
                const CDate dLoanDue = pLoans->GetDate("DUEDATE");
                if (dDue.IsEmpty() || dLoanDue < dDue)
                    dDue = dLoanDue;
            }
            pCopies->SetKeyPrefix(0, nullptr);
        }
        else if (pLoans->Seek(pLoans->Key(strCopy)))
            dDue = pLoans->GetDate("DUEDATE");
        // The date is empty when the title has no copies, when one of them is not on loan, or when
        // the reserved copy itself is not.
        m_pTable->Replace("DUEDATE", dDue);
        m_pTable->ReplaceRecord();
    }
}
