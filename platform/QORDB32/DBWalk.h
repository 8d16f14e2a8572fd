// CDBWalk: a long read of the library on this thread - a report's
// collection of its figures, or the print of its layout - in one read
// transaction. While one lives, the thread's reads of the library share one
// read transaction instead of beginning and ending one each: a walk that
// follows links for every record (a borrower, a roll class, a title per
// loan) pays for one transaction, not one a seek.
//
// Readers still hear of every change once it is committed: before each
// read the engine looks at the WAL index (no statement, no lock) and, when
// anything was committed since the walk's read began, ends it and begins a
// new one. A write of the thread (or a CDBTransaction) ends the read first,
// so the write sees the latest state and is durable when it returns. The
// read ends with the walk; nested walks join the outer one. The thread's
// temporary tables, files of their own, keep a read of their own the same
// way while the walk lives (a report prints from the tables it filled,
// several reads for every line). While the walk lives its connection reads
// the library's pages through a mapping of the file, not a read call each.
//
// Hold one only for the walk: a read left open keeps the library's WAL
// from being copied back while it lasts.
#pragma once

#include <memory>

class CDBView;

namespace qordb {
class CConnection;
}

class CDBWalk
{
public:
    CDBWalk();
    ~CDBWalk();
    CDBWalk(const CDBWalk&) = delete;
    CDBWalk& operator=(const CDBWalk&) = delete;

private:
    std::shared_ptr<qordb::CConnection> m_pConnection;
};

// While one lives, a walk of view reads of its records only their numbers
// and the key of its order: for a walk that hands the numbers to readers of
// its own (CDBView::NewReader) and asks nothing of the records itself. A
// field asked meanwhile is read as a view that learns its fields reads it
// (CDBView::SetFieldList): with its record, and by the walk from then on.
// At its end the view reads the fields it read before.
class CReadNumbersOnly
{
public:
    explicit CReadNumbersOnly(CDBView& view);
    ~CReadNumbersOnly();
    CReadNumbersOnly(const CReadNumbersOnly&) = delete;
    CReadNumbersOnly& operator=(const CReadNumbersOnly&) = delete;

private:
    CDBView& m_view;
};
