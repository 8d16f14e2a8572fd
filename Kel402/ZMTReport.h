// CZMTReport: the REPORT element of a layout: the report's line width, page
// and label geometry, and the report body that the run walks once.
#pragma once

#include "ZMTElement.h"

class CReportUnit;

class CZMTReport : public CZMTElement
{
public:
    EZMTKind GetKind() const override { return EZMTKind::Report; }
    const char* GetClassName() const override { return "CZMTReport"; }
    void Parse(CZMTFile& file, CText& strToken) override;

    // Runs the body: line units, inserts, units and counter statements.
    virtual void Run(CZMTFile& file);
    // Copies the line width, the geometry and the e-mail flag into pUnit.
    virtual void FillUnit(CReportUnit& unit) const;

    int m_nLineWidth = 0;  // characters per line
    // Page and label geometry in hundredths of a millimetre; columns and
    // rows count label cells.
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nXOffset = 0;
    int m_nYOffset = 0;
    int m_nColumns = 1;
    int m_nRows = 1;
    int m_nXGap = 0;
    int m_nYGap = 0;
    bool m_bEmail = false;
    CZMTElementList m_listElements;
};
