// CZMTLine: a LINE of a layout: a blank line, a rule, or a text line of
// columns. Build turns it into a line command for the current record; a
// text line without data is dropped there.
#pragma once

#include "ZMTElement.h"

#include <memory>

class CDBViewOuter;
class CLLineCommand;
class CZMTColumn;
struct SLineSource;

class CZMTLine : public CZMTElement
{
public:
    CZMTLine();
    ~CZMTLine() override;
    EZMTKind GetKind() const override { return EZMTKind::Line; }
    const char* GetClassName() const override { return "CZMTLine"; }
    void Parse(CZMTFile& file, CText& strToken) override;

    // The line command for pView's current record (null: no view), indented
    // by nIndent plus the line's own; null when a text line has no data.
    // The caller owns the result.
    virtual CLLineCommand* Build(CZMTFile& file, CDBViewOuter* pView, int nIndent);
    // Build's work into line (made as new, but for its source): false when
    // the line has no data and is not to print. bShared: on a thread beside
    // the layout thread (CZMTColumn::Fill).
    bool Fill(CZMTFile& file, CDBViewOuter* pView, int nIndent, CLLineCommand& line, bool bShared);
    // Whether Fill may run so (CZMTColumn::IsSharedSafe).
    bool IsSharedSafe() const;
    // CZMTField::Settle for every field of the line.
    void Settle(CDBViewOuter& view);

    unsigned char m_bVisible = 1;
    int m_nType = 0;     // 0 blank, 1 text, 2 solid rule, 3 dashed rule
    int m_nBorders = 0;  // border bits (KelRept/ReportCommand.h)
    int m_nIndent = 0;   // characters
    std::vector<std::unique_ptr<CZMTColumn>> m_listColumns;
    // The layout, the line of the file and the columns' field names, shared
    // by every line command built from this line.
    std::shared_ptr<const SLineSource> m_pSource;
};
