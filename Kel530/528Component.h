// C528Component: saves one periodical into the periodical table. It finds
// the record by item code, then by title, and updates it, or adds a new
// periodical; empty values never clear a field. A record another desk
// holds (locked, or its change log will not open) is left alone and said
// so (WasHeld), for the saver to count. A record whose values the
// periodical table refuses (a logical field given "-") fails the save and
// is said so (WasRefused), for the saver to pass it over.
#pragma once

#include "PeriodicalInterfaces.h"

#include "KELCPNT/QorComponent.h"

#include <memory>

class CKelPeriodical500;
class CLPeriod;
class CPeriodItemCode;
class CPeriodTitle;

class C528Component : public CQorComponent, public IPeriodicalDB
{
public:
    explicit C528Component(int nFlags = 1);
    ~C528Component() override;

    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    void Run() override;

    // IPeriodicalDB
    Operation GetOperation() const override { return m_eOperation; }
    Operation SetOperation(Operation e) override;
    CKelPeriodical500* GetPeriodical() const override { return m_pPeriodical; }
    CKelPeriodical500* SetPeriodical(CKelPeriodical500* p) override;
    bool WasHeld() const override { return m_bHeld; }
    bool WasRefused() const override { return m_bRefused; }

protected:
    virtual void DoExists(CKelPeriodical500* pPeriodical);
    virtual void DoSave(CKelPeriodical500* pPeriodical, bool bAll);
    virtual void DoLoad(CKelPeriodical500* pPeriodical);
    virtual bool DoAdd(CKelPeriodical500* pPeriodical);
    virtual void DeleteViews();

private:
    void OpenViews();
    // Writes the fields of the periodical into the current record of the
    // table, under lock and change log. bTitle: TITLE too.
    void WriteLocked(CKelPeriodical500& periodical, bool bTitle);
    void WriteFields(CKelPeriodical500& periodical, bool bTitle);

    Operation m_eOperation = Exists;
    CKelPeriodical500* m_pPeriodical = nullptr;
    bool m_bHeld = false;
    bool m_bRefused = false;
    std::unique_ptr<CLPeriod> m_pTable;
    std::unique_ptr<CPeriodItemCode> m_pItemCodes;
    std::unique_ptr<CPeriodTitle> m_pTitles;
};
