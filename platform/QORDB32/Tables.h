// What the typed table classes (these of the base library and those of
// VUMAX32) share: the factory a link names, and the copy of a view's table
// settings that NewView hands on.
#pragma once

#include "QORDB32/DBView.h"

// A new, closed view of the target keyed view of a link; the engine opens
// and positions it when the link is first read.
template <class TView>
CDBViewOuter* NewLinkView()
{
    return new TView;
}

// pNew (a new, closed view of the same class as from) given every setting
// of from (CDBView::CopyViewSettingsTo), so that a view made by NewView or
// Copy answers the same computed names and walks the same records.
inline CDBViewOuter* CopyViewSettings(CDBView& from, CDBViewOuter* pNew)
{
    from.CopyViewSettingsTo(*pNew);
    return pNew;
}
