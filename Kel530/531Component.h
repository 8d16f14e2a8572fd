// C531Component: the periodical saver. On a framework thread it takes the
// periodicals from its queue and has each saved by a new component 528, in
// short batches (BatchedSaver.h). Periodicals whose record another desk
// held are counted, and the saver then ends as failed, naming how many and
// the first, so that the import is run again.
#pragma once

#include "PeriodicalInterfaces.h"

#include "KELCPNT/QorComponent.h"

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

protected:
    CPeriodicalBuffer* GetReadBuffer() const { return m_pQueue; }
    // Saves one periodical through 528; true when its record was held.
    virtual bool DoSavePeriodical(CKelPeriodical500* pPeriodical);

private:
    CPeriodicalBuffer* m_pQueue = nullptr;
};
