// CZMTUnit: a UNIT of a layout: its lines go out together as one report
// unit, which an output keeps on one page (or, with THISPAGE, cuts).
#pragma once

#include "ZMTElement.h"

class CDBViewOuter;

class CZMTUnit : public CZMTElement
{
public:
    EZMTKind GetKind() const override { return EZMTKind::Unit; }
    const char* GetClassName() const override { return "CZMTUnit"; }
    void Parse(CZMTFile& file, CText& strToken) override;

    // Builds one unit from the elements and hands it to the queue, also
    // when no line came.
    virtual void Run(CZMTFile& file, CDBViewOuter* pView, int nIndent);

    unsigned char m_bThisPage = 0;
    CZMTElementList m_listElements;
};
