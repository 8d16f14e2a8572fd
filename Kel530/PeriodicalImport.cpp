/*
 * Drives one import from start to recorded outcome. Run resets the result, calls Process and turns
 * the exceptions it catches into a reason, so that the host reads m_bSucceeded. In Process the
 * order of declaration carries the cleanup: events, queues and components come before the
 * CRunningSaver guards, so unwinding stops the savers before it destroys what they use.
 * C530Component and C536Component differ in their load type and in the host interface they answer
 * to.
 */
#include "PeriodicalImport.h"

#include "Kel530Ids.h"
#include "LoadTableCycle.h"
#include "PeriodicalInterfaces.h"

#include "KELCPNT/MenuComponents.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "win/Sync.h"

#include <cstring>
#include <memory>

namespace
{
constexpr unsigned kStartPosition = 199;
constexpr unsigned kShutdownPosition = 221;
constexpr unsigned kNoPosition = 0xFFFFFFFF;

// A null name matches nothing, so callers pass theirs on unchecked.
bool Is(const char* psz, const char* pszName) { return psz && std::strcmp(psz, pszName) == 0; }

[[noreturn]] void Fail(unsigned nMessage, unsigned nCaption)
{
    throw CQorException(4, CText(nMessage, true), CText(nCaption, true));
}

// A saver started on a framework thread: however Process leaves, the
// saver is made to end (its queue's writer released, unless the load
// source did that) and waited for before anything it uses is deleted.
class CRunningSaver
{
public:
    CRunningSaver(CBufferBase& queue, CEvent& done) : m_queue(queue), m_done(done) {}
    ~CRunningSaver() { End(); }
    CRunningSaver(const CRunningSaver&) = delete;
    CRunningSaver& operator=(const CRunningSaver&) = delete;

    // The load source has run and released the writer itself.
    void WriterReleased() { m_bWriterReleased = true; }
    // May be called again by the destructor, when m_bEnded makes it do nothing. The writer is
    // released before the wait, because a saver reads until its queue ends and would otherwise
    // never signal.
    void End()
    {
        if (m_bEnded)
            return;
        m_bEnded = true;
        if (!m_bWriterReleased)
            m_queue.ReleaseWriter();
        (void)m_done.Lock(INFINITE);
    }

private:
    CBufferBase& m_queue;
    CEvent& m_done;
    bool m_bWriterReleased = false;
    bool m_bEnded = false;
};
} // namespace

CPeriodicalImport::CPeriodicalImport(const char* pszNumber, int nLoadType)
    : CQorComponent(pszNumber, 65, false), m_nLoadType(nLoadType)
{
}

CPeriodicalImport::~CPeriodicalImport() = default;

void CPeriodicalImport::Default() {}

void CPeriodicalImport::Run()
{
    CQorComponent::Run();
    // Success is assumed here and taken back by each handler below; the caption is cleared so that
    // an earlier failure's does not remain.
    m_bSucceeded = 1;
    m_strCaption = CText();
    try
    {
        // Tested before Process, so a run already cancelled starts no saver and takes no table.
        if (IsAborting())
            Fail(IDS_530_CANCELLED, IDS_530_CANCELLED_CAPTION);
        if (m_pProgress)
            m_pProgress->SetCaption(CText(IDS_530_LOADING, true), 0);
        Process();
    }
    catch (const CQorException& ex)
    {
        m_bSucceeded = 0;
        SetReason(ex.what());
        // Only this handler sets a caption; the two below leave it empty.
        m_strCaption = ex.GetCaption();
    }
    catch (CException* pEx)
    {
        m_bSucceeded = 0;
        SetReason(pEx->what());
        // An exception thrown by pointer belongs to its handler, so it is deleted here, after its
        // text has been taken.
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        m_bSucceeded = 0;
        SetReason(ex.what());
    }
}

void CPeriodicalImport::Process()
{
    // Declared first, so destroyed last: nothing below outlives its use.
    CEvent periodicalDone(FALSE, TRUE);
    // Starts unset and stays set once signalled, so a saver that ends before End waits for it is
    // still noticed.
    CEvent supplierDone(FALSE, TRUE);
    auto pPeriodicals = std::make_unique<CPeriodicalBuffer>(1, 1);
    auto pSuppliers = std::make_unique<CSupplierBuffer>(1, 1);
    CMenuComponents components;

    std::unique_ptr<CQorComponent> pPeriodicalSaver(components.GetComponent("531"));
    auto* pReadPeriodicals =
        pPeriodicalSaver ? static_cast<IReadPeriodicalBuffer*>(pPeriodicalSaver->ConvertTo("IReadPeriodicalBuffer"))
                         : nullptr;
    if (!pReadPeriodicals)
        Fail(IDS_530_PSAVER_NOT_STARTED, IDS_530_PSAVER_FAILURE);
    std::unique_ptr<CQorComponent> pSupplierSaver(components.GetComponent("534"));
    auto* pReadSuppliers =
        pSupplierSaver ? static_cast<IReadSupplierBuffer*>(pSupplierSaver->ConvertTo("IReadSupplierBuffer"))
                       : nullptr;
    if (!pReadSuppliers)
        Fail(IDS_530_SSAVER_NOT_STARTED, IDS_530_SSAVER_FAILURE);
    // The savers need their queues before Invoke, as a saver started without one fails at once.
    pReadPeriodicals->SetReadBuffer(pPeriodicals.get());
    pReadSuppliers->SetReadBuffer(pSuppliers.get());

    std::unique_ptr<CQorComponent> pLoader(components.GetComponent("532"));
    if (!pLoader)
        Fail(IDS_530_LOADER_NOT_STARTED, IDS_530_LOADER_FAILURE);
    // The savers are not given the abort pointer here: a cancelled load reaches them as the end of
    // their queues.
    pLoader->SetAbortPtr(GetAbortPtr());
    auto* pSource = static_cast<IPeriodicalLoadSource*>(pLoader->ConvertTo("IPeriodicalLoadSource"));
    if (!pSource)
        Fail(IDS_530_LOADER_NOT_STARTED, IDS_530_LOADER_FAILURE);
    pSource->SetWritePerBuffer(pPeriodicals.get());
    pSource->SetWriteSupBuffer(pSuppliers.get());
    pSource->SetProgress(m_pProgress);
    pSource->SetLoadType(m_nLoadType);

    // The savers: each guard is destroyed before the queues and the
    // components it names, so every way out ends and waits for them.
    pPeriodicalSaver->UpdateState(nullptr);
    // Starts the saver on its own thread, and periodicalDone tells when it has ended.
    if (!pPeriodicalSaver->Invoke(&periodicalDone))
    {
        // No saver will read this queue, so its reader is given up here, with a position that has
        // read nothing.
        CBufferPosition none;
        pPeriodicals->ReleaseReader(none);
        Fail(IDS_530_PSAVER_NOT_STARTED, IDS_530_PSAVER_FAILURE);
    }
    // Made only after Invoke succeeded, because the guard waits for an event that a saver never
    // started would not set.
    CRunningSaver periodicalSaver(*pPeriodicals, periodicalDone);
    pSupplierSaver->UpdateState(nullptr);
    // The periodical saver is already running here, so a failure unwinds through its guard, which
    // releases the writer and waits.
    if (!pSupplierSaver->Invoke(&supplierDone))
    {
        CBufferPosition none;
        pSuppliers->ReleaseReader(none);
        Fail(IDS_530_SSAVER_NOT_STARTED, IDS_530_SSAVER_FAILURE);
    }
    CRunningSaver supplierSaver(*pSuppliers, supplierDone);

    // Fills both queues while the savers empty them. If it answers false, WriterReleased has not
    // been called, so the guards release the writers themselves.
    if (!pLoader->Do(true))
        Fail(IDS_530_LOADER_NOT_STARTED, IDS_530_LOADER_FAILURE);
    // The load source released both writers however it ended.
    periodicalSaver.WriterReleased();
    supplierSaver.WriterReleased();
    // Both savers must have ended before their results are read below, since they set them on
    // their own threads.
    periodicalSaver.End();
    supplierSaver.End();

    // A table of the MARC load directory keeps the mark of how the whole
    // run ended, savers included, so that no periodical is lost.
    // Periodicals the table refused are passed over for good: loading the
    // table again would only meet them again.
    const CText strTaken = pSource->GetTakenTable();
    // If 531 failed only on refused periodicals, NeedsLoadAgain is false and the table is done
    // with; a single held supplier fails 534 and sends the table back.
    const bool bDoneWith = pLoader->m_bSucceeded &&
                           (pPeriodicalSaver->m_bSucceeded || !pReadPeriodicals->NeedsLoadAgain()) &&
                           pSupplierSaver->m_bSucceeded;
    // Settled before the throws below, which would otherwise leave the table without a marker, as
    // if the run had been killed. The name is empty when no table was taken, and then nothing is
    // recorded.
    if (!strTaken.IsEmpty())
    {
        if (bDoneWith)
            CLoadTableCycle::RecordSuccess(strTaken);
        else
            (void)CLoadTableCycle::GiveBack(strTaken);
    }

    // Only the first failure is reported, with the loader ahead of the savers. A run with refused
    // periodicals still throws, although its table was marked as loaded.
    if (!pLoader->m_bSucceeded)
        throw CQorException(4, pLoader->GetReason(), CText(IDS_530_LOADER_FAILURE, true));
    if (!pPeriodicalSaver->m_bSucceeded)
        throw CQorException(4, pPeriodicalSaver->GetReason(), CText(IDS_530_PSAVER_FAILURE, true));
    if (!pSupplierSaver->m_bSucceeded)
        throw CQorException(4, pSupplierSaver->GetReason(), CText(IDS_530_SSAVER_FAILURE, true));
}

// The flags argument is ignored, as the base class passes 65 itself; 0 selects the fixed table.
C530Component::C530Component(int) : CPeriodicalImport("530", 0) {}

void* C530Component::ConvertTo(const char* pszName)
{
    if (Is(pszName, "ISTAProcess"))
        return static_cast<ISTAProcess*>(this);
    return CPeriodicalImport::ConvertTo(pszName);
}

CText C530Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    // There is one entry, index 0 with part 0; any other request gets an empty text.
    if (Is(pszAlias, "ISTAProcess") && nIndex == 0 && nPart == 0)
        return CText(IDS_530_TITLE, true);
    return CText();
}

unsigned C530Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    return Is(pszAlias, "ISTAProcess") && nIndex == 0 ? kStartPosition : kNoPosition;
}

// Load type 1 selects a table from the MARC load directory, the case in which a table is taken and
// has to be settled.
C536Component::C536Component(int) : CPeriodicalImport("536", 1) {}

void* C536Component::ConvertTo(const char* pszName)
{
    if (Is(pszName, "IShutdown"))
        return static_cast<IShutdown*>(this);
    return CPeriodicalImport::ConvertTo(pszName);
}

CText C536Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (Is(pszAlias, "IShutdown") && nIndex == 0 && nPart == 0)
        return CText(IDS_530_TITLE, true);
    return CText();
}

unsigned C536Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    // An unknown alias or an index above 0 gets kNoPosition.
    return Is(pszAlias, "IShutdown") && nIndex == 0 ? kShutdownPosition : kNoPosition;
}
