// C701Component: the data of the delivery and collection lists of advance
// bookings. A worker without a dialog or menu entry: an outside caller sets
// the day, status and route range through IAdvancedBookingDispatch, hands
// the component to the report printer "401" with the layout prefix
// (GetListPrefix), and calls PostReport when the report is done. The layout
// processor reads the lists through IReportDatabase: its blocks walk routes,
// stops and items of the bookings view (DispatchAdvBorrower.h) and the two
// temporary tables (DispatchTables.h); fields come from Retrieve.
//
// Threads: the caller's and then the layout processor's, one at a time.
// The route and stop orders are the module's (SequenceArray.h), shared by
// every instance in the process.
#pragma once

#include "AdvancedBookingDispatch.h"
#include "DispatchAdvBorrower.h"
#include "DispatchTables.h"

#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportDatabase.h"
#include "QORDB32/Date.h"

#include <memory>
#include <vector>

class C701Component : public CQorComponent, public virtual IReportDatabase, public virtual IAdvancedBookingDispatch
{
public:
    C701Component();
    ~C701Component() override;

    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    void* ConvertTo(const char* pszName) override;

    // Own operations.
    virtual void FailsPostReport();
    virtual CText GetListPrefix();
    virtual long GetFlags();
    virtual CText GetMessageA(long nCode);
    virtual void CreateModeLoopTemp();

    // Accessors of the component's own fields (the criteria texts read the
    // from date and status); each returns the previous value.
    CDate SetDateFrom(const CDate& date);
    CDate SetDateTo(const CDate& date);
    int SetStatus(int nStatus);
    CText SetRouteFrom(const char* pszRoute);
    CText SetRouteTo(const char* pszRoute);

    // IReportDatabase
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool OpenViews() override;

    // IAdvancedBookingDispatch
    IInterface* GetView(int nIndex) override;
    void PostReport(bool bPrinted) override;
    void SetString(int nKind, const char* pszText) override;
    void SetInt(int nKind, int nValue) override;
    void SetLong(int, long) override {}
    void SetDouble(int, double) override {}
    void SetBool(int, bool) override {}
    void SetFilterOn(bool bOn) override;
    void SetDBAbortPtr(bool* pbAbort) override;
    int GoTop() override;
    void SetMode1(int nRouteOrder) override;
    void SetMode2(int nStopOrder) override;

    // Tests: the two temporary tables, null until first asked for.
    CModeRouteView* GetModeRouteTable() const { return m_pModeRoute.get(); }
    CBarcodeOrderView* GetBarcodeOrderTable() const { return m_pBarcodeOrder.get(); }
    CDispatchAdvBorrower* GetBookingsView() const { return m_pBookings.get(); }

private:
    // The current record of the mode-route-borrower table: empty texts when
    // it has not been built or stands on none.
    void CurrentModeRoute(CText& strMode, CText& strRoute, CText& strBorrCode) const;
    void RebuildBarcodeOrder();
    CText Criteria(UINT nPicked, UINT nDispatched) const;
    CText RequiredFor();
    // Closes and erases the two temporary tables.
    void EraseTables();

    CDate m_dFrom;
    CDate m_dTo;
    int m_nStatus = -1;
    CText m_strRouteFrom;
    CText m_strRouteTo;
    int m_nRouteOrder = 2;
    int m_nStopOrder = 2;
    bool m_bUnavailableIncluded = false;
    bool m_bFilterOn = false;     // handed to the bookings view when it opens
    bool* m_pbAbort = nullptr;    // the same; the caller's, not owned
    std::unique_ptr<CModeRouteView> m_pModeRoute;
    std::unique_ptr<CBarcodeOrderView> m_pBarcodeOrder;
    std::unique_ptr<CDispatchAdvBorrower> m_pBookings;
    std::vector<std::unique_ptr<CDBViewOuter>> m_aLookups; // the seventeen lookup views
    std::unique_ptr<CDispatchBkFails> m_pFails;
    std::unique_ptr<CBorrFBarcode> m_pBorrowers;
};
