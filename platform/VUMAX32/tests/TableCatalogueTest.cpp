// Every declared table can be made, opened in each of its orders, written,
// and read through each of its links: a declaration whose index or link
// names a field it does not have fails here, not at a desk.
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "VUMAX32/TableCatalogue.h"
#include "testing/Library.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <set>
#include <string>
#include <strings.h>

namespace {

// Walks the catalogue array that GetLibraryTables returns and makes views through its entries'
// factory functions, so a newly declared table is covered without a new test. One test exercises
// indexes and links against the declarations, one opens the tables while another connection holds
// the write lock, and one looks entries up by file name. The fixture adds nothing to CLibraryTest,
// which supplies the library.
class CTableCatalogueTest : public CLibraryTest
{
};

TEST_F(CTableCatalogueTest, EveryTableOpensIndexesAndFollowsItsLinks)
{
    int nCount = 0;
    const STableEntry* pTables = GetLibraryTables(nCount);
    // Keeps the loop below from passing on an empty or badly cut catalogue.
    ASSERT_GT(nCount, 100);
    std::set<std::string> names;
    for (int i = 0; i < nCount; ++i)
    {
        const STableEntry& entry = pTables[i];
        SCOPED_TRACE(entry.pszFile);
        std::string strUpper = entry.pszFile;
        // The names are folded to upper case so that two differing only in case collide in the
        // set. The cast matters because toupper is undefined for a negative char.
        for (char& c : strUpper)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(names.insert(strUpper).second) << "two tables share a data file";

        std::unique_ptr<CDBViewOuter> pTable(entry.pfnNew());
        ASSERT_TRUE(pTable->MustUse(1, 1));
        const STableDef& def = entry.pfnDefinition();
        ASSERT_TRUE(pTable->AppendBlank());
        // A logical first field gets "T", other types empty text; the declaration must have at
        // least one field.
        pTable->Replace(def.aFields.front().pszName, def.aFields.front().cType == 'L' ? "T" : "");
        pTable->ReplaceRecord();
        for (int nOrder = 1; nOrder <= static_cast<int>(def.aIndexes.size()); ++nOrder)
        {
            pTable->SetOrderTo(nOrder);
            // Orders count from 1 but aIndexes from 0. The record appended above gives GoTop
            // something to find.
            EXPECT_TRUE(pTable->GoTop()) << "index " << def.aIndexes[nOrder - 1].pszExpression;
        }
        for (const SLinkDef& link : def.aLinks)
        {
            SCOPED_TRACE(link.pszName);
            std::unique_ptr<CDBViewOuter> pTarget(link.pfnNewTarget());
            const STableDef* pTargetDef = pTarget->GetTableDef();
            ASSERT_NE(pTargetDef, nullptr);
            // The target view serves only to name a field. No matching target record is needed:
            // the value is dropped and only an exception fails.
            EXPECT_NO_THROW((void)pTable->GetString((std::string(link.pszName) + "->" + pTargetDef->aFields.front().pszName).c_str()));
        }
    }
}

TEST_F(CTableCatalogueTest, NewLibraryHasEveryTableSoADeskOpensWhileAnotherWorkstationWrites)
{
    // The first table opened makes the library, every table with it.
    {
        std::unique_ptr<CDBViewOuter> pFirst(NewLibraryTable("LBorrow"));
        ASSERT_TRUE(pFirst->MustUse(0, 1));
    }
    // Another workstation is in the middle of a long write.
    sqlite3* pOther = nullptr;
    ASSERT_EQ(sqlite3_open((Library().GetDataDirectory() + "/library.db").c_str(), &pOther), SQLITE_OK);
    // IMMEDIATE takes SQLite's write lock at once, so a table that still had to be made would be
    // held up here.
    ASSERT_EQ(sqlite3_exec(pOther, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    CDBTransaction::SetBusyTimeout(100);
    int nCount = 0;
    const STableEntry* pTables = GetLibraryTables(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        SCOPED_TRACE(pTables[i].pszFile);
        std::unique_ptr<CDBViewOuter> pTable(pTables[i].pfnNew());
        EXPECT_NO_THROW(pTable->MustUse(1, 1)) << "a desk would wait for the other workstation to make this table";
    }
    // The timeout is set by a static call, so the short one is replaced before other tests run.
    CDBTransaction::SetBusyTimeout(2000);
    sqlite3_exec(pOther, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(pOther);
}

TEST_F(CTableCatalogueTest, FindsTablesByFileNameWithoutRegardToCase)
{
    struct SCase
    {
        const char* pszName;
        const char* pszFound;  // null: not a library table
    };
    // The path and extension are ignored, and the entry returned keeps the catalogue's own
    // spelling. A name must match whole: "LLoa" finds nothing, and "LLoanhis" is not taken for
    // "LLoan".
    const SCase aCases[] = {
        {"LLoan", "LLoan"},
        {".\\LZEMAR\\LDueDate.d", "LDuedate"},
        {"lbaritem.D", "LBARITEM"},
        {"LLoanhis", "LLoanhis"},
        {"LLoa", nullptr},
        {"", nullptr},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const STableEntry* pEntry = FindLibraryTable(c.pszName);
        if (!c.pszFound)
        {
            EXPECT_EQ(pEntry, nullptr);
            continue;
        }
        ASSERT_NE(pEntry, nullptr);
        EXPECT_STREQ(pEntry->pszFile, c.pszFound);
    }
}

}  // namespace
