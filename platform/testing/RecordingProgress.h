// A progress object for tests of long runs: it records the caption, the
// range, the step size, the steps taken and how often the run ended it
// (Reset), and calls m_fnOnStep after each step, on the thread that steps,
// so that a test can act at a chosen point (stop the run, kill the process).
#pragma once

#include "QORDB32/Progress.h"

#include <atomic>
#include <functional>
#include <string>

class CRecordingProgress : public IProgress
{
public:
    void SetRange(long nTotal, int) override { m_nTotal = nTotal; }
    void SetStep(long nSize, int) override { m_nStepSize = nSize; }
    void SetCaption(const char* psz, int) override { m_strCaption = psz ? psz : ""; }
    void Step(long n, int) override
    {
        const long nSteps = m_nSteps += n;
        if (m_fnOnStep)
            m_fnOnStep(nSteps);
    }
    void Reset(int) override { ++m_nEnds; }
    void Init(int) override {}

    long m_nTotal = -1;
    long m_nStepSize = 0;
    std::atomic<long> m_nSteps{0};
    int m_nEnds = 0;
    std::string m_strCaption;
    std::function<void(long)> m_fnOnStep;
};
