// C624Component: fills the empty sent and actual dates of loan history
// records that carry no renewal date with the record's due date. The host
// runs it at every start: records with nothing to fill are neither locked
// nor written, the writes go in short batches, a stop between batches is
// honoured, and a later run completes what a stopped or killed one left.
#pragma once

#include "KELCPNT/StartProcess.h"

class C624Component : public CStartProcess
{
public:
    explicit C624Component(int nFlags = 1);
    ~C624Component() override;

    void Run() override;

private:
    // False when it was stopped between batches.
    bool Fix();
};
