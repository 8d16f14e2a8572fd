// CDispatchAdvBorrower: the advance bookings of one list day, as the
// delivery and collection lists read them. Its filter keeps the bookings to
// deliver (sent on the day: picked but not despatched on the picked list,
// status 0; despatched on the dispatched list), to collect (returned on the
// day, no return mode) and overdue (returned before the day, no return
// mode), optionally only those of borrowers on a range of routes.
// BuildSequences reads them once, in table order, into routes, the stops of
// each route and the items of each stop (SequenceArray.h); a layout then
// walks that hierarchy with the ordinary GoTop and Skip, on the level that
// it chose last by reading one of the level fields:
//   "ROUTE_FLAG" routes, "BORROWER_FLAG" the stops of the current route,
//   "DELIVERY_FLAG", "COLLECTION_FLAG", "OVERDUE_FLAG" the items of the
//   current stop.
// Level -1 is the table's own order. A route or stop stands the table on
// its first passing booking, an item on its own booking. The end of a
// level's walk goes back up one level; the ends of routes, stops and
// deliveries leave the table past its last record. Fields of a route, stop
// or item read the booking that made it.
//
// One thread at a time (the layout processor's); the abort flag (CDBView's)
// may be set from another thread: while it is set, no booking passes.
#pragma once

#include "RouteRangeBorrBarcode.h"
#include "SequenceArray.h"

#include "QORDB32/Date.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBibres.h"

#include <memory>

class CDispatchAdvBorrower : public CAdvBorrower
{
public:
    enum ELevel
    {
        Plain = -1,
        Routes = 0,
        Stops = 1,
        Deliveries = 2,
        Collections = 3,
        Overdue = 4,
    };

    CDispatchAdvBorrower();
    ~CDispatchAdvBorrower() override;

    int PassFilter() override;
    int GoTop() override;
    int Skip(long nCount = 1) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    bool GetBool(const char* pszName) override;

    // Reads the passing bookings once into the sequences; the level is then
    // -1 and the table past its last record.
    virtual void BuildSequences();
    virtual void ClearSequences();
    // Puts the table on the booking of the current route, stop or item,
    // unless it stands there already; nothing on level -1.
    virtual void SyncRecord();
    // Opens the route-range view beside this one (null when it cannot be).
    virtual void HookRouteRange();
    virtual CText SetRouteFrom(const char* pszRoute);
    virtual CText SetRouteTo(const char* pszRoute);
    virtual bool SetFilterOn(bool bOn);

    CText SetModeRestriction(const char* pszMode);
    CText SetRouteRestriction(const char* pszRoute);
    CText SetBorrowerRestriction(const char* pszBorrCode);
    CDate SetFromDate(const CDate& date);
    CDate SetToDate(const CDate& date);
    // 0: the picked list; anything else the dispatched list.
    int SetStatus(int nStatus);

    [[nodiscard]] int GetLevel() const { return m_nLevel; }
    void SetLevel(int nLevel) { m_nLevel = nLevel; }
    // The switches of the three kinds of items; all on at the start.
    void SetDeliveriesOn(bool bOn) { m_bDeliveries = bOn; }
    void SetCollectionsOn(bool bOn) { m_bCollections = bOn; }
    void SetOverdueOn(bool bOn) { m_bOverdue = bOn; }
    [[nodiscard]] const CSequenceArray& GetRoutes() const { return m_routes; }

private:
    CRouteSequence* CurrentRoute() const;
    CDeliverySequence* CurrentStop() const;
    // The item list of an item level, null on other levels.
    CSequenceArray* ItemList(int nLevel) const;
    CBorrowerSequence_701* CurrentItem() const;
    int& ItemIndex(int nLevel);
    bool IsFullRestriction() const;
    // The routes or stops level moves to entry nFrom on or after; 0 at the end.
    int MoveRoutes(int nFrom);
    int MoveStops(int nFrom);
    int MoveItems(int nFrom);
    // The table past its last record.
    void LeaveTable();
    CText Titles(const CSequenceArray& items);

    int m_nRoute = -1;
    int m_nStop = -1;
    int m_nDelivery = -1;
    int m_nCollection = -1;
    int m_nOverdue = -1;
    CSequenceArray m_routes;
    int m_nLevel = Plain;
    bool m_bDeliveries = true;
    bool m_bCollections = true;
    bool m_bOverdue = true;
    CText m_strModeRestriction;
    CText m_strRouteRestriction;
    CText m_strBorrowerRestriction;
    CDate m_dFrom;
    CDate m_dTo;
    int m_nStatus = -1;
    CText m_strRouteFrom;
    CText m_strRouteTo;
    bool m_bFilterOn = false;
    std::unique_ptr<CRouteRangeBorrBarcode> m_pRouteRange;
    long m_aRouteRangeHook[2] = {-1, -1};
    std::unique_ptr<CResBRLK> m_pTitles; // for the titles of a stop's items
};
