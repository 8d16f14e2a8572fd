// CAutoCirculationListDlg: sends the copies of a tracked periodical's
// received issue along its circulation lists, one copy per list in LIST
// order. The outside component "820" names the borrower next on each list;
// the operator sees the pairs and, on OK, "821" lends each copy to its
// borrower. Failures of either component are shown and the walk goes on.
// Modal; UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBorrow.h"

#include <vector>

class CLPercirc;

class CAutoCirculationListDlg : public CQorDlg
{
public:
    CAutoCirculationListDlg();

    // Before DoModal: the copies' barcodes, then the paired borrowers.
    void SetBarcodes(const std::vector<CText>& aBarcodes) { m_aBarcodes = aBarcodes; }
    void SetBorrowers(const std::vector<CText>& aBorrowers) { m_aBorrowers = aBorrowers; }

    // The whole circulation of one run: pairs the barcodes with the lists of
    // pLists (restricted to the periodical, mode 9), shows them, and lends
    // on OK. Leaves pLists on no particular record.
    void Circulate(const CText& strPerCode, const std::vector<CText>& aBarcodes, CLPercirc& lists);

    // The barcode of the borrower next on list nList for the copy; empty
    // when "820" could not say (the failure was shown).
    CText GetNextOnList(const char* pszPerCode, long nList, const char* pszItemBarcode);
    // Lends the copy through "821"; false when it could not be run (the
    // failure was shown).
    bool LendToNextOnList(const char* pszItemBarcode, const char* pszBorrowerBarcode, const char* pszPerCode,
                          long nList);

protected:
    int InitDialog() override;

private:
    std::vector<CText> m_aBarcodes;
    std::vector<CText> m_aBorrowers;
    CBorrBarcode m_borrowers;
};
