// The two temporary tables of the delivery lists, private to one list
// component and erased with it (their files lie in this process's own
// temporary folder, so two desks printing at once never share one):
//   CModeRouteView "LFV_701.D": every dispatch mode, route and borrower the
//     lists cover, once each in key order: the borrowers with bookings on
//     the list and those with failed picks only.
//   CBarcodeOrderView "LAB_701.D": one stop's items in barcode order, with
//     the booking's loan category and comment read from its REMARKS and
//     the title through "ResBRLK->".
// And CDispatchBkFails, the failed picks (booking failures of TYPE "P") of
// one mode, route and borrower.
#pragma once

#include "QORDB32/Text.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/TempView.h"

#include <memory>

class CModeRouteView : public CTempView
{
public:
    CModeRouteView();
    // Creates the table with its index; false when it cannot be made.
    bool Create();
    // MODE and ROUTE padded to their one character, then BORRCODE: the key
    // of every seek in this table.
    static CText MakeKey(const char* pszMode, const char* pszRoute = nullptr, const char* pszBorrCode = nullptr);
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    // Appends the mode, route and borrower unless the table has them.
    void AddIfMissing(const CText& strMode, const CText& strRoute, const CText& strBorrCode);
};

class CBarcodeOrderView : public CTempView
{
public:
    CBarcodeOrderView();
    ~CBarcodeOrderView() override;
    bool Create();
    // After the table was emptied: its rows' titles are read again.
    void ForgetTitles() { m_aTitleHook[0] = m_aTitleHook[1] = -1; }

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    bool GetBool(const char* pszName) override;
    CDate GetDate(const char* pszName) override;

private:
    // The title of the row's BRLK, null when it cannot be read.
    CResBRLK* Title();

    std::unique_ptr<CResBRLK> m_pTitles;
    long m_aTitleHook[2] = {-1, -1};
};

// The REMARKS rules of the lists: a REMARKS that begins with "*" holds a
// resource loan category code as its second character and a comment from
// its fourth on.
CText LoanCategoryOfRemarks(const CText& strRemarks);
CText CommentOfRemarks(const CText& strRemarks);

class CDispatchBkFails : public CBkFailsMaster
{
public:
    CDispatchBkFails();
    ~CDispatchBkFails() override;
    void SetRestriction(const char* pszMode, const char* pszRoute, const char* pszBorrCode);
    bool SetFilterOn(bool bOn);
    int PassFilter() override;

private:
    CText m_strMode;
    CText m_strRoute;
    CText m_strBorrCode;
    bool m_bFilterOn = false;
    std::unique_ptr<CBorrBarcode> m_pBorrowers;
};
