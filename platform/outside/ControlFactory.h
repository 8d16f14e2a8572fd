// Controls created by class id: the stand-in for embedding an outside
// control in a dialog. A control class registers a maker under its class id
// (and program id); a host creates it by that id into a dialog, reads and
// writes its properties by dispatch id and hears its events through a sink.
//
// Placement: when the dialog's template has a DLG_CUSTOM item with the id
// the host gives, the control takes that item's place and size; otherwise it
// becomes a child of the parent's window at the rectangle given (pixels).
// Controls live on the UI thread; registration may happen on any thread.
#pragma once

#include "QORDB32/Controls.h"

#include <functional>
#include <memory>
#include <string>

struct CNativeCtrl;

// Stock dispatch ids.
constexpr int DISPID_BACKCOLOR = -501;
constexpr int DISPID_CLICK = -600;
constexpr int DISPID_DBLCLICK = -601;

class CHostedControl : public CCtrlWnd
{
public:
    CHostedControl();
    ~CHostedControl() override;

    // Makes the control's window under pParent with id nID; FALSE when it
    // exists already or the parent has no window to host it.
    BOOL CreateControl(CWnd* pParent, int nID, int x, int y, int cx, int cy);

    // Properties by dispatch id, as text (bools "0"/"1", colours as decimal
    // COLORREF). FALSE for an id the control does not have.
    virtual BOOL GetProperty(int nDispID, CText& strValue) const = 0;
    virtual BOOL SetProperty(int nDispID, const char* pszValue) = 0;

    // Receives every event the control fires, by dispatch id.
    using EventSink = std::function<void(int nDispID)>;
    void SetEventSink(EventSink fnSink) { m_fnSink = std::move(fnSink); }

protected:
    void FireEvent(int nDispID);
    // Builds the control's own widgets inside the host widget (a QWidget*).
    virtual void BuildInside(void* pHostWidget) = 0;
    void OnAttached() override;

private:
    EventSink m_fnSink;
    std::unique_ptr<CNativeCtrl> m_pOwnNative; // when not placed on a template item
    bool m_bBuilt = false;
};

class CControlFactory
{
public:
    using Maker = std::function<std::unique_ptr<CHostedControl>()>;
    // Registers a control class under its class id ("{...}") and program id.
    static void Register(const char* pszClassID, const char* pszProgID, Maker fnMaker);
    // A new control of the class named by class id or program id (case
    // ignored), or null when none is registered.
    static std::unique_ptr<CHostedControl> Create(const char* pszClassOrProgID);
};
