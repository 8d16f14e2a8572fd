// The framework's interfaces: the conversion every component answers, the
// shared abort protocol, progress hand-over and the host's process lists.
//
// A caller turns a component into one of its interfaces with ConvertTo and a
// name; the answer points into the component and lives as long as it does.
// ConvertTo returns the address of the sub-object of exactly the interface
// named, so the caller's static_cast from void* is sound:
//     auto* p = static_cast<ILoanWorker*>(pComp->ConvertTo("ILoanWorker"));
// An implementation therefore returns static_cast<IName*>(this), never this.
#pragma once

#include "QORDB32/Text.h"

class IProgress;

class IInterface
{
public:
    // The sub-object answering pszName, or null when the object has no such
    // interface. Overrides test their own names first and then call the base.
    virtual void* ConvertTo(const char* pszName) = 0;

protected:
    ~IInterface() = default;
};

// The abort protocol. An abort flag is a bool that a caller and one or more
// components share (a dialog hands its Cancel flag to its worker); the
// component reads it between steps. The flag may be written on one thread
// and read on another: every access goes through std::atomic_ref.
class IAbortable
{
public:
    // The flag in use: the component's own unless SetAbortPtr gave another.
    virtual bool* GetAbortPtr() = 0;
    // Use pFlag from now on (null: the component's own flag again); returns
    // the flag used until now. The caller keeps pFlag alive while it is set.
    virtual bool* SetAbortPtr(bool* pFlag) = 0;
    virtual bool IsAborting() = 0;
    // Raises the flag in use.
    virtual void Abort() = 0;

protected:
    ~IAbortable() = default;
};

// A long-running worker takes its caller's progress object; it reports to it
// only when one was given (null: none).
class IProgressSupport
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;

protected:
    ~IProgressSupport() = default;
};

// A maintenance process the host runs at start, in order of its position
// under the alias "ISTAProcess": SetProgress, then the run.
class ISTAProcess
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;

protected:
    ~ISTAProcess() = default;
};

// A process the host runs at exit, in order of its position under the alias
// "IShutdown"; GetRunByDefault is asked first, and a process that answers
// false is not run.
class IShutdown
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    // True when the process changes the library (the user may be told).
    virtual bool GetUserModify() = 0;
    virtual bool GetRunByDefault() = 0;

protected:
    ~IShutdown() = default;
};

// A folder of the host's navigation screen offered by a component.
class ICustomFolder
{
public:
    // Position of folder nIndex, 0xFFFFFFFF when there is no such folder.
    virtual unsigned GetFolderPosition(unsigned nIndex) = 0;
    virtual bool IsFolderIndex(unsigned nIndex) = 0;
    // Image number of the folder, -1 for the host's default.
    virtual int GetFolderImage(unsigned nIndex) = 0;
    virtual CText GetFolderName(unsigned nIndex) = 0;

protected:
    ~ICustomFolder() = default;
};

// A component that puts folders on the navigation screen; no operations of
// its own.
class INavigateComponent : public ICustomFolder, public virtual IInterface
{
protected:
    ~INavigateComponent() = default;
};
