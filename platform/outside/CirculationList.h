// Stand-ins for the two outside components of periodical circulation lists
// reached by number: "820" (INextOnCircList) finds who reads an issue next,
// "821" (ILoanIssue) lends it to that reader. Both work on the circulation
// list table (CLPercirc: a periodical's lists, each a run of borrowers in
// SEQUENCE order). The interfaces' operations keep their positions, counted
// from 0 in the order declared: callers rely on them.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

class INextOnCircList : public virtual IInterface
{
public:
    virtual CText GetPerCode() = 0;                        // 0
    virtual CText SetPerCode(const char* pszPerCode) = 0;  // 1 returns the old one
    virtual CText GetItemBarcode() = 0;                    // 2
    virtual CText SetItemBarcode(const char* pszItem) = 0; // 3 returns the old one
    virtual long GetList() = 0;                            // 4
    virtual void SetList(long nList) = 0;                  // 5
    virtual CText GetBorrowerBarcode() = 0;                // 6 the answer of Do

protected:
    ~INextOnCircList() = default;
};

class ILoanIssue : public virtual IInterface
{
public:
    virtual CText GetBorrowerBarcode() = 0;                        // 0
    virtual CText SetBorrowerBarcode(const char* pszBorrower) = 0; // 1 returns the old one
    virtual CText GetItemBarcode() = 0;                            // 2
    virtual CText SetItemBarcode(const char* pszItem) = 0;         // 3 returns the old one
    virtual CText GetPerCode() = 0;                                // 4
    virtual CText SetPerCode(const char* pszPerCode) = 0;          // 5 returns the old one
    virtual long GetList() = 0;                                    // 6
    virtual void SetList(long nList) = 0;                          // 7

protected:
    ~ILoanIssue() = default;
};

// "820": Do answers the borrower who follows, by SEQUENCE on the list, the
// one who last had the copy on that list: its current loan with that
// periodical and list, else its latest loan-history record with them. A
// copy not yet lent on the list goes to the first borrower; after the last,
// or when the last reader has left the list, the answer is empty. An unknown
// periodical or a list without borrowers: success word 0 with a reason.
class CNextOnCircListStandIn : public CQorComponent, public INextOnCircList
{
public:
    CNextOnCircListStandIn();
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    CText GetPerCode() override { return m_sPerCode; }
    CText SetPerCode(const char* psz) override { return Exchange(m_sPerCode, psz); }
    CText GetItemBarcode() override { return m_sItem; }
    CText SetItemBarcode(const char* psz) override { return Exchange(m_sItem, psz); }
    long GetList() override { return m_nList; }
    void SetList(long n) override { m_nList = n; }
    CText GetBorrowerBarcode() override { return m_sBorrower; }

private:
    static CText Exchange(CText& strField, const char* psz);

    CText m_sPerCode, m_sItem, m_sBorrower;
    long m_nList = 0;
};

// "821": Do lends the copy to the borrower as the list's next reader,
// without the desk's rule chain: lent today, due by the due-date rule of
// the borrower's category and the copy's loan category, with PERCODE and
// PERLIST set so that the return finds the list again; at a satellite it
// also appends the satellite's "LOAN" record, in the same change. An
// unknown copy, an empty or unknown borrower, a copy already on loan, a
// pair without a due-date rule or a rule whose date has passed: success word
// 0, a reason, and nothing written.
class CLoanIssueStandIn : public CQorComponent, public ILoanIssue
{
public:
    CLoanIssueStandIn();
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    CText GetBorrowerBarcode() override { return m_sBorrower; }
    CText SetBorrowerBarcode(const char* psz) override { return Exchange(m_sBorrower, psz); }
    CText GetItemBarcode() override { return m_sItem; }
    CText SetItemBarcode(const char* psz) override { return Exchange(m_sItem, psz); }
    CText GetPerCode() override { return m_sPerCode; }
    CText SetPerCode(const char* psz) override { return Exchange(m_sPerCode, psz); }
    long GetList() override { return m_nList; }
    void SetList(long n) override { m_nList = n; }

private:
    static CText Exchange(CText& strField, const char* psz);
    // The reason of a refusal; the run fails with it.
    void Refuse(const CText& strReason);

    CText m_sBorrower, m_sItem, m_sPerCode;
    long m_nList = 0;
};
