// Stand-in of the outside booking editor, component "1024": the bookings
// dialog hands it one booking (its resource, number, borrower and member,
// the IAdvanceBooking of component 234 and the numbers of its despatch and
// return modes) and starts it with Invoke(). The real editor lets staff
// change the booking; this stand-in records what it was given (LastGiven,
// for tests) and shows the booking read only, in a dialog of its own
// through the user service. It writes nothing.
//
// Ownership: as the framework's rule says, the caller owns the component
// until Invoke returns true; from then on the component is its own and
// deletes itself at the end of its run (Post).
#pragma once

#include "KELCPNT/DlgComponent.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <vector>

class IAdvanceBooking;

// Operations in slot order; callers reach them by position.
class IInquiryAdvanceBooking
{
public:
    virtual CText GetBRLK() const = 0;                               // 0
    virtual void SetBRLK(const char* pszBrlk) = 0;                   // 1 as stored
    virtual CText GetBookingNumber() const = 0;                      // 2
    virtual void SetBookingNumber(const char* pszBookNum) = 0;       // 3 as stored
    virtual CText GetBorrower() const = 0;                           // 4
    virtual void SetBorrower(const char* pszBorrCode) = 0;           // 5 the account booked, as stored
    virtual CText GetMember() const = 0;                             // 6
    virtual void SetMember(const char* pszMember) = 0;               // 7 who borrows, as stored
    virtual IAdvanceBooking* GetAdvanceBooking() const = 0;          // 8
    virtual void SetAdvanceBooking(IAdvanceBooking* pBooking) = 0;   // 9 component 234's, not owned
    virtual int GetDespatchMode() const = 0;                         // 10
    virtual void SetDespatchMode(int nMode) = 0;                     // 11 0 to 3
    virtual int GetReturnMode() const = 0;                           // 12
    virtual void SetReturnMode(int nMode) = 0;                       // 13 0 to 3

protected:
    ~IInquiryAdvanceBooking() = default;
};

// The booking shown read only.
class CBookingViewDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 6024;
    static constexpr int IDC_BOOKNUM = 1001;
    static constexpr int IDC_TITLE = 1002;
    static constexpr int IDC_BORROWER = 1003;
    static constexpr int IDC_PERIOD = 1004;
    static constexpr int IDC_MODES = 1005;
    static constexpr int IDC_REMARKS = 1006;

    CBookingViewDlg(const CText& strBookNum, int nDespatchMode, int nReturnMode);

protected:
    int InitDialog() override;

private:
    CText m_strBookNum;
    int m_nDespatchMode;
    int m_nReturnMode;
};

class CInquiryAdvanceBookingStandIn : public CDlgComponent, public IInquiryAdvanceBooking
{
public:
    // What a run was given: the setter slots in the order they were called
    // and their values.
    struct SGiven
    {
        std::vector<int> aSlots;
        CText strBrlk, strBookNum, strBorrower, strMember;
        IAdvanceBooking* pBooking = nullptr;
        int nDespatchMode = -1;
        int nReturnMode = -1;
        unsigned nRights = 0; // the rights granted to its dialog
    };

    CInquiryAdvanceBookingStandIn();
    // Registers "1024" (done once at load).
    static void Register();
    // What the last component of this kind that ran was given; empty
    // before any ran. Any thread.
    static SGiven LastGiven();
    static void ForgetLastGiven();

    void* ConvertTo(const char* pszName) override;
    // Starts the run on a framework thread; from a true answer on the
    // component is its own and deletes itself when the run ends.
    bool Invoke() override;
    using CDlgComponent::Invoke;
    void Run() override;
    void Post() override;

    CText GetBRLK() const override { return m_given.strBrlk; }
    void SetBRLK(const char* psz) override { Given(1); m_given.strBrlk = psz ? psz : ""; }
    CText GetBookingNumber() const override { return m_given.strBookNum; }
    void SetBookingNumber(const char* psz) override { Given(3); m_given.strBookNum = psz ? psz : ""; }
    CText GetBorrower() const override { return m_given.strBorrower; }
    void SetBorrower(const char* psz) override { Given(5); m_given.strBorrower = psz ? psz : ""; }
    CText GetMember() const override { return m_given.strMember; }
    void SetMember(const char* psz) override { Given(7); m_given.strMember = psz ? psz : ""; }
    IAdvanceBooking* GetAdvanceBooking() const override { return m_given.pBooking; }
    void SetAdvanceBooking(IAdvanceBooking* p) override { Given(9); m_given.pBooking = p; }
    int GetDespatchMode() const override { return m_given.nDespatchMode; }
    void SetDespatchMode(int n) override { Given(11); m_given.nDespatchMode = n; }
    int GetReturnMode() const override { return m_given.nReturnMode; }
    void SetReturnMode(int n) override { Given(13); m_given.nReturnMode = n; }

protected:
    CQorDlg* NewDialog() override;

private:
    void Given(int nSlot) { m_given.aSlots.push_back(nSlot); }

    SGiven m_given;
    // Started by Invoke(): the object deletes itself in Post. Set before
    // the run starts, so the framework thread sees it.
    bool m_bOwnsItself = false;
};
