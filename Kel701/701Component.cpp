// The delivery lists component; see 701Component.h.
#include "701Component.h"

#include "Kel701Ids.h"

#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LPublish.h"

#include <cstring>

namespace
{
constexpr const char* kListPrefix = "ABCOLR";
constexpr const char* kPurgeLog = "Purging AB Fails";
} // namespace

C701Component::C701Component() : CQorComponent("701", 1, false) {}

C701Component::~C701Component()
{
    EraseTables();
}

// Closes and erases both temporary tables, then drops them. The try stands inside the loop, so
// trouble with one table does not keep the other from being erased, and no CException leaves the
// destructor. A second call finds null pointers and does nothing.
void C701Component::EraseTables()
{
    for (CTempView* pTable : {static_cast<CTempView*>(m_pModeRoute.get()), static_cast<CTempView*>(m_pBarcodeOrder.get())})
    {
        if (!pTable)
            continue;
        try
        {
            if (pTable->IsOpen())
                pTable->Close();
            pTable->EraseTable(1);
        }
        catch (const CException&)
        {
            // A table that cannot be erased lies in this process's own
            // temporary folder, which goes with the process.
        }
    }
    m_pModeRoute.reset();
    m_pBarcodeOrder.reset();
}

// Only index 0, part 0 of IAdvancedBookingDispatch has a text, which matches the single view
// GetView() offers. Everything else gives an empty text.
CText C701Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (pszAlias && std::strcmp(pszAlias, "IAdvancedBookingDispatch") == 0 && nIndex == 0 && nPart == 0)
        return CText(IDS_701_DELIVERY_LISTS, true);
    return {};
}

// Each cast names the exact interface before the pointer becomes void*, because the base classes
// of one object can lie at different addresses. The caller must cast back to that same interface
// and no other. Names not known here go to the base class.
void* C701Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IAdvancedBookingDispatch") == 0)
        return static_cast<IAdvancedBookingDispatch*>(this);
    if (pszName && std::strcmp(pszName, "IReportDatabase") == 0)
        return static_cast<IReportDatabase*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C701Component::GetListPrefix() { return kListPrefix; }
long C701Component::GetFlags() { return 0; }
CText C701Component::GetMessageA(long) { return {}; }

// ---- the component's own fields --------------------------------------------------------------

CDate C701Component::SetDateFrom(const CDate& date)
{
    // The five setters from here on return the old value and store the new one in the component
    // only. OpenViews() hands the stored values to the bookings view when it creates it, whereas
    // SetString() and SetInt() also pass theirs to a view that is already open.
    const CDate dOld = m_dFrom;
    m_dFrom = date;
    return dOld;
}

CDate C701Component::SetDateTo(const CDate& date)
{
    const CDate dOld = m_dTo;
    m_dTo = date;
    return dOld;
}

int C701Component::SetStatus(int nStatus)
{
    const int nOld = m_nStatus;
    m_nStatus = nStatus;
    return nOld;
}

CText C701Component::SetRouteFrom(const char* pszRoute)
{
    const CText strOld = m_strRouteFrom;
    // Null is stored as an empty text, which OpenViews() treats as no route limit.
    m_strRouteFrom = pszRoute ? pszRoute : "";
    return strOld;
}

CText C701Component::SetRouteTo(const char* pszRoute)
{
    const CText strOld = m_strRouteTo;
    m_strRouteTo = pszRoute ? pszRoute : "";
    return strOld;
}

// ---- IAdvancedBookingDispatch ---------------------------------------------------------------

IInterface* C701Component::GetView(int nIndex)
{
    if (nIndex != 0)
        return nullptr;
    // ConvertTo() made its void* from an IAdvancedBookingDispatch pointer, so it is cast back to
    // exactly that type before it is returned as IInterface.
    return static_cast<IAdvancedBookingDispatch*>(ConvertTo("IAdvancedBookingDispatch"));
}

void C701Component::PostReport(bool)
{
    // Failed picks are deleted only if the layout retrieved "UNAVAILABLE_INCLUDED". The table must
    // exist as well, because FailsPostReport() uses m_pModeRoute without testing it.
    if (m_bUnavailableIncluded && m_pModeRoute)
        FailsPostReport();
}

void C701Component::SetString(int nKind, const char* pszText)
{
    // Kinds 0 and 1 are the From and To dates, 2 and 3 the From and To routes. Other kinds are
    // ignored. The component's field is set even when no view is open, so that OpenViews() can
    // pass it on later.
    switch (nKind)
    {
    case 0:
    case 1:
    {
        CDate date;
        // Null or text that is no date ends as an empty date, so a limit set earlier does not stay
        // in force.
        if (!date.Import(pszText ? pszText : "", -2))
            date.Clear();
        if (nKind == 0)
            m_dFrom = date;
        // The casts to void give both arms of the conditional the same type, whatever the two
        // setters return.
        if (m_pBookings)
            nKind == 0 ? (void)m_pBookings->SetFromDate(date) : (void)m_pBookings->SetToDate(date);
        if (nKind == 1)
            m_dTo = date;
        break;
    }
    case 2:
        m_strRouteFrom = pszText ? pszText : "";
        if (m_pBookings)
            m_pBookings->SetRouteFrom(pszText);
        break;
    case 3:
        m_strRouteTo = pszText ? pszText : "";
        if (m_pBookings)
            m_pBookings->SetRouteTo(pszText);
        break;
    default:
        break;
    }
}

void C701Component::SetInt(int nKind, int nValue)
{
    if (nKind != 0)
        return;
    // Status 0 makes Criteria() use its "picked" text, any other value the "dispatched" one.
    m_nStatus = nValue;
    if (m_pBookings)
        m_pBookings->SetStatus(nValue);
}

void C701Component::SetFilterOn(bool bOn)
{
    m_bFilterOn = bOn;
    if (m_pBookings)
        m_pBookings->SetFilterOn(bOn);
}

void C701Component::SetDBAbortPtr(bool* pbAbort)
{
    // The address is kept, not the value, so the caller's flag must stay alive as long as the
    // bookings view may look at it.
    m_pbAbort = pbAbort;
    if (m_pBookings)
        m_pBookings->SetAbortPtr(pbAbort);
}

int C701Component::GoTop()
{
    // Without OpenViews() there is nothing to walk, and 0 says so. Otherwise the view goes back to
    // its plain level and all three kinds of row are switched on, which undoes any "DELIVERY_OFF",
    // "COLLECTION_OFF" or "OVERDUE_OFF" from Retrieve().
    if (!m_pBookings)
        return 0;
    m_pBookings->SetLevel(CDispatchAdvBorrower::Plain);
    m_pBookings->SetDeliveriesOn(true);
    m_pBookings->SetCollectionsOn(true);
    m_pBookings->SetOverdueOn(true);
    return m_pBookings->GoTop();
}

// GetDBFile() sets this order and the stop order before it calls BuildSequences(), 2 for
// "ROUTE_DROPSEQ_LOOP" and 1 for the two mode and route loops.
void C701Component::SetMode1(int nRouteOrder)
{
    m_nRouteOrder = nRouteOrder;
    SetRouteOrder701(nRouteOrder);
}

void C701Component::SetMode2(int nStopOrder)
{
    m_nStopOrder = nStopOrder;
    SetStopOrder701(nStopOrder);
}

// ---- IReportDatabase ---------------------------------------------------------------------------

bool C701Component::OpenViews()
{
    // m_pBookings marks the views as open, so a second call changes nothing.
    if (m_pBookings)
        return true;
    auto pBookings = std::make_unique<CDispatchAdvBorrower>();
    pBookings->MustUse(0, 1);
    // What the caller set before the views were there.
    pBookings->SetFromDate(m_dFrom);
    pBookings->SetToDate(m_dTo);
    pBookings->SetStatus(m_nStatus);
    // A route that was never set is not passed on, so the view gets no limit from it.
    if (!m_strRouteFrom.IsEmpty())
        pBookings->SetRouteFrom(m_strRouteFrom.c_str());
    if (!m_strRouteTo.IsEmpty())
        pBookings->SetRouteTo(m_strRouteTo.c_str());
    pBookings->SetFilterOn(m_bFilterOn);
    pBookings->SetAbortPtr(m_pbAbort);
    // These views are only opened here and kept in m_aLookups, so they stay open as long as the
    // component holds them.
    std::vector<std::unique_ptr<CDBViewOuter>> aLookups;
    aLookups.emplace_back(new CBorrName);
    aLookups.emplace_back(new CBorrBarcode);
    aLookups.emplace_back(new CLNonStud);
    aLookups.emplace_back(new CLFamily);
    aLookups.emplace_back(new CCopyBRLK);
    aLookups.emplace_back(new CResBRLK);
    aLookups.emplace_back(new CLPublish);
    aLookups.emplace_back(new CAuthorCode);
    aLookups.emplace_back(new CAutCatCode);
    aLookups.emplace_back(new CLOverFlw);
    aLookups.emplace_back(new CLGMD);
    aLookups.emplace_back(new CLType);
    aLookups.emplace_back(new CLCalendr);
    aLookups.emplace_back(new CLoanBarcode);
    aLookups.emplace_back(new CLBorrCat);
    aLookups.emplace_back(new CLLucodes);
    aLookups.emplace_back(new CLNote);
    for (auto& pView : aLookups)
        pView->MustUse(0, 1);
    auto pFails = std::make_unique<CDispatchBkFails>();
    pFails->MustUse(0, 1);
    auto pBorrowers = std::make_unique<CBorrFBarcode>();
    pBorrowers->MustUse(0, 1);
    // The members are filled only now, after every view has opened. If something throws earlier,
    // m_pBookings stays null and a later call starts again from the beginning.
    m_pBookings = std::move(pBookings);
    m_aLookups = std::move(aLookups);
    m_pFails = std::move(pFails);
    m_pBorrowers = std::move(pBorrowers);
    return true;
}

// Gives the key values of the row on which m_pModeRoute stands, the current step of the report's
// outer loop. The texts are cleared first, so a missing or closed table, or one without a current
// row, gives three empty texts.
void C701Component::CurrentModeRoute(CText& strMode, CText& strRoute, CText& strBorrCode) const
{
    strMode = strRoute = strBorrCode = CText();
    if (!m_pModeRoute || !m_pModeRoute->IsOpen() || m_pModeRoute->RecNo() <= 0)
        return;
    strMode = m_pModeRoute->GetString("MODE");
    strRoute = m_pModeRoute->GetString("ROUTE");
    strBorrCode = m_pModeRoute->GetString("BORRCODE");
}

// Turns a name used by a layout into the view to walk, which stays the component's property. Many
// names return the same bookings view: reading a field ending in "_FLAG" switches it to that
// level, and the text read is dropped. The order of calls therefore matters, since the view keeps
// the level set last. Null means an unknown name, views not open, or nothing to show.
CDBViewOuter* C701Component::GetDBFile(const char* pszName)
{
    if (!m_pBookings || !pszName)
        return nullptr;
    const std::string strName = pszName;
    CDispatchAdvBorrower& bookings = *m_pBookings;
    if (strName == "ROUTE_DROPSEQ_LOOP")
    {
        SetMode1(2);
        SetMode2(2);
        // The sequences are built after both orders are set, because they depend on them.
        bookings.BuildSequences();
        bookings.GetString("BORROWER_FLAG");
        return &bookings;
    }
    if (strName == "MODE_ROUTE_LOOP")
    {
        SetMode1(1);
        SetMode2(1);
        bookings.BuildSequences();
        bookings.GetString("ROUTE_FLAG");
        return &bookings;
    }
    if (strName == "MODE_ROUTE_LOOP_TEMP")
    {
        SetMode1(1);
        SetMode2(1);
        // Restrictions left by an earlier "ROUTE_RESTRICTED" would keep stops out of the table, so
        // they are lifted before the sequences are built.
        bookings.SetModeRestriction("");
        bookings.SetRouteRestriction("");
        bookings.SetBorrowerRestriction("");
        bookings.BuildSequences();
        CreateModeLoopTemp();
        // Null if the temporary table could not be created.
        return m_pModeRoute.get();
    }
    if (strName == "ROUTE_RESTRICTED")
    {
        CText strMode, strRoute, strBorrCode;
        CurrentModeRoute(strMode, strRoute, strBorrCode);
        // Narrows the bookings to the row the caller has reached in "MODE_ROUTE_LOOP_TEMP", so the
        // inner loop shows that one mode, route and borrower.
        bookings.SetModeRestriction(strMode.c_str());
        bookings.SetRouteRestriction(strRoute.c_str());
        bookings.SetBorrowerRestriction(strBorrCode.c_str());
        bookings.GetString("ROUTE_FLAG");
        return &bookings;
    }
    if (strName == "ROUTE")
    {
        bookings.BuildSequences();
        bookings.GetString("ROUTE_FLAG");
        return &bookings;
    }
    if (strName == "BORROWER")
    {
        bookings.GetString("BORROWER_FLAG");
        return &bookings;
    }
    if (strName == "FAILED" || strName == "DELIVERY_FAILED")
    {
        CText strMode, strRoute, strBorrCode;
        CurrentModeRoute(strMode, strRoute, strBorrCode);
        // The same row narrows the failed picks, so that they appear with the stop they belong to.
        m_pFails->SetRestriction(strMode.c_str(), strRoute.c_str(), strBorrCode.c_str());
        m_pFails->SetFilterOn(true);
        return m_pFails.get();
    }
    if (strName == "BORROWER_HEADING" || strName == "DELIVERY" || strName == "COLLECTION" || strName == "OVERDUE")
        return &bookings;
    if (strName == "UNAVAILABLE_HEADING")
    {
        CText strMode, strRoute, strBorrCode;
        CurrentModeRoute(strMode, strRoute, strBorrCode);
        // The view is returned standing on the borrower of the current row, or null if that
        // borrower is not on file.
        return m_pBorrowers->Seek(m_pBorrowers->Key(strBorrCode.c_str()).c_str()) ? m_pBorrowers.get() : nullptr;
    }
    if (strName == "DELIVERY_HEADING")
    {
        bookings.GetString("DELIVERY_FLAG");
        return &bookings;
    }
    if (strName == "DELIVERY_BARCODEORDER")
    {
        // Filled again at each request, because the bookings it copies change with the
        // restrictions in force.
        RebuildBarcodeOrder();
        return m_pBarcodeOrder.get();
    }
    if (strName == "COLLECTION_HEADING")
    {
        bookings.GetString("COLLECTION_FLAG");
        return &bookings;
    }
    if (strName == "OVERDUE_HEADING")
    {
        bookings.GetString("OVERDUE_FLAG");
        return &bookings;
    }
    return nullptr;
}

CText C701Component::Criteria(UINT nPicked, UINT nDispatched) const
{
    return CText(m_nStatus == 0 ? nPicked : nDispatched, true) + "\n" + CText(IDS_701_FOR, true) + " " +
           m_dFrom.Export(-2);
}

// Tries the terms from 4 down to 1 and takes the first that starts on or before the send date; the
// start day itself counts. With starts on 1 January, 1 April, 1 July and 1 October, a send date of
// 15 May passes over terms 4 and 3 and gives term 2. Terms without a start are skipped, and an
// empty send date gives an empty text.
CText C701Component::RequiredFor()
{
    m_pBookings->SyncRecord();
    const CDate dSend = m_pBookings->GetDate("SEND");
    CSystemParameters& params = CQorControl::m_sParams;
    for (int nTerm = 4; nTerm >= 1; --nTerm)
    {
        const CDate dStart = params.GetStartTerm(nTerm);
        if (!dStart.IsEmpty() && !dSend.IsEmpty() && !(dSend < dStart))
            return params.GetTermDesc(nTerm);
    }
    return {};
}

// Besides texts for the layout, some names are switches: they change what the component does next
// and return an empty text. An unknown name, or a call before OpenViews(), also gives an empty
// text.
CText C701Component::Retrieve(const char* pszName)
{
    if (!m_pBookings || !pszName)
        return {};
    const std::string strName = pszName;
    if (strName == "CRITERIA")
        return Criteria(IDS_701_PICKED_AND_COLLECTIONS, IDS_701_DISPATCHED_AND_COLLECTIONS);
    if (strName == "CRITERIA_DELIVERY_ONLY")
        return Criteria(IDS_701_PICKED, IDS_701_DISPATCHED);
    if (strName == "CRITERIA_PICKUP")
        return CText(IDS_701_DUE_OR_OVERDUE, true) + " " + m_dFrom.Export(-2);
    if (strName == "DELIVERY_OFF")
    {
        // Deliveries stay off for the loops that follow, until GoTop() switches them on again.
        m_pBookings->SetDeliveriesOn(false);
        return {};
    }
    if (strName == "COLLECTION_OFF")
    {
        m_pBookings->SetCollectionsOn(false);
        return {};
    }
    if (strName == "OVERDUE_OFF")
    {
        m_pBookings->SetOverdueOn(false);
        return {};
    }
    if (strName == "VIA")
    {
        // The booking table's own link (the view's level names allow none).
        m_pBookings->SyncRecord();
        const CText strVia = m_pBookings->CAdvBorrower::GetString("LookupDispatchMode->DESC");
        // A booking whose dispatch mode has no description shows the "scheduled" text.
        return strVia.IsEmpty() ? CText(IDS_701_SCHEDULED, true) : strVia;
    }
    if (strName == "REQUIRED_FOR")
        return RequiredFor();
    if (strName == "UNAVAILABLE_INCLUDED")
    {
        // Remembered for two later steps: "ENCLOSED_UNAVAILABLE" gives its text only after this,
        // and PostReport() deletes failed picks only after this.
        m_bUnavailableIncluded = true;
        return {};
    }
    if (strName == "ENCLOSED_UNAVAILABLE")
    {
        if (!m_bUnavailableIncluded)
            return {};
        CText strMode, strRoute, strBorrCode;
        CurrentModeRoute(strMode, strRoute, strBorrCode);
        // A view of its own, because m_pFails may be in the middle of a loop and would lose its
        // place and its restriction.
        CDispatchBkFails fails;
        fails.MustUse(1, 1);
        fails.SetRestriction(strMode.c_str(), strRoute.c_str(), strBorrCode.c_str());
        fails.SetFilterOn(true);
        return fails.GoTop() ? CText(IDS_701_ENCLOSED_UNAVAILABLE, true) : CText();
    }
    if (strName == "RLC_DESC")
        return LoanCategoryOfRemarks(m_pBookings->GetString("REMARKS"));
    if (strName == "COMMENT")
        return CommentOfRemarks(m_pBookings->GetString("REMARKS"));
    return {};
}

// ---- the temporary tables and failed picks ------------------------------------------------------

void C701Component::CreateModeLoopTemp()
{
    // Builds one row for each mode, route and borrower, first from the failed picks and then from
    // the stops of the lists. AddIfMissing() keeps duplicates out: a borrower with two failed
    // picks and a stop, all of the same mode and route, gets a single row. A borrower who has only
    // failed picks gets a row too.
    CBorrBarcode borrowers;
    CLBkfails fails;
    borrowers.MustUse(0, 1);
    fails.MustUse(0, 1);
    if (m_pModeRoute && m_pModeRoute->IsOpen())
    {
        // A table from an earlier run is emptied and used again. The key prefix goes first, so
        // that it does not limit the new rows.
        m_pModeRoute->SetKeyPrefix(0, nullptr);
        m_pModeRoute->Zap();
        m_pModeRoute->ReIndex(-1, nullptr);
    }
    else
    {
        m_pModeRoute = std::make_unique<CModeRouteView>();
        if (!m_pModeRoute->Create())
        {
            // A null pointer tells GetDBFile() that there is no table to walk.
            m_pModeRoute.reset();
            return;
        }
    }
    if (fails.GetNumKeyPrefix() > 0)
        fails.SetKeyPrefix(0, nullptr);
    // Borrowers with failed picks, whatever the day and routes.
    for (int bOn = fails.GoTop(); bOn; bOn = fails.Skip(1))
    {
        if (fails.GetString("TYPE") != "P")
            continue;
        const CText strMaster = fails.GetString("MASTER");
        // The route comes from the borrower's record, so a failed pick whose borrower is not on
        // file cannot be placed and is left out.
        if (!borrowers.Seek(borrowers.Key(strMaster.c_str()).c_str()))
            continue;
        m_pModeRoute->AddIfMissing(fails.GetString("DESPATCHM"), borrowers.GetString("ROUTE"), strMaster);
    }
    // Every stop of the lists.
    CDispatchAdvBorrower& bookings = *m_pBookings;
    bookings.GetString("ROUTE_FLAG");
    for (int bRoute = bookings.GoTop(); bRoute; bRoute = bookings.Skip(1))
    {
        // Mode and route are read before the view changes to stops, while it still stands on the
        // route.
        const CText strMode = bookings.GetString("ROUTE_DESPATCHM");
        const CText strRoute = bookings.GetString("ROUTE");
        bookings.GetString("BORROWER_FLAG");
        for (int bStop = bookings.GoTop(); bStop; bStop = bookings.Skip(1))
            m_pModeRoute->AddIfMissing(strMode, strRoute, bookings.GetString("DROPSEQ_BORRCODE"));
        // Back to routes before the outer Skip(1), which would otherwise move among the stops.
        bookings.GetString("ROUTE_FLAG");
    }
    // Leaves the table on its first row, from which CurrentModeRoute() reads.
    m_pModeRoute->GoTop();
}

// Copies the rows the bookings view gives at its present level and restrictions into a table of
// its own. The view is walked to its end here, so a caller that needs a place in it must position
// it again. If the table cannot be created, m_pBarcodeOrder is null.
void C701Component::RebuildBarcodeOrder()
{
    if (m_pBarcodeOrder && m_pBarcodeOrder->IsOpen())
    {
        m_pBarcodeOrder->SetKeyPrefix(0, nullptr);
        m_pBarcodeOrder->Zap();
        m_pBarcodeOrder->ReIndex(-1, nullptr);
        // New rows reuse the record numbers of the old ones.
        m_pBarcodeOrder->ForgetTitles();
    }
    else
    {
        m_pBarcodeOrder = std::make_unique<CBarcodeOrderView>();
        if (!m_pBarcodeOrder->Create())
        {
            m_pBarcodeOrder.reset();
            return;
        }
    }
    CDispatchAdvBorrower& bookings = *m_pBookings;
    for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip(1))
    {
        // A booking for which no row can be appended is left out, and the copying goes on.
        if (!m_pBarcodeOrder->AppendBlank())
            continue;
        m_pBarcodeOrder->Replace("BARCODE", bookings.GetString("BARCODE").c_str());
        m_pBarcodeOrder->Replace("BRLK", bookings.GetString("BRLK").c_str());
        m_pBarcodeOrder->Replace("FROM", bookings.GetDate("FROM"));
        m_pBarcodeOrder->Replace("TO", bookings.GetDate("TO"));
        m_pBarcodeOrder->Replace("REMARKS", bookings.GetString("REMARKS").c_str());
        m_pBarcodeOrder->ReplaceRecord();
    }
    m_pBarcodeOrder->GoTop();
}

// Deletes the failed picks that the lists have announced. It makes each key from the same three
// values as CreateModeLoopTemp() did: the pick's mode, the borrower's route and the borrower's
// code. Only picks whose key is found in that table can go.
void C701Component::FailsPostReport()
{
    CBorrBarcode borrowers;
    CLBkfails fails;
    borrowers.MustUse(0, 1);
    fails.MustUse(1, 1);
    // Any key prefix left by the report would hide rows from the Seek() below, so it is cleared
    // first.
    m_pModeRoute->SetKeyPrefix(0, nullptr);
    m_pModeRoute->ReIndex(-1, nullptr);
    for (int bOn = fails.GoTop(); bOn; bOn = fails.Skip(1))
    {
        if (fails.GetString("TYPE") != "P")
            continue;
        const CText strMaster = fails.GetString("MASTER");
        if (!borrowers.Seek(borrowers.Key(strMaster.c_str()).c_str()))
            continue;
        const CText strKey = CModeRouteView::MakeKey(fails.GetString("DESPATCHM").c_str(),
                                                     borrowers.GetString("ROUTE").c_str(), strMaster.c_str());
        // A failed pick recorded since the table was built, for a key not in it, is kept for the
        // next lists.
        if (!m_pModeRoute->Seek(strKey.c_str()))
            continue;
        // A fail another desk holds stays, to be announced again; each
        // deletion is a commit of its own.
        CRecordLock lock(fails, 0);
        // Whether the record is deleted is tested after the lock is taken, since another desk may
        // have removed it in the meantime.
        if (!lock.IsLocked() || fails.IsDeleted())
            continue;
        // The log is opened before the deletion, and without it the failed pick stays. Being
        // declared after the lock, it is also destroyed first, so the record is still locked when
        // the log ends.
        CLogFileScope log(fails, kPurgeLog);
        if (!log.IsOpen())
            continue;
        fails.Delete();
        log.Close();
    }
    // Done once, after the walk, so that the index is not rebuilt under a loop that is still
    // moving through it.
    fails.ReIndex(-1, nullptr);
}
