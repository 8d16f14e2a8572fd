// The bookings of the delivery and collection lists; see
// DispatchAdvBorrower.h.
#include "DispatchAdvBorrower.h"

#include <cstring>
#include <strings.h>

namespace
{
// Sorts the bookings that pass the day's filter into a tree of routes, stops and items, and lets a
// layout walk that tree with plain GoTop and Skip calls. The dates, status and route range must be
// set before BuildSequences, since a later change does not touch a tree already built. Reading a
// flag field through GetString sets the level, which GoTop, Skip and the field getters then share
// along with one index for each level. When a walk of stops or items ends, the level moves up by
// one kind of parent, so the next Skip goes on there.
template <typename T>
T Replaced(T& member, const T& value)
{
    T old = member;
    member = value;
    return old;
}

// The links a level may read through, by the part of a name before "->".
bool LinkAllowed(int nLevel, const std::string& strLink)
{
    // ResBRLK is open to deliveries only and BorrFullBarcode to stops only; the other three links
    // serve both. Routes, collections, overdue items and the plain level match neither branch, so
    // GetString answers a link there with an empty text.
    static const char* const s_aStop[] = {"BorrFullBarcode", "CopyBarcode", "BorrBarcode", "MemberBarcode"};
    static const char* const s_aDelivery[] = {"ResBRLK", "CopyBarcode", "BorrBarcode", "MemberBarcode"};
    if (nLevel == CDispatchAdvBorrower::Stops)
    {
        for (const char* psz : s_aStop)
            if (strcasecmp(psz, strLink.c_str()) == 0)
                return true;
    }
    else if (nLevel == CDispatchAdvBorrower::Deliveries)
    {
        for (const char* psz : s_aDelivery)
            if (strcasecmp(psz, strLink.c_str()) == 0)
                return true;
    }
    return false;
}
} // namespace

CDispatchAdvBorrower::CDispatchAdvBorrower() = default;
CDispatchAdvBorrower::~CDispatchAdvBorrower() = default;

// ---- settings ---------------------------------------------------------------------

CText CDispatchAdvBorrower::SetModeRestriction(const char* psz) { return Replaced(m_strModeRestriction, CText(psz)); }
CText CDispatchAdvBorrower::SetRouteRestriction(const char* psz) { return Replaced(m_strRouteRestriction, CText(psz)); }
CText CDispatchAdvBorrower::SetBorrowerRestriction(const char* psz)
{
    return Replaced(m_strBorrowerRestriction, CText(psz));
}
CDate CDispatchAdvBorrower::SetFromDate(const CDate& date) { return Replaced(m_dFrom, date); }
CDate CDispatchAdvBorrower::SetToDate(const CDate& date) { return Replaced(m_dTo, date); }
int CDispatchAdvBorrower::SetStatus(int nStatus) { return Replaced(m_nStatus, nStatus); }

void CDispatchAdvBorrower::HookRouteRange()
{
    if (m_pRouteRange)
        return;
    m_pRouteRange = std::make_unique<CRouteRangeBorrBarcode>();
    m_pRouteRange->SetPath(GetPath().c_str(), 1);
    // A negative open mode is replaced by 0 before it is handed on. When the view does not open,
    // the pointer goes back to null, so the next route setter tries again and callers must test
    // the pointer.
    if (!m_pRouteRange->UseIfOpen(GetOpenMode() < 0 ? 0 : GetOpenMode(), 1))
    {
        m_pRouteRange.reset();
        return;
    }
    m_pRouteRange->SetFilterOn(m_bFilterOn);
}

CText CDispatchAdvBorrower::SetRouteFrom(const char* pszRoute)
{
    const CText strOld = Replaced(m_strRouteFrom, CText(pszRoute));
    HookRouteRange();
    if (m_pRouteRange)
        m_pRouteRange->SetFrom(pszRoute);
    // PassFilter hands this pair to HookView with each booking it checks against the range. It
    // goes back to -1 whenever the range or the filter switch changes, so that no position found
    // under the old setting is carried over.
    m_aRouteRangeHook[0] = m_aRouteRangeHook[1] = -1;
    return strOld;
}

CText CDispatchAdvBorrower::SetRouteTo(const char* pszRoute)
{
    const CText strOld = Replaced(m_strRouteTo, CText(pszRoute));
    HookRouteRange();
    if (m_pRouteRange)
        m_pRouteRange->SetTo(pszRoute);
    m_aRouteRangeHook[0] = m_aRouteRangeHook[1] = -1;
    return strOld;
}

bool CDispatchAdvBorrower::SetFilterOn(bool bOn)
{
    const bool bOld = Replaced(m_bFilterOn, bOn);
    // Only a view that is already open is told here; one opened later takes the switch from
    // m_bFilterOn in HookRouteRange.
    if (m_pRouteRange)
        m_pRouteRange->SetFilterOn(bOn);
    m_aRouteRangeHook[0] = m_aRouteRangeHook[1] = -1;
    return bOld;
}

// ---- the filter ---------------------------------------------------------------------

int CDispatchAdvBorrower::PassFilter()
{
    // Tested ahead of the filter switch, so an abort also stops a walk that runs with the filter
    // off.
    if (IsAborting())
        return 0;
    if (!m_bFilterOn)
        return 1;
    // The booking as stored: this view's own field names would read the
    // sequences instead.
    const CDate dSend = CAdvBorrower::GetDate("SEND");
    const CDate dReturn = CAdvBorrower::GetDate("RETURN");
    const bool bNoReturnMode = CAdvBorrower::GetString("RETURNM").IsEmpty();
    bool bPass = false;
    // The branches exclude one another. A booking sent on the day that fails the status test is
    // dropped at once, even if it is also due back that day. With deliveries switched off this
    // branch is skipped, and the same booking can still pass as a collection or as overdue.
    if (m_bDeliveries && !dSend.IsEmpty() && dSend == m_dFrom)
    {
        // A booking sent on the day is on the delivery list or nowhere.
        bPass = m_nStatus == 0 ? CAdvBorrower::GetBool("PICKSLIP") && !CAdvBorrower::GetBool("DESPATCHED")
                               : CAdvBorrower::GetBool("DESPATCHED");
        if (!bPass)
            return 0;
    }
    else if (m_bCollections && bNoReturnMode && !dReturn.IsEmpty() && dReturn == m_dFrom)
        bPass = true;
    else if (m_bOverdue && bNoReturnMode && !dReturn.IsEmpty() && dReturn < m_dFrom)
        bPass = true;
    if (!bPass)
        return 0;
    // The range is looked up by the booking's borrower, and only for bookings that passed the date
    // tests. Without a from route, or with no open range view, the dates alone decide.
    if (!m_strRouteFrom.IsEmpty() && m_pRouteRange && m_pRouteRange->IsOpen())
    {
        const CText strBorrCode = CAdvBorrower::GetString("BORRCODE");
        return HookView(m_pRouteRange.get(), m_pRouteRange->Key(strBorrCode.c_str()).c_str(), m_aRouteRangeHook) ? 1
                                                                                                              : 0;
    }
    return 1;
}

// ---- the sequences ----------------------------------------------------------------------

void CDispatchAdvBorrower::ClearSequences()
{
    m_routes.RemoveAll();
    m_nRoute = m_nStop = m_nDelivery = m_nCollection = m_nOverdue = -1;
}

void CDispatchAdvBorrower::BuildSequences()
{
    ClearSequences();
    m_nLevel = Plain;
    // A list of one day unless a last day is given.
    const CDate dTo = m_dTo.IsEmpty() ? m_dFrom : m_dTo;
    // The base class is called by name throughout this loop. The level is Plain here, and this
    // class's own GetString would answer BRLK, BARCODE and the BorrBarcode links with empty texts
    // on that level.
    for (int bOn = CAdvBorrower::GoTop(); bOn; bOn = CAdvBorrower::Skip(1))
    {
        const long nRecNo = RecNo();
        // The index that Add returns, not the last position, leads to the route or stop that takes
        // this booking. The record number goes in so that SyncRecord can later bring the table
        // back to it.
        const int nRoute = m_routes.Add(std::make_unique<CRouteSequence>(
            CAdvBorrower::GetString("BorrBarcode->ROUTE"), nRecNo, CAdvBorrower::GetString("DESPATCHM")));
        CRouteSequence* pRoute = m_routes.At<CRouteSequence>(nRoute);
        const int nStop = pRoute->m_stops.Add(std::make_unique<CDeliverySequence>(
            CAdvBorrower::GetString("BorrBarcode->DROPSEQ"), CAdvBorrower::GetString("BORRCODE"), nRecNo));
        CDeliverySequence* pStop = pRoute->m_stops.At<CDeliverySequence>(nStop);
        auto pItem = std::make_unique<CBorrowerSequence_701>(CAdvBorrower::GetString("BRLK"),
                                                             CAdvBorrower::GetString("BARCODE"), nRecNo);
        const CDate dSend = CAdvBorrower::GetDate("SEND");
        const CDate dReturn = CAdvBorrower::GetDate("RETURN");
        // With a from date of the 10th and no to date, dTo is the 10th as well: sent on the 10th
        // is a delivery, sent on the 3rd and due back on the 10th a collection, due back on the
        // 8th overdue. With a to date of the 12th, one sent on the 11th is a delivery too. An
        // empty from date sends every item to the overdue list.
        if (!m_dFrom.IsEmpty() && !dSend.IsEmpty() && m_dFrom <= dSend && dSend <= dTo)
            pStop->m_deliveries.Add(std::move(pItem));
        else if (!m_dFrom.IsEmpty() && dReturn == m_dFrom)
            pStop->m_collections.Add(std::move(pItem));
        else
            pStop->m_overdue.Add(std::move(pItem));
    }
}

CRouteSequence* CDispatchAdvBorrower::CurrentRoute() const { return m_routes.At<CRouteSequence>(m_nRoute); }

CDeliverySequence* CDispatchAdvBorrower::CurrentStop() const
{
    // A stop index means something only within its route, so without a current route there is no
    // current stop, whatever m_nStop holds.
    CRouteSequence* pRoute = CurrentRoute();
    return pRoute ? pRoute->m_stops.At<CDeliverySequence>(m_nStop) : nullptr;
}

CSequenceArray* CDispatchAdvBorrower::ItemList(int nLevel) const
{
    CDeliverySequence* pStop = CurrentStop();
    if (!pStop)
        return nullptr;
    switch (nLevel)
    {
    case Deliveries:
        return &pStop->m_deliveries;
    case Collections:
        return &pStop->m_collections;
    case Overdue:
        return &pStop->m_overdue;
    default:
        return nullptr;
    }
}

int& CDispatchAdvBorrower::ItemIndex(int nLevel)
{
    // Every level other than deliveries and collections falls to the overdue index, so call this
    // for item levels only, as MoveItems and Skip do.
    return nLevel == Deliveries ? m_nDelivery : nLevel == Collections ? m_nCollection : m_nOverdue;
}

CBorrowerSequence_701* CDispatchAdvBorrower::CurrentItem() const
{
    const CSequenceArray* pItems = ItemList(m_nLevel);
    if (!pItems)
        return nullptr;
    // ItemList has already returned null for levels without items, so the last case can only be
    // Overdue.
    const int nIndex = m_nLevel == Deliveries ? m_nDelivery : m_nLevel == Collections ? m_nCollection : m_nOverdue;
    return pItems->At<CBorrowerSequence_701>(nIndex);
}

bool CDispatchAdvBorrower::IsFullRestriction() const
{
    // The restriction counts only when all three parts hold more than blanks. With one or two of
    // them set, the walks run over all routes and stops as if none were.
    return !m_strModeRestriction.AllTrim().IsEmpty() && !m_strRouteRestriction.AllTrim().IsEmpty() &&
           !m_strBorrowerRestriction.AllTrim().IsEmpty();
}

void CDispatchAdvBorrower::LeaveTable() { GoTo(-1); }

// ---- the levels ---------------------------------------------------------------------

int CDispatchAdvBorrower::MoveRoutes(int nFrom)
{
    int nFound = -1;
    if (IsFullRestriction())
    {
        // Only the restriction's route, once.
        for (int i = nFrom == 0 ? 0 : m_routes.GetSize(); i < m_routes.GetSize() && nFound < 0; ++i)
        {
            const CRouteSequence* pRoute = m_routes.At<CRouteSequence>(i);
            if (pRoute->m_strMode.AllTrim() == m_strModeRestriction.AllTrim() &&
                pRoute->m_strRoute.AllTrim() == m_strRouteRestriction.AllTrim())
                nFound = i;
        }
    }
    else if (nFrom < m_routes.GetSize())
        nFound = nFrom;
    if (nFound >= 0)
    {
        // The stop index belonged to the route just left. The table is put on its first passing
        // booking so that it stands on a record again after an earlier walk left it past the end;
        // SyncRecord moves it to the route's own booking when a field is read.
        m_nRoute = nFound;
        m_nStop = -1;
        CAdvBorrower::GoTop();
        return 1;
    }
    // The level stays on Routes, as there is no parent to return to, and a further Skip ends here
    // again until GoTop restarts the walk.
    m_nRoute = -1;
    LeaveTable();
    return 0;
}

int CDispatchAdvBorrower::MoveStops(int nFrom)
{
    int nFound = -1;
    if (const CRouteSequence* pRoute = CurrentRoute())
    {
        if (IsFullRestriction())
        {
            // Works as in MoveRoutes: the one matching borrower is found from 0, and any other
            // start ends the walk.
            for (int i = nFrom == 0 ? 0 : pRoute->m_stops.GetSize(); i < pRoute->m_stops.GetSize() && nFound < 0;
                 ++i)
                if (pRoute->m_stops.At<CDeliverySequence>(i)->m_strBorrCode.AllTrim() ==
                    m_strBorrowerRestriction.AllTrim())
                    nFound = i;
        }
        else if (nFrom < pRoute->m_stops.GetSize())
            nFound = nFrom;
    }
    if (nFound >= 0)
    {
        m_nStop = nFound;
        // A new stop has its own three item lists, so positions from the stop before must not
        // survive.
        m_nDelivery = m_nCollection = m_nOverdue = -1;
        CAdvBorrower::GoTop();
        return 1;
    }
    // Going back to Routes makes the layout's next Skip step to the next route.
    m_nStop = -1;
    m_nLevel = Routes;
    LeaveTable();
    return 0;
}

int CDispatchAdvBorrower::MoveItems(int nFrom)
{
    // Kept aside because m_nLevel changes at the end of the walk, while the test for deliveries
    // below still needs the level that was walked.
    const int nLevel = m_nLevel;
    CSequenceArray* pItems = ItemList(nLevel);
    int& nIndex = ItemIndex(nLevel);
    if (pItems && nFrom < pItems->GetSize())
    {
        nIndex = nFrom;
        // Every item stands on its booking, collections and overdue items
        // too: the layout processor runs a block only while its view stands
        // on a record, and a list of deliveries before them leaves the
        // table past its end.
        GoTo(pItems->At<CBorrowerSequence_701>(nFrom)->m_nRecNo);
        return 1;
    }
    // After the last delivery the table is left past its end; after collections or overdue items
    // it stays where it was. In each case the level is Stops again, so the next Skip moves to the
    // next stop.
    nIndex = -1;
    m_nLevel = Stops;
    if (nLevel == Deliveries)
        LeaveTable();
    return 0;
}

int CDispatchAdvBorrower::GoTop()
{
    switch (m_nLevel)
    {
    case Routes:
        return MoveRoutes(0);
    case Stops:
        return MoveStops(0);
    case Deliveries:
    case Collections:
    case Overdue:
        return MoveItems(0);
    default:
        return CAdvBorrower::GoTop();
    }
}

int CDispatchAdvBorrower::Skip(long nCount)
{
    switch (m_nLevel)
    {
    case Routes:
        // With no current route the size of the list is passed on, which MoveRoutes takes as the
        // end. Stops and items pass INT32_MAX for the same purpose, since their list may not
        // exist.
        return MoveRoutes(m_nRoute < 0 ? m_routes.GetSize() : m_nRoute + static_cast<int>(nCount));
    case Stops:
        return MoveStops(m_nStop < 0 ? INT32_MAX : m_nStop + static_cast<int>(nCount));
    case Deliveries:
    case Collections:
    case Overdue:
    {
        const int nIndex = ItemIndex(m_nLevel);
        return MoveItems(nIndex < 0 ? INT32_MAX : nIndex + static_cast<int>(nCount));
    }
    default:
        return CAdvBorrower::Skip(nCount);
    }
}

void CDispatchAdvBorrower::SyncRecord()
{
    // Stays -1 when the level has no current entry, and the table is then left alone.
    long nRecNo = -1;
    switch (m_nLevel)
    {
    case Routes:
        if (const CRouteSequence* pRoute = CurrentRoute())
            nRecNo = pRoute->m_nRecNo;
        break;
    case Stops:
        if (const CDeliverySequence* pStop = CurrentStop())
            nRecNo = pStop->m_nRecNo;
        break;
    case Deliveries:
    case Collections:
    case Overdue:
        if (const CBorrowerSequence_701* pItem = CurrentItem())
            nRecNo = pItem->m_nRecNo;
        break;
    default:
        return;
    }
    // If a route was made by record 12 and GoTop left the table on record 5, the first field read
    // moves it to 12; later reads find it there and skip the GoTo.
    if (nRecNo > 0 && RecNo() != nRecNo)
        GoTo(nRecNo);
}

// ---- fields -------------------------------------------------------------------------

CText CDispatchAdvBorrower::Titles(const CSequenceArray& items)
{
    // Opened on first use and kept for later calls. A failed opening gives no titles and is tried
    // again at the next call.
    if (!m_pTitles)
    {
        m_pTitles = std::make_unique<CResBRLK>();
        m_pTitles->SetPath(GetPath().c_str(), 1);
        if (!m_pTitles->Use(0, 1))
        {
            m_pTitles.reset();
            return {};
        }
    }
    CText strTitles;
    for (int i = 0; i < items.GetSize(); ++i)
        if (m_pTitles->Seek(m_pTitles->Key(items.At<CBorrowerSequence_701>(i)->m_strBrlk.c_str()).c_str()))
            strTitles += m_pTitles->GetString("TITLE_GMD") + "\n";
    // Each title found adds a line break after it, so two titles A and B end in one break too
    // many, which is taken off here. Items without a title record add nothing.
    if (!strTitles.IsEmpty())
        strTitles.str().pop_back();
    return strTitles;
}

CText CDispatchAdvBorrower::GetString(const char* pszName, int nTrim)
{
    const std::string strName = pszName ? pszName : "";
    static const struct
    {
        const char* pszFlag;
        int nLevel;
    } s_aFlags[] = {{"ROUTE_FLAG", Routes},
                    {"BORROWER_FLAG", Stops},
                    {"DELIVERY_FLAG", Deliveries},
                    {"COLLECTION_FLAG", Collections},
                    {"OVERDUE_FLAG", Overdue}};
    for (const auto& flag : s_aFlags)
        if (strcasecmp(strName.c_str(), flag.pszFlag) == 0)
        {
            // Reading a flag field is how a layout selects the level: the text is always empty,
            // and the effect is on the GoTop, Skip and field calls that follow. The indices are
            // not touched, so a GoTop has to start the walk.
            m_nLevel = flag.nLevel;
            return {};
        }
    if (strcasecmp(strName.c_str(), "BRLK") == 0 || strcasecmp(strName.c_str(), "BARCODE") == 0)
    {
        // Both names come from the sequence entry and never from the table. On the route, stop and
        // plain levels they are empty, as no item is meant there.
        const CBorrowerSequence_701* pItem = m_nLevel >= Deliveries ? CurrentItem() : nullptr;
        if (!pItem)
            return {};
        return strcasecmp(strName.c_str(), "BRLK") == 0 ? pItem->m_strBrlk : pItem->m_strBarcode;
    }
    if (strcasecmp(strName.c_str(), "ROUTE") == 0 || strcasecmp(strName.c_str(), "ROUTE_DESPATCHM") == 0)
    {
        // Does not depend on the level, so a stop or item block can still print the route it
        // belongs to.
        const CRouteSequence* pRoute = CurrentRoute();
        if (!pRoute)
            return {};
        return strcasecmp(strName.c_str(), "ROUTE") == 0 ? pRoute->m_strRoute : pRoute->m_strMode;
    }
    if (strcasecmp(strName.c_str(), "DROPSEQ") == 0 || strcasecmp(strName.c_str(), "DROPSEQ_BORRCODE") == 0)
    {
        const CDeliverySequence* pStop = CurrentStop();
        if (!pStop)
            return {};
        return strcasecmp(strName.c_str(), "DROPSEQ") == 0 ? pStop->m_strDropSeq : pStop->m_strBorrCode;
    }
    if (strcasecmp(strName.c_str(), "DELIVERY_WRAP") == 0 || strcasecmp(strName.c_str(), "COLLECTION_WRAP") == 0)
    {
        const CDeliverySequence* pStop = CurrentStop();
        if (!pStop)
            return {};
        return Titles(strcasecmp(strName.c_str(), "DELIVERY_WRAP") == 0 ? pStop->m_deliveries : pStop->m_collections);
    }
    if (const size_t nArrow = strName.find("->"); nArrow != std::string::npos)
    {
        // The name is cut at the arrow: CopyBarcode->X is checked as CopyBarcode, and the full
        // name goes to the base class only if the level allows that link.
        if (!LinkAllowed(m_nLevel, strName.substr(0, nArrow)))
            return {};
        SyncRecord();
        // A table past its end has no booking to follow a link from, so the text is empty.
        if (RecNo() <= 0)
            return {};
        return CAdvBorrower::GetString(pszName, nTrim);
    }
    SyncRecord();
    return CAdvBorrower::GetString(pszName, nTrim);
}

long CDispatchAdvBorrower::GetLong(const char* pszName)
{
    if (pszName && (strcasecmp(pszName, "DELIVERY_COUNT") == 0 || strcasecmp(pszName, "COLLECTION_COUNT") == 0))
    {
        // Counts come from the lists of the current stop, so they are known before its items are
        // walked.
        const CDeliverySequence* pStop = CurrentStop();
        if (!pStop)
            return 0;
        return strcasecmp(pszName, "DELIVERY_COUNT") == 0 ? pStop->m_deliveries.GetSize()
                                                          : pStop->m_collections.GetSize();
    }
    SyncRecord();
    return CAdvBorrower::GetLong(pszName);
}

double CDispatchAdvBorrower::GetDouble(const char* pszName)
{
    // Passed to GetLong so that a count is the same whichever type the layout asks for.
    if (pszName && (strcasecmp(pszName, "DELIVERY_COUNT") == 0 || strcasecmp(pszName, "COLLECTION_COUNT") == 0))
        return static_cast<double>(GetLong(pszName));
    SyncRecord();
    return CAdvBorrower::GetDouble(pszName);
}

bool CDispatchAdvBorrower::GetBool(const char* pszName)
{
    SyncRecord();
    return CAdvBorrower::GetBool(pszName);
}
