// CZMTFormatError: the failure of a report layout that breaks the layout
// language. A CQorException of code 4 whose message is the fault ("Syntax
// error", then CR LF and the offending token where there is one) and whose
// caption is "Report Format Error", so whoever shows it (ReportError, or a
// component's reason) shows the fault itself. Thrown with new.
//
// While the layout is read the file knows the line the fault is on and
// adds it (AddLine): "Line 12" after CR LF. Faults found while the report
// runs (no REPORT element, an endless INSERT) have no line.
#pragma once

#include "QORDB32/QorException.h"

class CZMTFormatError : public CQorException
{
public:
    explicit CZMTFormatError(const char* pszFault);

    // Appends the line of the layout the fault is on; only the first call
    // counts (a fault has one place).
    void AddLine(int nLine);
    int GetLine() const { return m_nLine; }

    // The text a report's reason carries: the caption, then the message.
    std::string GetReportText() const;

private:
    int m_nLine = 0;  // 0: not known
};
