// C531Component: the periodical saver. On a framework thread it takes the
// periodicals from its queue and has each saved by component 528 (one for
// the run, so that its views stay open), in
// short batches (BatchedSaver.h). Periodicals whose record another desk
// held are counted, and the saver then ends as failed, naming how many and
// the first, so that the import is run again. Periodicals whose values the
// periodical table refuses are passed over and counted, the saver then
// ending as failed naming how many and the first with why; they alone do
// not call for the import again (NeedsLoadAgain).
#pragma once

#include "PeriodicalInterfaces.h"

#include "KELCPNT/QorComponent.h"

#include <memory>

class C531Component : public CQorComponent, public IReadPeriodicalBuffer
{
public:
    explicit C531Component(int nFlags = 1);
    ~C531Component() override;

    void* ConvertTo(const char* pszName) override;
    bool Pre() override;
    void Run() override;

    // IReadPeriodicalBuffer
    void SetReadBuffer(CPeriodicalBuffer* pBuffer) override { m_pQueue = pBuffer; }
    bool NeedsLoadAgain() const override { return m_bLoadAgain; }

protected:
    CPeriodicalBuffer* GetReadBuffer() const { return m_pQueue; }
    // Saves one periodical through 528; true when its record was held.
    virtual bool DoSavePeriodical(CKelPeriodical500* pPeriodical);

private:
    // The record saver, kept from one record to the next so that its
    // views stay open for the run; made again after it failed.
    std::unique_ptr<CQorComponent> m_pSaver;
    CPeriodicalBuffer* m_pQueue = nullptr;
    bool m_bLoadAgain = true;
};
