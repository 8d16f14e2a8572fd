// C623Component: gives every loan history record a resource link key
// (BRLK), so that every record can be joined to a title: a record without
// one takes the key of the copy with its barcode, or, when no copy or no
// key is found, a placeholder "ZZ" + the last five digits of its record
// number. Records with a key are neither locked nor written. The host runs
// it at every start; it writes in short batches, stops between them when
// asked, and a later run completes what a stopped or killed one left.
#pragma once

#include "KELCPNT/StartProcess.h"

class C623Component : public CStartProcess
{
public:
    explicit C623Component(int nFlags = 1);
    ~C623Component() override;

    void Run() override;

    // The placeholder key of history record nRecNo.
    static CText PlaceholderKey(long nRecNo);

private:
    // False when it was stopped between batches.
    bool Upgrade();
};
