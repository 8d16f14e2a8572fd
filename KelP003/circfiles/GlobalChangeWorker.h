// CGlobalChangeWorker: what the global-change workers (1001 membership
// expiry, 1002 textbook due dates) share: a component without a dialog
// that reports its progress (IProgressSupport) and whose Run makes the
// change (Change) on a framework thread; however the change ends, the
// progress is reset. The caller keeps the progress object alive until the
// completion message. A record another desk holds is passed over, as the
// global changes to borrowers do, and named in GetSkipped, which the
// dialog reads after the completion message.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

#include <vector>

class IProgress;

class CGlobalChangeWorker : public CQorComponent, public IProgressSupport
{
public:
    // pszNumber: the component's number.
    explicit CGlobalChangeWorker(const char* pszNumber);
    ~CGlobalChangeWorker() override;

    // "IProgressSupport", then the base's.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    // IProgressSupport
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

    // The records the last run passed over because another desk held them,
    // in the order met (borrower or copy barcodes).
    [[nodiscard]] const std::vector<CText>& GetSkipped() const { return m_aSkipped; }

protected:
    virtual IProgress* GetProgress() const { return m_pProgress; }
    // The change itself; throws to fail the run.
    virtual void Change() = 0;
    // A record held elsewhere, passed over; the run goes on.
    void PassOver(const CText& strName) { m_aSkipped.push_back(strName.AllTrim()); }

private:
    IProgress* m_pProgress = nullptr;
    std::vector<CText> m_aSkipped;
};
