// CKelPeriodical500: one periodical (a subscription title with its ordering,
// issue-prediction and supplier data) between the load source of the
// periodical import and its saver. The fields are in the order of the
// record. The numbers start at 0 and Exists at 0, so a field that the load
// table has no column for holds a defined value; the savers write a number
// only when it is above 0. A copy takes Exists from its source too.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// A plain value record: each setter stores the new value and returns the one it replaced, so a
// caller can put the old one back. No setter checks its argument or changes a second field, and
// the class owns no other objects.
class CKelPeriodical500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelPeriodical500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelPeriodical500(const CKelPeriodical500* pSource = nullptr);

    int GetExists() const { return m_nExists; }
    // Stores the int as given, without reducing it to 0 or 1. On a new record SetExists(1) returns
    // 0, and SetExists(0) after it returns 1.
    int SetExists(int n) { return std::exchange(m_nExists, n); }
    // The getters return by value, so a change to the record has to go through a setter.
    CText GetBRLK() const { return m_strBRLK; }
    // The CText is built from psz before std::exchange touches the field, so if building it
    // throws, the old key stays. The other setters that take a const char* work the same way.
    CText SetBRLK(const char* psz) { return std::exchange(m_strBRLK, CText(psz)); }
    CText GetPerCode() const { return m_strPerCode; }
    CText SetPerCode(const char* psz) { return std::exchange(m_strPerCode, CText(psz)); }
    CText GetTitle() const { return m_strTitle; }
    CText SetTitle(const char* psz) { return std::exchange(m_strTitle, CText(psz)); }
    CText GetPrevTitle() const { return m_strPrevTitle; }
    // SetTitle does not move the old title here; it only returns it, and a caller that wants it
    // kept has to pass it on.
    CText SetPrevTitle(const char* psz) { return std::exchange(m_strPrevTitle, CText(psz)); }
    CDate GetChanged() const { return m_dateChanged; }
    CDate SetChanged(const CDate& date) { return std::exchange(m_dateChanged, date); }
    CText GetSupCode() const { return m_strSupCode; }
    CText SetSupCode(const char* psz) { return std::exchange(m_strSupCode, CText(psz)); }
    CText GetPSupCode() const { return m_strPSupCode; }
    CText SetPSupCode(const char* psz) { return std::exchange(m_strPSupCode, CText(psz)); }
    double GetSubsCost() const { return m_dSubsCost; }
    // Stored without rounding or a range check, so a zero or negative cost is kept as given.
    double SetSubsCost(double d) { return std::exchange(m_dSubsCost, d); }
    CDate GetRenewal() const { return m_dateRenewal; }
    CDate SetRenewal(const CDate& date) { return std::exchange(m_dateRenewal, date); }
    CText GetFrequency() const { return m_strFrequency; }
    CText SetFrequency(const char* psz) { return std::exchange(m_strFrequency, CText(psz)); }
    CDate GetFirstIssue() const { return m_dateFirstIssue; }
    CDate SetFirstIssue(const CDate& date) { return std::exchange(m_dateFirstIssue, date); }
    CDate GetNextIssue() const { return m_dateNextIssue; }
    // Independent of FirstIssue: nothing here keeps the two dates in order or works this one out
    // from Frequency or Formula.
    CDate SetNextIssue(const CDate& date) { return std::exchange(m_dateNextIssue, date); }
    int GetLeadTime() const { return m_nLeadTime; }
    int SetLeadTime(int n) { return std::exchange(m_nLeadTime, n); }
    int GetSubNo() const { return m_nSubNo; }
    int SetSubNo(int n) { return std::exchange(m_nSubNo, n); }
    int GetSubCopies() const { return m_nSubCopies; }
    // Replaces the count and does not add to it: from 0, SetSubCopies(3) returns 0, and
    // SetSubCopies(5) then returns 3 and leaves 5.
    int SetSubCopies(int n) { return std::exchange(m_nSubCopies, n); }
    CText GetComment() const { return m_strComment; }
    CText SetComment(const char* psz) { return std::exchange(m_strComment, CText(psz)); }
    CText GetNewIssue() const { return m_strNewIssue; }
    CText SetNewIssue(const char* psz) { return std::exchange(m_strNewIssue, CText(psz)); }
    CText GetISSN() const { return m_strISSN; }
    CText SetISSN(const char* psz) { return std::exchange(m_strISSN, CText(psz)); }
    CText GetFormula() const { return m_strFormula; }
    CText SetFormula(const char* psz) { return std::exchange(m_strFormula, CText(psz)); }
    CText GetTimeUnit() const { return m_strTimeUnit; }
    CText SetTimeUnit(const char* psz) { return std::exchange(m_strTimeUnit, CText(psz)); }
    int GetUnits() const { return m_nUnits; }
    // Changes the number alone; TimeUnit stays as it was, so a caller that changes the unit has to
    // set both.
    int SetUnits(int n) { return std::exchange(m_nUnits, n); }
    CDate GetIncVolume() const { return m_dateIncVolume; }
    CDate SetIncVolume(const CDate& date) { return std::exchange(m_dateIncVolume, date); }
    CText GetOrder() const { return m_strOrder; }
    CText SetOrder(const char* psz) { return std::exchange(m_strOrder, CText(psz)); }
    CText GetTrack() const { return m_strTrack; }
    CText SetTrack(const char* psz) { return std::exchange(m_strTrack, CText(psz)); }
    CText GetItemCode() const { return m_strItemCode; }
    CText SetItemCode(const char* psz) { return std::exchange(m_strItemCode, CText(psz)); }
    CText GetPubCode() const { return m_strPubCode; }
    CText SetPubCode(const char* psz) { return std::exchange(m_strPubCode, CText(psz)); }
    CText GetOrderBy() const { return m_strOrderBy; }
    CText SetOrderBy(const char* psz) { return std::exchange(m_strOrderBy, CText(psz)); }
    int GetNextVol() const { return m_nNextVol; }
    // NextVol, NextFolio and NxtIssNum are separate counters that the record does not advance by
    // itself. From 7, SetNextVol(GetNextVol() + 1) stores 8 and returns 7.
    int SetNextVol(int n) { return std::exchange(m_nNextVol, n); }
    int GetNextFolio() const { return m_nNextFolio; }
    int SetNextFolio(int n) { return std::exchange(m_nNextFolio, n); }
    CDate GetFOVolChg() const { return m_dateFOVolChg; }
    CDate SetFOVolChg(const CDate& date) { return std::exchange(m_dateFOVolChg, date); }
    int GetNxtIssNum() const { return m_nNxtIssNum; }
    int SetNxtIssNum(int n) { return std::exchange(m_nNxtIssNum, n); }
    CText GetUnit1() const { return m_strUnit1; }
    // Unlike the const char* setters, the five Unit setters and SetIssues take a CText by value
    // and move it into the field, so a caller can hand over a text with std::move.
    CText SetUnit1(CText str) { return std::exchange(m_strUnit1, std::move(str)); }
    CText GetUnit2() const { return m_strUnit2; }
    CText SetUnit2(CText str) { return std::exchange(m_strUnit2, std::move(str)); }
    CText GetUnit3() const { return m_strUnit3; }
    CText SetUnit3(CText str) { return std::exchange(m_strUnit3, std::move(str)); }
    CText GetUnit4() const { return m_strUnit4; }
    CText SetUnit4(CText str) { return std::exchange(m_strUnit4, std::move(str)); }
    CText GetUnit5() const { return m_strUnit5; }
    CText SetUnit5(CText str) { return std::exchange(m_strUnit5, std::move(str)); }
    double GetCostIssue() const { return m_dCostIssue; }
    // Not derived from SubsCost; changing one cost leaves the other alone.
    double SetCostIssue(double d) { return std::exchange(m_dCostIssue, d); }
    CText GetIssues() const { return m_strIssues; }
    CText SetIssues(CText str) { return std::exchange(m_strIssues, std::move(str)); }

    // Also serves a derived class that declares no pair of its own. nSize is then the size of the
    // derived object, which is why it is passed on and not replaced by a sizeof.
    static void* operator new(std::size_t nSize);
    // The entity destructor is virtual, so a delete through a CKelEntity pointer ends here as
    // well. It also runs when a constructor throws inside new.
    static void operator delete(void* p) noexcept;

private:
    // The initialisers of the numbers are needed because the constructor returns on null before it
    // assigns any field; without them the values would be indeterminate.
    int m_nExists = 0;
    CText m_strBRLK;
    CText m_strPerCode;
    CText m_strTitle;
    CText m_strPrevTitle;
    // The dates have no initialiser, so a new record holds what the default constructor of CDate
    // gives, unlike the DateAdded of a title, which starts at the system date.
    CDate m_dateChanged;
    CText m_strSupCode;
    CText m_strPSupCode;
    double m_dSubsCost = 0.0;
    CDate m_dateRenewal;
    CText m_strFrequency;
    CDate m_dateFirstIssue;
    CDate m_dateNextIssue;
    int m_nLeadTime = 0;
    int m_nSubNo = 0;
    int m_nSubCopies = 0;
    CText m_strComment;
    CText m_strNewIssue;
    CText m_strISSN;
    CText m_strFormula;
    CText m_strTimeUnit;
    int m_nUnits = 0;
    CDate m_dateIncVolume;
    CText m_strOrder;
    CText m_strTrack;
    CText m_strItemCode;
    CText m_strPubCode;
    CText m_strOrderBy;
    int m_nNextVol = 0;
    int m_nNextFolio = 0;
    CDate m_dateFOVolChg;
    int m_nNxtIssNum = 0;
    CText m_strUnit1;
    CText m_strUnit2;
    CText m_strUnit3;
    CText m_strUnit4;
    CText m_strUnit5;
    double m_dCostIssue = 0.0;
    CText m_strIssues;
};
