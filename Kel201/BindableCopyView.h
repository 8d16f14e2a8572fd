// CBindableCopyView: the copies of a resource that may go into a binder: not
// a binder themselves, not already in a binder or group, and owning no
// items. Keyed by resource (CCopyBRLK); the group views are opened on first
// use. UI thread (the bind dialog's).
#pragma once

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGroupl.h"

class CBindableCopyView : public CCopyBRLK
{
public:
    CDBViewOuter* NewView() override;
    int PassFilter() override;

private:
    CGrOwned m_owned;
    CGrOwning m_owning;
};
