// Stand-in of the outside cataloguing components "131" and "110", reached
// through their interface IPositionCataloguing: asked to position on a
// catalogue record, it records the call (number and BRLK; tests read the
// record) and, in the program, shows the record's title, GMD and BRLK in a
// small read-only window of its own. It changes no table. The caller owns
// the component and deletes it after the call; the window closes by itself
// when its user closes it. UI thread.
#pragma once

#include "KELCPNT/QorComponent.h"

#include <string>
#include <utility>
#include <vector>

class IPositionCataloguing
{
public:
    // Positions the component's window on catalogue record pszBrlk; nFlags 0.
    virtual void Position(const char* pszBrlk, int nFlags) = 0;

protected:
    ~IPositionCataloguing() = default;
};

class CPositionCataloguingStandIn : public CQorComponent, public IPositionCataloguing
{
public:
    explicit CPositionCataloguingStandIn(const char* pszNumber);
    ~CPositionCataloguingStandIn() override;

    void* ConvertTo(const char* pszName) override;
    void Position(const char* pszBrlk, int nFlags) override;

    // Registers the stand-in under "131" and "110" (done at load).
    static void Register();
    // The calls so far, as (component number, BRLK); any thread.
    static std::vector<std::pair<std::string, std::string>> Calls();
    static void ClearCalls();
    // False: calls are only recorded, no window is shown (tests).
    static void SetShowsWindow(bool bShow);
};
