// Starting the head of a circulation chain (the loan chain at 2080 or 2081,
// the return chain at 2100, the reservation worker 2095) and getting the
// loan recorder, as the desk and import circulation both do: get the
// component by number, ask it for its interface, bind the transaction, then
// UpdateState (null) and Invoke. Failures throw CQorException code 4 with
// "Unable to create component", "Unable to create interface" or "Unable to
// run component" (texts 510 to 512), ": " and what failed, under a caption
// (text 513, "Loan failure", unless the caller names another). UI thread.
#pragma once

#include <functional>
#include <memory>

class CQorComponent;

// The caption of a chain's start failures.
constexpr unsigned IDS_CHAIN_LOAN_FAILURE = 513;

// Throws the start failure "<text nText>: <pszWhat>" under caption nCaption.
[[noreturn]] void ThrowStartFailure(unsigned nText, const char* pszWhat,
                                    unsigned nCaption = IDS_CHAIN_LOAN_FAILURE);

// The component pszNumber, owned by the caller, and its interface
// pszInterface in pInterface; throws the start failure when either is
// missing.
std::unique_ptr<CQorComponent> GetWorker(const char* pszNumber, const char* pszInterface, void*& pInterface,
                                         unsigned nCaption = IDS_CHAIN_LOAN_FAILURE);

// Binds the head of a chain (fnBind hands its interface the transaction)
// and starts it on a framework thread; throws the start failures. A started
// head belongs to its chain, which deletes it; one that did not start is
// deleted here, also when fnBind throws.
void StartChainHead(const char* pszNumber, const char* pszInterface, const std::function<void(void*)>& fnBind,
                    unsigned nCaption = IDS_CHAIN_LOAN_FAILURE);
