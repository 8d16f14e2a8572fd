// Stand-in of the outside booking check, component "954": whether a title
// (its BRLK) still has a copy that may be booked in advance, that is a copy
// whose resource loan category (CLType, through the copy's "LType" link)
// has ADVBOOK set. The caller hands in its own copies view (CCopyBRLK,
// open); after a run that finds one, the view stands on that copy, so the
// caller reads its loan category's fee rate code there. Run with Do(true)
// on the caller's thread; it writes nothing.
//
// Success word 1 after a walk, whether or not a copy was found (slot 5
// says which); 0 with a reason when no title or no open copies view was
// given.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

class CDBViewOuter;

// Operations in slot order; callers reach them by position.
class IResourceBookable
{
public:
    virtual void SetRequest(int nRequest) = 0;            // 0: 2 asks for a copy to book in advance
    virtual void SetBRLK(const char* pszBrlk) = 0;        // 1: the title
    virtual CText GetBRLK() const = 0;                    // 2
    virtual void SetCopyView(CDBViewOuter* pCopies) = 0;  // 3: copies by title, the caller's; left on the copy found
    virtual int GetRequest() const = 0;                   // 4
    virtual bool IsBookable() const = 0;                  // 5: after a run, a copy was found

protected:
    ~IResourceBookable() = default;
};

class CResourceBookableStandIn : public CQorComponent, public IResourceBookable
{
public:
    CResourceBookableStandIn();
    // Registers "954" (done once at load).
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetRequest(int nRequest) override { m_nRequest = nRequest; }
    void SetBRLK(const char* pszBrlk) override { m_strBrlk = CText(pszBrlk).AllTrim(); }
    CText GetBRLK() const override { return m_strBrlk; }
    void SetCopyView(CDBViewOuter* pCopies) override { m_pCopies = pCopies; }
    int GetRequest() const override { return m_nRequest; }
    bool IsBookable() const override { return m_bBookable; }

private:
    int m_nRequest = 0;
    CText m_strBrlk;
    CDBViewOuter* m_pCopies = nullptr; // the caller's, not owned
    bool m_bBookable = false;          // result of the last run
};
