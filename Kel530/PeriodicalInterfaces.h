// The interfaces by which the periodical import's components reach each
// other: the process hands the queues to the savers and the load source,
// and each saver runs one record saver per entity.
#pragma once

#include "KELCPNT/Buffer.h"
#include "QORDB32/Text.h"

class CKelPeriodical500;
class CKelSupplier500;
class IProgress;

using CPeriodicalBuffer = CBuffer<CKelPeriodical500>;
using CSupplierBuffer = CBuffer<CKelSupplier500>;

class IReadPeriodicalBuffer
{
public:
    virtual void SetReadBuffer(CPeriodicalBuffer* pBuffer) = 0;
    // After a run: whether the queue's periodicals want loading again (one
    // was held by another desk, or the saver failed before the queue's
    // end). Periodicals the table refused do not: a later run would meet
    // the same refusal.
    virtual bool NeedsLoadAgain() const = 0;

protected:
    ~IReadPeriodicalBuffer() = default;
};

class IReadSupplierBuffer
{
public:
    virtual void SetReadBuffer(CSupplierBuffer* pBuffer) = 0;

protected:
    ~IReadSupplierBuffer() = default;
};

class IWritePeriodicalBuffer
{
public:
    virtual void SetWritePerBuffer(CPeriodicalBuffer* pBuffer) = 0;
    virtual void SetWriteSupBuffer(CSupplierBuffer* pBuffer) = 0;

protected:
    ~IWritePeriodicalBuffer() = default;
};

class IPeriodicalLoadSource : public virtual IWritePeriodicalBuffer
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    // 0: PERIODCL.PLD in the library home; 1: a table the foreign-system
    // import left in the MARC load directory.
    virtual void SetLoadType(int nLoadType) = 0;
    // After a run of load type 1: the name (no directory) of the table it
    // took and gave the extension PLX, so that the process can record how
    // the whole run ended; empty when it took none.
    virtual CText GetTakenTable() const = 0;

protected:
    ~IPeriodicalLoadSource() = default;
};

class IPeriodicalDB
{
public:
    // 0 find whether it exists; 1 and 2 save it; others nothing.
    enum Operation
    {
        Exists = 0,
        Save = 1,
        SaveAll = 2
    };
    virtual Operation GetOperation() const = 0;
    virtual Operation SetOperation(Operation eOperation) = 0;
    virtual CKelPeriodical500* GetPeriodical() const = 0;
    virtual CKelPeriodical500* SetPeriodical(CKelPeriodical500* pPeriodical) = 0;
    // After a save: true when the record to update was held by another
    // desk (locked, or its change log would not open) and was left alone.
    virtual bool WasHeld() const = 0;
    // After a save that failed: true when the periodical table refused a
    // value of the record (the reason says which); nothing of it stays.
    virtual bool WasRefused() const = 0;

protected:
    ~IPeriodicalDB() = default;
};

class ISupplierDB
{
public:
    enum Operation
    {
        Exists = 0,
        Save = 1,
        SaveAll = 2
    };
    virtual Operation GetOperation() const = 0;
    virtual Operation SetOperation(Operation eOperation) = 0;
    virtual CKelSupplier500* GetSupplier() const = 0;
    virtual CKelSupplier500* SetSupplier(CKelSupplier500* pSupplier) = 0;
    // As IPeriodicalDB::WasHeld.
    virtual bool WasHeld() const = 0;

protected:
    ~ISupplierDB() = default;
};
