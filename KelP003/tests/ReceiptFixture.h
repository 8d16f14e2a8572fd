// The fixture of the fine receipt tests: cost types with their charge
// types, borrowers, and receipts with lines whose figures the tests work
// out; receipt numbers "12" and "120" side by side. The shipped receipt
// layouts are copied into the library's layout folder.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCostType.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LReceipt.h"
#include "VUMAX32/LReceiptLine.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace receipttest
{

class CReceiptFixture : public ::testing::Test
{
protected:
    CReceiptFixture()
    {
        m_library.SetToday(20, 3, 2024);
        for (const char* pszLayout : {"RECPTD01.ZMT", "RECPTN01.ZMT", "DRECOR01.ZMT"})
            if (std::filesystem::exists(std::filesystem::path(KELP003_LAYOUT_SOURCE_DIR) / pszLayout))
                std::filesystem::copy_file(std::filesystem::path(KELP003_LAYOUT_SOURCE_DIR) / pszLayout,
                                           std::filesystem::path(m_library.GetHome()) / "RZEMAR" / pszLayout,
                                           std::filesystem::copy_options::overwrite_existing);
        // Charge types O (overdue) and L (lost) are fines, R a reservation fee.
        CLCostType costTypes;
        for (const char* pszCode : {"FINES", "FEES", "OTHER"})
            CTestLibrary::AddRecord(costTypes, {{"COSTTYPE", pszCode}}, {});
        CLCstEvent links;
        for (auto [pszCost, pszEvent] : {std::pair{"FINES", "O"}, {"FINES", "L"}, {"FEES", "R"}})
            CTestLibrary::AddRecord(links, {{"COSTTYPE", pszCost}, {"EVENT", pszEvent}}, {});
        m_library.AddBorrower("B1", {{"SURNAME", "ADAMS"}, {"GIVENNAME", "Pat"}});
        m_library.AddBorrower("B2", {{"SURNAME", "BROWN"}, {"GIVENNAME", "Sam"}});

        // 12: two overdue lines (FINES 1.50 + 2.25), a fee (FEES 4.00) and a
        // line with nothing received.
        AddReceipt("12", "B1", CDate(1, 3, 2024));
        AddLine("12", "Overdue Zebra", "O", "1.50", "0.50");
        AddLine("12", "Overdue Kites", "O", "2.25", "0.00");
        AddLine("12", "Reservation", "R", "4.00", "0.00");
        AddLine("12", "Lost book", "L", "0.00", "9.00");
        AddReceipt("120", "B1", CDate(3, 3, 2024));
        AddLine("120", "Lost Atlas", "L", "7.00", "0.00");
        AddReceipt("13", "B2", CDate(1, 3, 2024));
        AddLine("13", "Reservation", "R", "1.00", "0.00");
        AddReceipt("14", "B2", CDate(10, 3, 2024));
        AddLine("14", "Overdue Maps", "O", "0.75", "0.00");
    }

    static void AddReceipt(const char* pszNumber, const char* pszBorrower, const CDate& date,
                           const char* pszMethod = "CSH")
    {
        CLReceipt receipts;
        CTestLibrary::AddRecord(receipts,
                                {{"RECEIPT", pszNumber}, {"BORRCODE", pszBorrower}, {"DATE", date.DtoS().c_str()},
                                 {"TIME", "10:00:00"}, {"PAYMETHOD", pszMethod}},
                                {});
    }

    static void AddLine(const char* pszNumber, const char* pszDesc, const char* pszEvent, const char* pszReceived,
                        const char* pszBalance)
    {
        CLReceiptLine lines;
        CTestLibrary::AddRecord(lines,
                                {{"RECEIPT", pszNumber}, {"DESC", pszDesc}, {"EVENT", pszEvent},
                                 {"RECEIVED", pszReceived}, {"BALANCE", pszBalance}},
                                {});
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace receipttest
