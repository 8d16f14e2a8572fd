// C532Component: the load source of the periodical import. On the calling
// thread it reads the load table record by record and puts one periodical
// and one supplier per record into the two queues, finding or adding each
// named supplier's code on the way; it reads the abort flag before each
// record and releases both queues' writers however it ends.
#pragma once

#include "PeriodicalInterfaces.h"

#include "KELCPNT/QorComponent.h"

#include <map>
#include <string>

class CDBViewOuter;
class CKelPeriodical500;
class CKelSupplier500;
class CSuppCode;
class CSuppName;

class C532Component : public CQorComponent, public IPeriodicalLoadSource
{
public:
    explicit C532Component(int nFlags = 1);
    ~C532Component() override;

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    // IPeriodicalLoadSource
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    void SetLoadType(int nLoadType) override { m_nLoadType = nLoadType; }
    CText GetTakenTable() const override { return m_strTaken; }
    // IWritePeriodicalBuffer
    void SetWritePerBuffer(CPeriodicalBuffer* pBuffer) override { m_pPeriodicals = pBuffer; }
    void SetWriteSupBuffer(CSupplierBuffer* pBuffer) override { m_pSuppliers = pBuffer; }

    // Fills a periodical and its supplier from the current record of a
    // load table, with the field presence given. Adds a supplier record
    // through codes for a name that names does not find.
    static void FillFromRecord(CDBViewOuter& table, const std::map<std::string, bool>& present,
                               CSuppCode& codes, CSuppName& names, CKelPeriodical500& periodical,
                               CKelSupplier500& supplier);
    // The presence of every field the load source reads.
    static std::map<std::string, bool> FieldPresence(CDBViewOuter& table);

protected:
    virtual void DoLoadFile();

private:
    // The table to load, named and placed; false when there is none.
    bool ChooseTable(CDBViewOuter& table);
    [[noreturn]] void FailCancelled();

    CPeriodicalBuffer* m_pPeriodicals = nullptr;
    CSupplierBuffer* m_pSuppliers = nullptr;
    IProgress* m_pProgress = nullptr;
    int m_nLoadType = 0;
    CText m_strTaken;
};
