// CZMTColumn: a COLUMN of a text line: width, alignment, wrapping, size,
// style, colour and kind, and the fields whose texts fill it.
#pragma once

#include "ZMTElement.h"

class CDBViewOuter;
class CLColumnCommand;
class CZMTField;

// What Build counts over the fields of a line, to decide whether the line
// has data.
struct SZMTLineCounts
{
    int nFilled = 0;      // fields with text
    int nData = 0;        // fields that are not literals
    int nDataFilled = 0;  // fields that are not literals, with text
};

class CZMTColumn : public CZMTElement
{
public:
    CZMTColumn();
    ~CZMTColumn() override;
    EZMTKind GetKind() const override { return EZMTKind::Column; }
    const char* GetClassName() const override { return "CZMTColumn"; }
    void Parse(CZMTFile& file, CText& strToken) override;

    // Fills column (new, empty) with each field evaluated; counts advance.
    virtual void Build(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts& counts, CLColumnCommand& column);
    // As Build; bShared: on a thread beside the layout thread, the fields
    // evaluated with CZMTField::EvaluateShared.
    void Fill(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts& counts, CLColumnCommand& column, bool bShared);
    // Whether every field may be evaluated so (CZMTField::IsSharedSafe).
    bool IsSharedSafe() const;

    int m_nWidth = 0;   // characters
    int m_nAlign = 1;   // 1 left, 2 right, 3 centre
    int m_nWrap = 0;    // 0 no wrap, -1 wrap, n
    int m_nSize = 4;
    int m_nStyle = 0;   // style bits (KelRept/ReportCommand.h)
    int m_nColour = 0;  // Windows colour value
    int m_nKind = 1;    // 1 text, 2 barcode, 3 graphic, 4..10 e-mail parts
    unsigned char m_bLocal = 1;
    std::vector<std::unique_ptr<CZMTField>> m_listFields;
};
