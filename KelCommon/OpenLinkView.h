// OpenLinkView: the lazy open of a report view's link view. The first call
// makes the view, forgets the hook positions (pnPositions[0] and [1], when
// the caller keeps them) and opens it; a view that cannot be opened is
// dropped again, so that a later call tries anew. True while the view is
// open. OpenLinkViewAs makes a TView where the caller holds it by a base.
#pragma once

#include <memory>

template <class TView, class TBase>
bool OpenLinkViewAs(std::unique_ptr<TBase>& pView, long* pnPositions = nullptr)
{
    if (!pView)
    {
        pView = std::make_unique<TView>();
        if (pnPositions)
            pnPositions[0] = pnPositions[1] = -1;
        if (!pView->UseIfOpen(1, 1))
            pView.reset();
    }
    return pView != nullptr;
}

template <class TView>
bool OpenLinkView(std::unique_ptr<TView>& pView, long* pnPositions = nullptr)
{
    return OpenLinkViewAs<TView>(pView, pnPositions);
}
