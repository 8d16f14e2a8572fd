// ILogApplier: the interface of the change-log applier (component 355),
// which a caller binds by number and interface name: it hands over the open
// change log, the open report table (or none), a progress object and the
// indices flag, runs the component, and reads the number of problems met.
// The tables stay the caller's.
#pragma once

class CDBViewOuter;
class IProgress;

class ILogApplier
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    virtual CDBViewOuter* GetLogFile() const = 0;
    // Each setter returns the table stored before.
    virtual CDBViewOuter* SetLogFile(CDBViewOuter* pLog) = 0;
    virtual CDBViewOuter* GetReportFile() const = 0;
    virtual CDBViewOuter* SetReportFile(CDBViewOuter* pReport) = 0;
    // Whether packs and zaps are followed by a re-index of the table.
    virtual bool GetIndices() const = 0;
    virtual bool SetIndices(bool bIndices) = 0;
    // The problems met by the last run.
    virtual int GetErrors() const = 0;

protected:
    ~ILogApplier() = default;
};
