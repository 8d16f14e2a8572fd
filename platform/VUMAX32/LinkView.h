// The factory a link of a typed table names: a new, closed view of the
// target keyed view, which the engine opens and positions when the link is
// first read.
#pragma once

#include "QORDB32/DBView.h"

template <class TView>
CDBViewOuter* NewLinkView()
{
    return new TView;
}
