// The interfaces of the satellite workers: the circulation export (1056)
// and the two halves of the table packs (1059 at the central site, 1057 at
// a satellite). Each setter stores its argument for the next run; the
// caller keeps the progress object alive while the worker runs.
#pragma once

#include "QORDB32/Text.h"

class CLCirtrns;
class IProgress;

class IRemoteCirculationExport
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    virtual void SetTargetFile(const char* pszFile) = 0;
    virtual void SetLocale(unsigned long nLocale) = 0;
    // The caller's open log view; the worker only reads it.
    virtual void SetSource(CLCirtrns* pSource) = 0;

protected:
    ~IRemoteCirculationExport() = default;
};

class IMobileCirculationExport
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    virtual void SetTargetPath(const char* pszPath) = 0;

protected:
    ~IMobileCirculationExport() = default;
};

class IMobileCirculationImport
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    virtual void SetSourcePath(const char* pszPath) = 0;

protected:
    ~IMobileCirculationImport() = default;
};
