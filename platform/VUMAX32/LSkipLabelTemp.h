// CLSkipLabelTemp: the label-skip table of the label and card dialogs. A
// layout inserts its view before the labels, one blank record per label
// position of the first sheet that is to stay empty (the label offset).
// The owning dialog builds it (CreateView) when a layout first asks for it
// and closes and erases it (Close, EraseTable) when it closes. Each table
// has a file name of its own, so two dialogs of one process never share or
// erase each other's. UI thread, like its dialog.
#pragma once

#include "VUMAX32/TempView.h"

class CLSkipLabelTemp : public CTempView
{
public:
    CLSkipLabelTemp();

    // Creates the (empty) table and opens it; nonzero on success.
    virtual int CreateView();
    // This table refilled with nCount blank records, standing on the first;
    // for nCount 0 or less it holds none, so a layout's loop over it prints
    // nothing. Null when the table cannot be opened.
    virtual CDBViewOuter* GetSkipLabelCDB(int nCount);

    CDBViewOuter* NewView() override;
};
