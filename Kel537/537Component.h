// C537Component: brings the family records and the borrowers' family codes
// to one family record per borrower. It removes family records with a blank
// code, splits a code that several borrowers share into a copy of the
// family's address and contacts per further borrower under a new code,
// gives a borrower whose code has no family record a new empty one, removes
// family records no borrower uses, and marks converted records with
// V2FCUPDATE "Y". The host runs it at start.
//
// Writes go in engine transactions of about 50 ms; each family copy is
// whole in one of them. A borrower takes a new code only once the family
// record with that code is written, so no borrower is ever left with a code
// that has no family. The family pass visits the families that existed when
// it began, never a copy it made itself. A stop between batches applies the
// codes of the copies made so far and ends; a later run does the rest.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

#include <memory>
#include <vector>

class CBorrFamCode;
class CBorrBarcode;
class CLBorrow;
class CLFamily;

class C537Component : public CQorComponent, public ISTAProcess
{
public:
    explicit C537Component(int nFlags = 65);
    ~C537Component() override;

    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    void Default() override;
    void Run() override;

    // ISTAProcess
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

private:
    struct SPending
    {
        CText strBarcode;
        CText strCode;
    };
    class CBatch;

    // False when it was stopped between batches.
    bool Process();
    void RemoveBlankCodes();
    bool FamilyPass(CBatch& batch);
    bool BorrowerPass(CBatch& batch);
    void ApplyPending(CBatch& batch);
    // Appends a family record with a new code made from the barcode and the
    // given fields (none: an empty family); true, with the code in
    // strCode, when it was written.
    bool AddFamily(const CText& strBarcode, const std::vector<std::pair<const char*, CText>>& aFields, CText& strCode);
    void MarkBorrowerConverted(long nRecNo);
    void Step();

    IProgress* m_pProgress = nullptr;
    std::unique_ptr<CBorrFamCode> m_pBorrowers;       // read side, in family-code order
    std::unique_ptr<CLBorrow> m_pBorrowerWrite;        // write side
    std::unique_ptr<CBorrBarcode> m_pBorrowerBarcode;
    std::unique_ptr<CLFamily> m_pFamilies;             // read side
    std::unique_ptr<CLFamily> m_pFamilyWrite;          // write side
    std::vector<SPending> m_aPending;
};
