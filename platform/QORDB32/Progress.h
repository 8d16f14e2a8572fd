// IProgress: the progress object a caller hands to a long job (a report, an
// export, a load). The job calls it only when it was given one. Calls come
// from the job's thread, usually a worker, so every implementation must be
// thread-safe and must reach any window only by posting to it. The order of
// the six operations is fixed: other libraries call them by position.
#pragma once

class IProgress
{
public:
    // The number of steps the whole job takes.
    virtual void SetRange(long nTotal, int nReserved = 0) = 0;
    // How many steps one Step(1) advances.
    virtual void SetStep(long nSize, int nReserved = 0) = 0;
    // The text that says what the job is doing now.
    virtual void SetCaption(const char* pszText, int nReserved = 0) = 0;
    // Advances by nSteps steps.
    virtual void Step(long nSteps, int nReserved = 0) = 0;
    // The job has ended (finished or stopped).
    virtual void Reset(int nReserved = 0) = 0;
    // A control option; callers pass 1 once their dialog is initialised.
    virtual void Init(int nOption) = 0;

protected:
    ~IProgress() = default;
};
