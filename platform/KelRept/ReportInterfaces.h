// The interfaces by which the report printer ("401") binds one report: the
// layout processor (402) answers IProcessZMT and IWriteReportBuffer, each
// printer output (406, 412) IReportOutput and IReadReportBuffer. The
// printer creates one report queue (CReportBuffer) with one writer place
// and one reader place per output and hands it to all of them.
//
// The queue protocol every component keeps: the processor calls
// ReleaseWriter once when it ends, and each output ReleaseReader once with
// its position when it stops, also after a failure or a cancelled print,
// and also when Run fails with a result word of 0. Only a component that
// does not run (Pre refused) or whose Run throws leaves its place to the
// printer, which releases it then, so that the others always finish.
#pragma once

#include "KELCPNT/Buffer.h"
#include "KelRept/ReportUnit.h"

class IReportDatabase;

using CReportBuffer = CBuffer<CReportUnit>;

class IProcessZMT
{
public:
    // The layout file to run, a path as the code writes it.
    virtual void SetZMT(const char* pszPath) = 0;
    // The printing dialog's report database; not owned.
    virtual void SetReportDB(IReportDatabase* pReportDB) = 0;

protected:
    ~IProcessZMT() = default;
};

class IWriteReportBuffer
{
public:
    // The queue the units go to; not owned. Registers nothing: the writer
    // place was counted when the queue was made.
    virtual void SetWriteBuffer(CReportBuffer* pBuffer) = 0;

protected:
    ~IWriteReportBuffer() = default;
};

class IReadReportBuffer
{
public:
    // The queue to read; not owned; the reader place was counted when the
    // queue was made.
    virtual void SetReadBuffer(CReportBuffer* pBuffer) = 0;

protected:
    ~IReadReportBuffer() = default;
};

class IReportOutput
{
public:
    // What the output reads: 0, report units.
    virtual int GetInputType() = 0;
    // The layout prefix ("RECPTD"; ending in "D": the default printer).
    virtual void SetPrefix(const char* pszPrefix) = 0;

protected:
    ~IReportOutput() = default;
};
