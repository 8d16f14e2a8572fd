// IAdvancedBookingDispatch: how the outside caller of the delivery lists
// (component 701) sets the list day, the status (0 the picked list, else the
// dispatched list), the route range and the orders before it hands the
// component to the report printer, and tells it when the report is done
// (PostReport). Slot order is fixed: callers reach the operations by
// position.
#pragma once

#include "KELCPNT/Interfaces.h"

class IAdvancedBookingDispatch : public virtual IInterface
{
public:
    virtual IInterface* GetView(int nIndex) = 0;               // 0: the component; else null
    virtual void PostReport(bool bPrinted) = 0;                // 1
    virtual void SetString(int nKind, const char* pszText) = 0; // 2: 0 from, 1 to (dates), 2 route from, 3 route to
    virtual void SetInt(int nKind, int nValue) = 0;            // 3: 0 status
    virtual void SetLong(int nKind, long nValue) = 0;          // 4: nothing
    virtual void SetDouble(int nKind, double dValue) = 0;      // 5: nothing
    virtual void SetBool(int nKind, bool bValue) = 0;          // 6: nothing
    virtual void SetFilterOn(bool bOn) = 0;                    // 7
    virtual void SetDBAbortPtr(bool* pbAbort) = 0;             // 8
    virtual int GoTop() = 0;                                   // 9: nonzero when a booking is on the lists
    virtual void SetMode1(int nRouteOrder) = 0;                // 10
    virtual void SetMode2(int nStopOrder) = 0;                 // 11

protected:
    ~IAdvancedBookingDispatch() = default;
};
