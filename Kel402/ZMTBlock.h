// CZMTBlock: a named BLOCK of a layout, run once per record of the view an
// INSERT gives it (or once without a view). A heading block (named HEADING
// or with HEADER) makes heading units; a block with a page option starts
// each run with a page-control unit.
#pragma once

#include "ZMTElement.h"

class CDBViewOuter;
class CReportUnit;

class CZMTBlock : public CZMTElement
{
public:
    EZMTKind GetKind() const override { return EZMTKind::Block; }
    const char* GetClassName() const override { return "CZMTBlock"; }
    void Parse(CZMTFile& file, CText& strToken) override;

    // Adds the block's lines to unit (units inside are skipped); nIndent
    // comes from the enclosing elements.
    virtual void RunInto(CZMTFile& file, CReportUnit& unit, CDBViewOuter* pView, int nIndent);
    // Produces the block's units into the queue.
    virtual void Run(CZMTFile& file, CDBViewOuter* pView, int nIndent);
    // Whether each record's units depend on that record alone: no heading
    // or page option, no nested INSERT or UNIT, no ADD, and lines whose
    // fields read no counter nor the dialog (CZMTLine::IsSharedSafe). Such
    // a block's lines may be built beside the layout thread
    // (CZMTRecordWorkers), its INCREMENT and ZERO run on it in order.
    bool BuildsPerRecord() const;
    // Marks a page-control unit with the block's page options.
    virtual void SetUnitFlags(CReportUnit& unit) const;

    CText m_sName;
    CZMTElementList m_listElements;
    unsigned char m_bNewPage = 0;
    unsigned char m_bFirstPage = 0;
    unsigned char m_bPhysicalPage = 0;
    int m_nHeadingMode = 0;  // 0 none, 1 always, 2 never, 3 first, 4 not first
    int m_nIndent = 0;       // characters
    int m_nSkip = 0;         // records skipped at the start of an INSERT
    unsigned char m_bHeading = 0;
};
