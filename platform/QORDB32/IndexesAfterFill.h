// CIndexesAfterFill: while it lives, the indexes of an open table are not
// kept in step with every appended record; when it ends they are built
// again from the records' keys, sorted once. For a run that fills a large
// table (a report's temporary table) inside one CDBTransaction: keeping a
// long key's index in step costs a search of the index per record, which
// on millions of records is most of the run. What the table answers does
// not change: the keys are still computed and stored with every record, a
// read in an index order meanwhile is right (only slower), and a run that
// dies or is rolled back leaves the indexes as its transaction found them.
// An index left unbuilt after the commit is built by the first read in its
// order that needs it.
#pragma once

class CDBView;

class CIndexesAfterFill
{
public:
    // nInOrder (1..): the fill appends its records in the order of that
    // index, which is then kept in step: a record that goes after every
    // key costs no search, and the build after skips it. A fill that
    // breaks the order is still right, only slower.
    explicit CIndexesAfterFill(CDBView& table, int nInOrder = 0);
    // Without Build: inside a transaction (a fill cancelled or failing),
    // nothing, as the transaction's rollback puts the indexes back;
    // outside one, builds them, swallowing a failure.
    ~CIndexesAfterFill();
    CIndexesAfterFill(const CIndexesAfterFill&) = delete;
    CIndexesAfterFill& operator=(const CIndexesAfterFill&) = delete;

    // Builds the indexes now; throws CQorException when it cannot.
    void Build();
    // The indexes are built after the fill's transaction, apart from it
    // (CIndexBuild): the guard builds nothing when it ends. Called once the
    // fill is complete, just before its commit. An index nobody builds
    // apart is built on first use, by the first seek or walk in its order
    // (qordb::CTableFile::EnsureKeySearch): a run that reads an order
    // little, or in a way of its own, never pays for its index.
    void LeaveToBuildApart() { m_bBuilt = true; }

private:
    CDBView& m_table;
    bool m_bBuilt = false;
    bool m_bInTransaction;
};
