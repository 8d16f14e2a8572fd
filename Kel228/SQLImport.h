// ISQLImport: what the import dialog (component 228) gives the orchestrator
// (component 1229) before it runs it: the progress object, the server,
// database, user and password the operator typed, and the kinds of data to
// load. Text setters return a copy of the value stored.
#pragma once

#include "QORDB32/Text.h"

class IProgress;

class ISQLImport
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    virtual CText SetUserId(const char* pszUser) = 0;
    virtual CText GetUserID() = 0;
    virtual CText SetPassword(const char* pszPassword) = 0;
    virtual CText GetPassword() = 0;
    virtual CText SetCatalog(const char* pszDatabase) = 0;
    virtual CText GetCatalog() = 0;
    virtual CText SetDataSource(const char* pszServer) = 0;
    virtual CText GetDataSource() = 0;
    virtual void SetDoResources(bool bDo) = 0;
    virtual void SetDoPeriodicals(bool bDo) = 0;
    virtual void SetDoBorrowers(bool bDo) = 0;
    virtual void SetDoLoans(bool bDo) = 0;
    // After the run: what its completion says, whole (its reason is the
    // same text cut to 255 characters).
    [[nodiscard]] virtual CText GetReport() const = 0;

protected:
    ~ISQLImport() = default;
};
