// CKeepTablesOpen: a long run that opens and closes the same tables over and
// over (an import's transactions, each through a chain of rule workers) holds
// them open to other desks for as long as it runs. While one lives in the
// process, a table whose last view here closes stays open to other processes
// (its lock file's open byte held shared, as an open view holds it) until
// the last guard ends: the run takes each table's file lock once, not at
// every view it opens. Other desks open the tables and lock their records as
// before; only opening one exclusively elsewhere is refused meanwhile, as it
// would be at almost any moment of the run. Views of this process, an
// exclusive one included, open as without the guard.
#pragma once

class CKeepTablesOpen
{
public:
    CKeepTablesOpen();
    ~CKeepTablesOpen();
    CKeepTablesOpen(const CKeepTablesOpen&) = delete;
    CKeepTablesOpen& operator=(const CKeepTablesOpen&) = delete;
};
