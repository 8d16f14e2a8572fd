// C2091Component: records a loan that the loan chain has allowed. Run by the
// desk (or import circulation) with Do(true) on its own thread once the
// chain is over and the detail is not failed; deletes itself in Post.
// LoanItem writes one new loan or one renewal with everything that goes
// with it; Run calls it for the item and for a resource box's contents and
// does the rest of a completed loan (allowance, restricted count,
// reservation, security command, loans-list line). All of a loan's writes
// are one engine transaction: a failure anywhere rolls every one back and
// its reason joins the detail's messages; message boxes wait until the
// library is no longer held.
#pragma once

#include "rules/LoanWorker.h"

#include "QORDB32/Text.h"

#include <vector>

class CDBViewOuter;

class C2091Component : public CLoanWorker
{
public:
    C2091Component();
    ~C2091Component() override;

    void Run() override;
    // "ILoanWorker": 100 for index 0; a later index comes back unchanged,
    // where the chain's workers end the list.
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;

    // 1 when the loan was recorded or there was nothing to record (an item
    // of a box that went out meanwhile), 0 when it failed. chargeFine asks
    // for the overdue fine of a renewal.
    virtual int LoanItem(const char* pszBarcode, bool bChargeFine);
    // Makes an advance booking from the loan pLoans stands on ("956").
    // Throws CQorException (code 4) on failure.
    virtual void CreateAdvanceBooking(CDBViewOuter* pLoans);
    // Extends the advance booking of the renewed loan pLoans stands on ("948").
    virtual void ExtendAdvanceBooking(CDBViewOuter* pLoans);

private:
    // A message box for the operator, shown once the recording is over.
    struct SDeferredBox
    {
        CText strText;
        CText strCaption;
        unsigned nType;
    };

    void RecordRun();
    // The reason a recording failed, added to the detail's messages.
    void NoteFailure(const char* pszReason);
    void ShowLater(const CText& strText, const CText& strCaption, unsigned nType);
    // Sends a notice (message line 1) to the detail's window.
    void Notice(const CText& strText);
    // The transaction record of a satellite, for a recorded loan.
    void WriteTransaction(const char* pszBarcode);

    std::vector<SDeferredBox> m_aDeferred;
};
