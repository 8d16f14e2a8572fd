// A load-file applier for kill tests: once it reaches record kFreezeAt
// (past the first batch of 500) it tells the parent through the signal file
// that the environment variable named by pszSignalEnv gives, and stands
// still there until the parent kills it.
#pragma once

#include "testing/ChildProcess.h"

#include <cstdlib>

template <typename TLoad, const char* pszSignalEnv>
class CFreezingLoad : public TLoad
{
public:
    static constexpr long kFreezeAt = 700;

protected:
    bool WriteRecord(long n) override
    {
        if (n == kFreezeAt)
        {
            CChildSignal::Raise(std::getenv(pszSignalEnv));
            CChildProcess::StayUntilReleased();
            std::_Exit(3);
        }
        return TLoad::WriteRecord(n);
    }
};
