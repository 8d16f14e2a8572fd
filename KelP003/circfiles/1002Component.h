// C1002Component: the worker of the global change "Textbook". For one title
// it examines every copy and counts those lent under the book hire scheme
// (a book hire copy that is not an advance-booking copy) to a book hire
// member with a due date inside a window; unless it only counts, it gives
// those loans a new due date. The textbook dialog creates it by number, sets
// it through IGlobalChangeTextbook, IProgressSupport and IAbortable, runs it
// with Invoke(HWND) and reads the counts on the completion message; Run
// executes on a framework thread. One component serves one run.
#pragma once

#include "circfiles/GlobalChangeWorker.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <memory>

class CBorrBarcode;
class CCopyBRLK;
class CLoanBarcode;
class IProgress;

// Operations in slot order.
class IGlobalChangeTextbook
{
public:
    virtual void SetDuedate(const CDate& date) = 0;
    virtual void SetDuedate1(const CDate& date) = 0;
    // Empty: the window is the earliest date alone.
    virtual void SetDuedate2(const CDate& date) = 0;
    virtual void SetBRLK(const CText& strBRLK) = 0;
    virtual void SetCheckOnly(bool bCheckOnly) = 0;
    virtual int GetCopies() = 0;
    virtual int GetCompliant() = 0;
    virtual int GetNoncompliant() = 0;

protected:
    ~IGlobalChangeTextbook() = default;
};

class C1002Component : public CGlobalChangeWorker, public IGlobalChangeTextbook
{
public:
    C1002Component();
    ~C1002Component() override;

    // "IGlobalChangeTextbook", then the base's.
    void* ConvertTo(const char* pszName) override;

    // IGlobalChangeTextbook
    void SetDuedate(const CDate& date) override { m_dateDue = date; }
    void SetDuedate1(const CDate& date) override { m_dateDue1 = date; }
    void SetDuedate2(const CDate& date) override { m_dateDue2 = date; }
    void SetBRLK(const CText& strBRLK) override { m_strBRLK = strBRLK; }
    void SetCheckOnly(bool bCheckOnly) override { m_bCheckOnly = bCheckOnly; }
    int GetCopies() override { return m_nCopies; }
    int GetCompliant() override { return m_nCompliant; }
    int GetNoncompliant() override { return m_nCopies - m_nCompliant; }

protected:
    virtual CCopyBRLK* GetCopyBRLK() const { return m_pCopies.get(); }
    virtual CLoanBarcode* GetLoanBarcode() const { return m_pLoans.get(); }
    virtual CBorrBarcode* GetBorrBarcode() const { return m_pBorrowers.get(); }
    virtual CDate GetDuedate() const { return m_dateDue; }
    virtual CDate GetDuedate1() const { return m_dateDue1; }
    virtual CDate GetDuedate2() const { return m_dateDue2; }
    virtual CText GetBRLK() const { return m_strBRLK; }
    virtual bool GetCheckOnly() const { return m_bCheckOnly; }

private:
    void Change() override;

    std::unique_ptr<CCopyBRLK> m_pCopies;
    std::unique_ptr<CLoanBarcode> m_pLoans;
    std::unique_ptr<CBorrBarcode> m_pBorrowers;
    CDate m_dateDue;
    CDate m_dateDue1;
    CDate m_dateDue2;
    CText m_strBRLK;
    bool m_bCheckOnly = false;
    int m_nCopies = 0;
    int m_nCompliant = 0;
};
