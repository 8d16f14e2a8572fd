// The lazily opened table views of the transaction details (CLoanDetail,
// CReturnDetail): opening one, and moving it onto the record another view
// stands on. The caller holds the detail's lock, which guards the pointer.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"

#include <memory>

namespace detailview {

// Opens the view read-only unless it is open already; true when it is open.
// A class-library failure while opening leaves it closed (pointer null) and
// answers false; any other exception also drops the half-made view and
// passes on.
template <typename TView>
bool Open(std::unique_ptr<TView>& pView)
{
    if (pView)
        return true;
    auto pNew = std::make_unique<TView>();
    try
    {
        if (!pNew->Use(0, 1))
            return false;
    }
    catch (CException* pEx)
    {
        pEx->Delete();
        return false;
    }
    catch (const CException&)
    {
        return false;
    }
    pView = std::move(pNew);
    return true;
}

// The view, opened first when needed; null when it cannot be opened.
template <typename TView>
TView* Get(std::unique_ptr<TView>& pView)
{
    return Open(pView) ? pView.get() : nullptr;
}

// Opens pView when needed and moves it to the record pFrom stands on; false
// when either fails. A pFrom on no record moves pView off its record too.
template <typename TView>
bool MoveTo(std::unique_ptr<TView>& pView, CDBView* pFrom)
{
    if (!pFrom || !Open(pView))
        return false;
    return pView->GoToRecordOf(*pFrom) != 0;
}

} // namespace detailview
