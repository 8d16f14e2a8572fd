// CQorStaticLink: a static that looks like a link, shows a hand cursor and
// reports clicks to its dialog as BN_CLICKED. UI thread.
#pragma once

#include "QORDB32/Controls.h"

class CQorStaticLink : public CStatic
{
public:
    void OnNativeEvent(int nEvent) override;

protected:
    void OnAttached() override;
};
