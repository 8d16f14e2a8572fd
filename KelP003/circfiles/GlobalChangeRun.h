// CGlobalChangeRun: a global change to borrowers (the scholastic-year
// rollover, limits, loan category, textbook control) run beside working
// desks. The borrowers are walked in record order in batches; each batch
// is its own transaction of about kBatch, so a desk's loan waits at most one
// batch for the library, never the whole run. Each batch also writes how
// far the run has come into the run's record in CLGchrun, in the same
// transaction: a run that is cancelled, or cut off by a crash or a kill, is
// completed by starting it again, which goes on after the last borrower
// written and so changes nothing twice. A borrower another desk holds is
// passed over and named at the end.
//
// The run record holds the choices the change was started with (CChoices'
// text): a dialog asks Unfinished first and, when there is a run to
// complete, builds its change from those choices, not from its controls.
// While a run goes on its record is locked, so one kind of change runs at
// one workstation at a time.
//
// Called on the UI thread of the dialog that runs the change (fnBatchDone
// keeps its window alive); needs no window itself.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/Text.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The choices of a change as "name=value" lines, saved with its run.
class CChoices
{
public:
    CChoices() = default;
    // From Text(); lines that are not "name=value" are left out.
    explicit CChoices(const CText& strText);

    void Set(const std::string& strName, const std::string& strValue) { m_map[strName] = strValue; }
    void Set(const std::string& strName, bool bValue) { m_map[strName] = bValue ? "T" : "F"; }
    void Set(const std::string& strName, long nValue) { m_map[strName] = std::to_string(nValue); }
    [[nodiscard]] std::string Get(const std::string& strName) const;
    [[nodiscard]] bool GetBool(const std::string& strName) const { return Get(strName) == "T"; }
    [[nodiscard]] long GetLong(const std::string& strName) const;
    // Every choice whose name begins with strPrefix, the prefix taken off.
    [[nodiscard]] std::map<std::string, std::string> WithPrefix(const std::string& strPrefix) const;
    [[nodiscard]] CText Text() const;

private:
    std::map<std::string, std::string> m_map;
};

class CGlobalChangeRun
{
public:
    // The longest a batch holds the library for its writes. A desk's loan
    // waits at most this long (and the commit) behind a running change.
    static constexpr std::chrono::milliseconds kBatch{50};
    // The pause after a batch while more follow: a desk that waits for the
    // library polls every few milliseconds and would otherwise find the
    // next batch already begun, again and again, until it gave up as busy.
    static constexpr std::chrono::milliseconds kYield{10};
    // Gives waiting desks their turn between two batches.
    static void Yield();

    // One kind of change.
    struct SChange
    {
        const char* pszKind = "";       // the run record's key: one run of a kind at a time
        CText strChoices;               // saved with the run (CChoices::Text)
        CText strLogTitle;              // the borrowers' change log title of every batch
        std::function<bool()> fnChosen; // the borrower the view stands on is to be changed
        std::function<void()> fnWrite;  // writes the change into it (Replace ...)
    };

    enum class EEnd
    {
        Completed,  // every borrower of the run was reached
        Cancelled,  // fnBatchDone stopped it: starting again completes it
        Busy,       // the same kind of change runs at another workstation: nothing done
        NotStarted, // the borrowers' change log could not be opened: nothing done
    };
    struct SResult
    {
        EEnd eEnd = EEnd::Completed;
        bool bResumed = false;           // it completed a run started before
        long nChanged = 0;               // borrowers changed, in every session of the run
        long nDone = 0;                  // borrowers reached so far, by record number
        std::vector<CText> aPassedOver;  // borrowers held elsewhere, in every session
    };

    // Tests only: the batch length from now on (0: one borrower a batch).
    static void SetBatchLengthForTest(std::chrono::milliseconds batch);
    // The batch length now (kBatch unless a test set another).
    [[nodiscard]] static std::chrono::milliseconds BatchLength();

    // The choices of the run of pszKind that has not reached its end.
    [[nodiscard]] static std::optional<CText> Unfinished(const char* pszKind);

    // Runs change over the records of borrowers (its filter applies), or
    // completes the unfinished run of its kind. fnBatchDone(nDone, nTotal),
    // after each batch, in record numbers: false stops the run there.
    // Throws CQorException when a batch after the first cannot be written
    // (that batch is rolled back; the batches before it stand and the run
    // can be completed).
    static SResult Run(CDBViewOuter& borrowers, const SChange& change,
                       const std::function<bool(long nDone, long nTotal)>& fnBatchDone);
};
