// Shared pieces of the periodical import's tests: load tables made from
// rows, the periodical and supplier tables read back, a progress object
// with a hook, and the module's components reachable by number.
#pragma once

#include "PeriodicalImport.h"

#include "KELCPNT/MenuComponents.h"
#include "PeriodicalLoadTable.h"
#include "QORDB32/DBField.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Progress.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSupplr.h"
#include "testing/Library.h"
#include "testing/RecordingProgress.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using CRow = CFieldValues;

// Writes a load table of the given fields (all fifty when empty) and rows
// into a directory as the code writes it.
inline void MakeLoadTable(const char* pszDirectory, const char* pszName, const std::vector<CRow>& aRows,
                          std::vector<CDBField> aFields = {})
{
    if (aFields.empty())
        aFields = CPeriodicalLoadTable::Fields();
    CDBViewOuter table;
    table.SetName(pszName);
    table.SetPath(pszDirectory, 1);
    ASSERT_TRUE(table.CreateTable(aFields));
    ASSERT_TRUE(table.Use(1, 0));
    for (const CRow& row : aRows)
        CLibraryBuilder::AddRecord(table, row, {});
    table.Close();
}

inline CText MarcDirectory() { return CMarcLoadHeader::GetMarcLoadDirectory(); }

// A waiting table of the foreign-system import.
inline void MakeWaitingTable(const std::vector<CRow>& aRows, const char* pszName = "ML000001.PLD")
{
    MakeLoadTable(MarcDirectory(), pszName, aRows);
}

// Row i of a load table: item code 1-i, title "Title i", supplier i % 8.
inline CRow NumberedRow(int i, int nSuppliers = 8)
{
    return {{"ITEMCODE", CText().Format("1-%d", i)},
            {"TITLE", CText().Format("Title %d", i)},
            {"SUBNO", "12"},
            {"SUPNAME", CText().Format("Supplier %d", i % nSuppliers)}};
}

inline std::vector<CRow> NumberedRows(int nCount, int nSuppliers = 8)
{
    std::vector<CRow> a;
    for (int i = 1; i <= nCount; ++i)
        a.push_back(NumberedRow(i, nSuppliers));
    return a;
}

// Every periodical record: field values by field, one map per record.
inline std::vector<std::map<std::string, std::string>> Records(CDBViewOuter& view,
                                                               std::initializer_list<const char*> aFields)
{
    view.MustUse(0, 1);
    std::vector<std::map<std::string, std::string>> a;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
    {
        std::map<std::string, std::string> record;
        for (const char* pszField : aFields)
            record[pszField] = view.GetString(pszField, 1).str();
        a.push_back(record);
    }
    return a;
}

inline std::vector<std::map<std::string, std::string>> Periodicals(std::initializer_list<const char*> aFields)
{
    CLPeriod table;
    return Records(table, aFields);
}

inline std::vector<std::map<std::string, std::string>> Suppliers(std::initializer_list<const char*> aFields)
{
    CLSupplr table;
    return Records(table, aFields);
}

class CImportTest : public CLibraryTest
{
protected:
    void SetUp() override { CMenuComponents::RegisterModule("Kel530", GetMenuComponent); }
    void TearDown() override
    {
        for (const char* psz : {"528", "529", "531", "534"})
            CMenuComponents::RegisterFactory(psz, {});
    }

    // Runs a process (530 or 536) to its end on this thread.
    static int RunProcess(CPeriodicalImport& process, IProgress* pProgress = nullptr)
    {
        if (auto* p = static_cast<IShutdown*>(process.ConvertTo("IShutdown")))
            p->SetProgress(pProgress);
        if (auto* p = static_cast<ISTAProcess*>(process.ConvertTo("ISTAProcess")))
            p->SetProgress(pProgress);
        EXPECT_TRUE(process.Do(true));
        return process.m_bSucceeded;
    }
    static int RunShutdown(IProgress* pProgress = nullptr)
    {
        C536Component process;
        return RunProcess(process, pProgress);
    }
};
