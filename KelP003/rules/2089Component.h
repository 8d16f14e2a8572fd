// C2089Component: the loan chain's link between the housebound and
// restrictive-category rule (2088) and the part-day time slots (2090). It
// checks nothing of its own: it reports its start and end to the desk like
// every chain worker and passes the loan on; a failure to start 2090 ends
// it with its failure status 114.
// Invoked by the component framework on a worker thread under the loan
// chain protocol (LoanWorker.h).
#pragma once

#include "rules/LoanWorker.h"

class C2089Component : public CLoanWorker
{
public:
    C2089Component();
    ~C2089Component() override;
};
