// CGlobalChangeProgressDlg: the progress window of a global change to
// borrowers run in batches (CGlobalChangeRun). It says what runs - a new
// change, or the completion of one that was stopped - and that a change
// cancelled or cut off is completed by starting it again; Cancel stops the
// run after the batch in hand. Modeless and without a parent; the run pumps
// the queue between batches so that the click is seen. UI thread.
//
// RunGlobalChange is what the four change dialogs call: the run with this
// window, then the messages the operator must read (a change running at
// another workstation, a stopped run, the borrowers passed over).
#pragma once

#include "circfiles/GlobalChangeRun.h"

#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <functional>

class CGlobalChangeProgressDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 16850;
    enum : UINT
    {
        IDC_RUN_TEXT = 1000,
        IDC_RUN_PROGRESS = 1001,
        IDC_RUN_NOTE = 1002,
    };

    // bResuming: the run completes one that was stopped.
    explicit CGlobalChangeProgressDlg(bool bResuming);
    ~CGlobalChangeProgressDlg() override;

    // After a batch: the bar shows nDone of nTotal record numbers.
    void Show(long nDone, long nTotal);
    [[nodiscard]] bool IsCancelled() const { return m_bCancelled; }

    // Tests only: called after each batch with the window, while the run
    // waits, so that a test can press Cancel at a chosen batch.
    static void SetBatchObserverForTest(std::function<void(CGlobalChangeProgressDlg&)> fnObserver);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnCancel() override;

private:
    bool m_bResuming;
    bool m_bCancelled = false;
    CQorProgressCtrl m_progress;
};

// Runs change over borrowers with the progress window, completing the run
// of its kind that was stopped when there is one (the caller built change
// from CGlobalChangeRun::Unfinished's choices then), and tells the operator
// what he must know under the caption nCaption. pParent is disabled while
// the run goes on. Throws what the run throws.
CGlobalChangeRun::SResult RunGlobalChange(CWnd* pParent, CDBViewOuter& borrowers,
                                          const CGlobalChangeRun::SChange& change, const CText& strCaption);
