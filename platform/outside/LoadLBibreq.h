// Stand-in of the outside inquiry processing, component "345": turns the
// requests the catalogue inquiry left (CLRequest, with further borrowers of
// a request in CLReqborr under its REQNO) into title requests in CLBibreq
// (BRLK, BORRCODE, SOURCE "I", the request's DATE). A borrower or title not
// on file sends that request's line to CLInqfail with the REASON instead; a
// title request already on file is not added again. Each request, once
// processed, is removed with its CLReqborr lines; its writes are one
// transaction under the tables' change logs.
//
// Run by Invoke(HWND) on a framework thread, with the caller's progress
// object (one step and text a request) and abort flag (read between
// requests). Outcome: 1 done; 0 with the reason: a table or a change log
// that cannot be opened (nothing is written), a write that fails (that
// request stays as it was), or an abort ("Processing aborted at user
// request"; the requests processed so far stay processed).
#pragma once

#include "KELCPNT/QorComponent.h"

class IProgress;

// Operations in slot order.
class ILoadLBibreq
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0; // 0: may be null

protected:
    ~ILoadLBibreq() = default;
};

class CLoadLBibreq : public CQorComponent, public ILoadLBibreq
{
public:
    CLoadLBibreq();
    ~CLoadLBibreq() override;

    // Makes "345" this stand-in (done when the platform loads).
    static void Register();

    // "ILoadLBibreq", then the base's.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

private:
    void Process();

    IProgress* m_pProgress = nullptr;
};
