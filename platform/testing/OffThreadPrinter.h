// COffThreadPrinter: for tests of a report dialog that answers the report
// printer's threads itself while a run lasts. Installed for its lifetime as
// the printer "401", with an output "406" the dialog can find. Its run asks
// the dialog through the test's function on a thread of its own while the
// dialog's thread waits for it without handling messages, as the dialog's
// thread does under the real printer; AnsweredInTime says whether that
// thread got every answer without the dialog's thread. A question that does
// wait for the dialog's thread is let finish after the wait (the dialog's
// messages are handled then), so a failing test still ends.
#pragma once

#include "KelRept/ReportInterfaces.h"

#include <functional>

class COffThreadPrinter
{
public:
    using Ask = std::function<void(IReportDatabase&)>;
    explicit COffThreadPrinter(Ask fnAsk);
    // The shipped printer again, and no output "406".
    ~COffThreadPrinter();
    COffThreadPrinter(const COffThreadPrinter&) = delete;
    COffThreadPrinter& operator=(const COffThreadPrinter&) = delete;

    // After a run: the asking thread ended within the wait.
    bool AnsweredInTime() const { return m_bInTime; }

private:
    bool m_bInTime = false;
};
