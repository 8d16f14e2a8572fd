// ISQLData: what the orchestrator (component 1229) hands each reader of the
// foreign system's tables before it runs it: the connection (data source)
// and the session it opened on its own thread. The reader keeps a copy of
// each (copies share the one connection) until the next call or its end.
// After the run the orchestrator asks what was set aside (FirstRecords.h).
#pragma once

#include "QORDB32/Text.h"
#include "sqldb/DataSource.h"

class ISQLData
{
public:
    virtual void SetSession(CSession session) = 0;
    virtual void SetDataSource(CDataSource source) = 0;
    // The completion's paragraph on the records the run set aside; empty
    // when it set none aside (a reader whose records have no barcode).
    [[nodiscard]] virtual CText GetSetAside() const { return CText(); }

protected:
    ~ISQLData() = default;
};
