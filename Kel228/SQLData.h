// ISQLData: what the orchestrator (component 1229) hands each reader of the
// foreign system's tables before it runs it: the connection (data source)
// and the session it opened on its own thread. The reader keeps a copy of
// each (copies share the one connection) until the next call or its end.
#pragma once

#include "sqldb/DataSource.h"

class ISQLData
{
public:
    virtual void SetSession(CSession session) = 0;
    virtual void SetDataSource(CDataSource source) = 0;

protected:
    ~ISQLData() = default;
};
