// The interfaces by which the report printer ("401") binds one report: the
// layout processor (402) answers IProcessZMT and IWriteReportBuffer, each
// printer output (406, 412) IReportOutput and IReadReportBuffer. The
// printer creates one report queue (CReportBuffer) with one writer place
// and one reader place per output and hands it to all of them.
//
// The queue protocol every component keeps: once its Run has begun, the
// processor calls ReleaseWriter exactly once and each output ReleaseReader
// exactly once with its position, on every way out of Run: at the end,
// after a failure (result word 0), after a cancelled print, and when Run
// throws (hold the release in a guard). A component that never reaches Run
// (Pre refused or threw) leaves its place to the printer, which releases
// it, so that the others always finish. Only the component knows its
// reader's position, so nobody else can release it correctly once it has
// read.
#pragma once

#include "KelRept/ReportBuffer.h"

class CQorComponent;
class IReportDatabase;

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

// The report printer ("401") as its callers see it: report dialogs, the
// desk and its panels convert the component to it by name. The stand-in's
// behaviour is in outside/ReportPrinter.h.
class IReportPrinter
{
public:
    // The printing dialog's report database; not owned.
    virtual void SetDatabase(IReportDatabase* pReportDB) = 0;
    // The layout file; returns the file set before.
    virtual CText SetReportFile(const char* pszPath) = 0;
    // The layout prefix handed to every output; returns the prefix set
    // before.
    virtual CText SetReportPrefix(const char* pszPrefix) = 0;
    // Adds an output component (one answering IReportOutput and
    // IReadReportBuffer); the printer owns it from now on and deletes it,
    // also when the report never runs. A component that answers neither is
    // deleted at once and the report fails.
    virtual void AddOutput(CQorComponent* pOutput) = 0;

protected:
    ~IReportPrinter() = default;
};
