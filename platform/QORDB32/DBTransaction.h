// CDBTransaction: one operator action's writes to the library, whole or
// absent. Constructed, it opens one write transaction (BEGIN IMMEDIATE) on
// this thread's connection to the library database; every view write made
// on this thread while it lives joins it, change-log records included
// (temporary tables, which are files of their own, do not). Commit writes
// the record buffers changed inside and not yet written, then makes
// everything durable with one sync; leaving the scope without Commit rolls
// everything back and puts each view changed inside back where it stood at
// its first change, holding the record as stored (or on no record). A
// transaction constructed while another is open on the thread joins the
// outer one: only the outermost Commit writes, and a rollback of an inner
// one rolls back the whole (the outer Commit then throws, and writes made
// before the outer one ends are refused).
//
// Busy: when another workstation writes for longer than a short bound
// (SetBusyTimeout), construction throws CQorException ("The library <name>
// is being updated at another workstation; try again"); nothing has been
// written. A write inside that meets a failure throws; leaving the scope
// then rolls back.
//
// A temporary table is a database of its own: CDBTransaction(table) opens
// the write transaction on the database the view's table lives in, so that
// a run that fills a temporary table (creating it, its indexes and its
// records) writes it in one transaction, whole or not at all - a run cut
// short, even by a killed process, leaves the table as it was before. For
// a table of the library it is the library's transaction, as above.
#pragma once

#include <memory>
#include <string>

class CDBView;

namespace qordb {
class CConnection;
}

class CDBTransaction
{
public:
    // pszWhat: the action, for failure messages ("record the loan").
    explicit CDBTransaction(const char* pszWhat = nullptr);
    // The transaction of the database table lives in (open or not).
    explicit CDBTransaction(CDBView& table, const char* pszWhat = nullptr);
    ~CDBTransaction();
    CDBTransaction(const CDBTransaction&) = delete;
    CDBTransaction& operator=(const CDBTransaction&) = delete;

    // Makes the writes durable; throws CQorException when it cannot, with
    // everything rolled back.
    void Commit();
    [[nodiscard]] bool IsCommitted() const { return m_bCommitted; }

    // True while this thread has a transaction open.
    [[nodiscard]] static bool IsActive();

    // How long construction (and any write) waits for another workstation's
    // write before it fails as busy, in milliseconds (default 2000).
    static void SetBusyTimeout(int nMilliseconds);

private:
    void Begin(std::shared_ptr<qordb::CConnection> p, const std::string& strWho);
    void RollBack();
    std::string Who() const;

    const char* m_pszWhat;
    bool m_bCommitted = false;
    std::shared_ptr<qordb::CConnection> m_pConnection;
};
