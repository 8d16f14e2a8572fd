// CDBTransaction: one operator action's writes to the library, whole or
// absent. Constructed, it opens one write transaction on this thread's
// connection to the library database; every view write made on this thread
// while it lives joins it (temporary tables, which are files of their own,
// do not). Commit makes everything durable with one sync; leaving the scope
// without Commit rolls everything back and puts each view written inside
// back as it was before. A transaction constructed while another is open on
// the thread joins the outer one: only the outermost Commit writes, and a
// rollback of an inner one rolls back the whole.
//
// Busy: when another workstation holds the database for longer than a short
// bound, construction throws CQorException ("... is being updated at
// another workstation; try again"); nothing has been written.
#pragma once

#include <memory>

namespace qordb {
class CConnection;
}

class CDBTransaction
{
public:
    // pszWhat: the action, for failure messages ("record the loan").
    explicit CDBTransaction(const char* pszWhat = nullptr);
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
    void RollBack();

    const char* m_pszWhat;
    bool m_bCommitted = false;
    std::shared_ptr<qordb::CConnection> m_pConnection;
};
