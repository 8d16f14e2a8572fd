// CZMTInsert: INSERT of a block, looping over the view that the report
// dialog registered under the block's name (once, without a record, when
// the dialog has none). The abort flag is tested once per record. A block
// or footer block that the layout does not define prints nothing: no view
// is asked for an unknown block, and an unknown footer leaves the records
// without footer units. INSERTs nested deeper than CZMTFile allows end the
// run with a format error naming the block (a block inserting itself).
// A long INSERT of a block whose lines depend only on the record has its
// lines built on worker threads (RunBeside), to the same units.
#pragma once

#include "ZMTElement.h"

class CDBViewOuter;
class CReportUnit;
class CZMTBlock;

class CZMTInsert : public CZMTElement
{
public:
    EZMTKind GetKind() const override { return EZMTKind::Insert; }
    const char* GetClassName() const override { return "CZMTInsert"; }
    void Parse(CZMTFile& file, CText& strToken) override;

    // Runs the block into unit for each record (no footers).
    virtual void RunInto(CZMTFile& file, CReportUnit& unit, int nIndent);
    // Runs the block for each record, each record's footer unit first.
    virtual void Run(CZMTFile& file, int nIndent);

    CText m_sBlock;   // upper case; also the view's name
    CText m_sFooter;  // footer block, empty for none
    unsigned char m_bNoLoop = 0;
    unsigned char m_bNoGoTop = 0;

private:
    // The block and its view, the view moved to the first record to print.
    // False when nothing is to be printed.
    bool Prepare(CZMTFile& file, CZMTBlock*& pBlock, CDBViewOuter*& pView);
    // After a record: true when there is a next one to print.
    bool Next(CDBViewOuter* pView);
    // Runs the block for the records from view's current one on, its lines
    // built by worker threads (CZMTRecordWorkers) while this thread walks
    // the view and puts the units in order; the units, counters and errors
    // are those of the loop in Run. False, with nothing done, when the
    // block or the view does not allow it or no worker is to be had.
    bool RunBeside(CZMTFile& file, CZMTBlock& block, CDBViewOuter& view, int nIndent);
};
