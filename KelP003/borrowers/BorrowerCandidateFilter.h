// TBorrowerCandidateFilter: the candidate filter of the borrower views that
// offer borrowers for a group (CFilteredBorrBarcode, CFilteredBorrName): a
// record passes only when its MASTER is the master asked for (when one is
// set; a master of blanks asks for borrowers without a master), its barcode
// is not excluded and, with exclude masters on, it heads no group. Every
// move of the view skips the records that do not pass. Barcodes compare
// whole: 123 never stands for 1234. UI thread (as its view).
#pragma once

#include "QORDB32/Tables.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBorrow.h"

#include <memory>
#include <vector>

template <class TView>
class TBorrowerCandidateFilter : public TView
{
public:
    // ---- own operations, in this order ------------------------------------
    virtual void SetFilterActive(int bActive) { m_bActive = bActive; }
    virtual void ClearExclusions() { m_vecExcluded.clear(); }
    virtual void AddExclusion(const char* pszBarcode)
    {
        m_vecExcluded.push_back(CText(pszBarcode ? pszBarcode : "").AllTrim());
    }
    virtual void SetMaster(const char* pszBarcode) { m_strMaster = pszBarcode ? pszBarcode : ""; }
    // On: a borrower who heads a group does not pass. Nonzero when the
    // setting holds (the masters view could be opened, or it is off).
    virtual int SetExcludeMasters(bool bOn)
    {
        if (!bOn)
        {
            m_bExcludeMasters = false;
            m_pMasters.reset();
            return 1;
        }
        m_bExcludeMasters = true;
        if (m_pMasters)
            return 1;
        auto pMasters = std::make_unique<CBorrMaster>();
        if (!pMasters->UseIfOpen(1, 1))
        {
            m_bExcludeMasters = false;
            return 0;
        }
        m_pMasters = std::move(pMasters);
        return 1;
    }

    int GetFilterActive() const { return m_bActive; }
    const CText& GetMaster() const { return m_strMaster; }
    bool GetExcludeMasters() const { return m_bExcludeMasters; }
    const std::vector<CText>& GetExclusions() const { return m_vecExcluded; }

    int PassFilter() override
    {
        if (!m_bActive)
            return 1;
        if (!m_strMaster.IsEmpty() &&
            this->GetString("MASTER", 0).AllTrim() != CText(m_strMaster).AllTrim())
            return 0;
        const CText strBarcode = this->GetString("BARCODE", 0).AllTrim();
        for (const CText& strExcluded : m_vecExcluded)
            if (strExcluded == strBarcode)
                return 0;
        if (m_bExcludeMasters && m_pMasters && !strBarcode.IsEmpty() &&
            m_pMasters->Seek(m_pMasters->Key(strBarcode.c_str())))
            return 0;
        return 1;
    }

protected:
    // Gives pNew this filter (its masters view its own).
    template <class TNew>
    CDBViewOuter* CopyFilterTo(TNew* pNew)
    {
        CopyViewSettings(*this, pNew);
        pNew->SetFilterActive(m_bActive);
        for (const CText& strExcluded : m_vecExcluded)
            pNew->AddExclusion(strExcluded.c_str());
        pNew->SetMaster(m_strMaster.c_str());
        if (m_bExcludeMasters)
            pNew->SetExcludeMasters(true);
        return pNew;
    }

private:
    int m_bActive = 1;
    std::vector<CText> m_vecExcluded;
    CText m_strMaster; // empty: any master
    bool m_bExcludeMasters = false;
    std::unique_ptr<CBorrMaster> m_pMasters; // only while exclude masters is on
};
