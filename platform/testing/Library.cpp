#include "testing/Library.h"

#include "QORDB32/Clock.h"
#include "QORDB32/DBView.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LReserve.h"
#include "win/Path.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

CText Today()
{
    return CDate::GetSysDate().DtoS();
}

}  // namespace

CTestLibrary::CTestLibrary()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    std::string strTemplate = (base / "kel-library-XXXXXX").string();
    if (!mkdtemp(strTemplate.data()))
        throw CQorException(4, "Unable to make a temporary library folder", "Test library");
    m_strHome = strTemplate;
    std::filesystem::create_directories(std::filesystem::path(m_strHome) / "LZEMAR");
    std::filesystem::create_directories(std::filesystem::path(m_strHome) / "RZEMAR");
    CPath::SetHome(m_strHome.c_str());
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("TST", 1, "");
}

CTestLibrary::~CTestLibrary()
{
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("", 0, "");
    CClock::UseSystemClock();
    CPath::SetHome("");
    std::error_code error;
    std::filesystem::remove_all(m_strHome, error);
}

void CTestLibrary::BreakTable(const char* pszTable)
{
    std::string strName = pszTable;
    for (char& c : strName)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string strPath = GetDataDirectory() + "/library.db";
    sqlite3* db = nullptr;
    // The schema changes with it, as it does whenever a layout changes.
    const std::string strSql = "DELETE FROM _qor_index WHERE tbl='" + strName + "'; INSERT INTO _qor_index VALUES('" +
                               strName + "', 0, 'BROKEN(', 1); CREATE TABLE _broken(x); DROP TABLE _broken";
    const bool bOk = sqlite3_open_v2(strPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                     sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                     sqlite3_exec(db, strSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!bOk)
        throw CQorException(4, "Unable to damage a table", "Test library");
}

std::string CTestLibrary::GetDataDirectory() const
{
    return CPath::GetDataDirectory();
}

void CTestLibrary::SetToday(int nDay, int nMonth, int nYear)
{
    CClock::SetToday(nDay, nMonth, nYear);
}

void CTestLibrary::SetOperator(const char* pszInitials, long nNumber, const char* pszGroups)
{
    CQorControl::SetOperator(pszInitials, nNumber, pszGroups);
}

void CTestLibrary::SetParameter(const char* pszName, const char* pszValue)
{
    CQorControl::m_sParams.SetText(pszName, pszValue);
    if (!CQorControl::m_sParams.SaveL2Appl())
        throw CQorException(4, "Unable to save the library settings", "Test library");
}

long CTestLibrary::AddRecord(CDBViewOuter& table, const CFieldValues& aDefaults, const CFieldValues& aMore)
{
    if (!table.IsOpen())
        table.MustUse(1, 1);
    if (!table.AppendBlank())
        throw CQorException(4, ("Unable to add a record to " + table.GetName().str()).c_str(), "Test library");
    for (const auto& [pszName, strValue] : aDefaults)
        table.Replace(pszName, strValue.c_str());
    for (const auto& [pszName, strValue] : aMore)
        table.Replace(pszName, strValue.c_str());
    table.ReplaceRecord();
    const long nRecNo = table.RecNo();
    table.Close();
    return nRecNo;
}

long CTestLibrary::AddBorrower(const char* pszBarcode, const CFieldValues& aMore)
{
    CLBorrow table;
    const CText strExpiry = CDate::GetSysDate().AddYear(1).DtoS();
    return AddRecord(table,
                     {{"BARCODE", pszBarcode},
                      {"INTEXT", "D"},
                      {"SURNAME", CText("Surname") + pszBarcode},
                      {"GIVENNAME", "Given"},
                      {"BORRCAT", "A"},
                      {"MEMBSTART", Today()},
                      {"MEMSINCE", Today()},
                      {"EXPIRY", strExpiry},
                      {"LIMITCAT1", "9999"},
                      {"LIMITCAT2", "9999"},
                      {"LIMITCAT3", "9999"},
                      {"LIMITCAT4", "9999"},
                      {"LIMITCAT5", "9999"},
                      {"DATEADDED", Today()}},
                     aMore);
}

long CTestLibrary::AddTitle(const char* pszBrlk, const char* pszTitle, const CFieldValues& aMore)
{
    CLBibres table;
    return AddRecord(table, {{"BRLK", pszBrlk}, {"TITLE", pszTitle}, {"DATEADDED", Today()}}, aMore);
}

long CTestLibrary::AddCopy(const char* pszBarcode, const char* pszBrlk, const CFieldValues& aMore)
{
    CLBaritem table;
    return AddRecord(table, {{"BARCODE", pszBarcode}, {"BRLK", pszBrlk}, {"LOANSTATUS", "A"}, {"RECEIVED", Today()}},
                     aMore);
}

long CTestLibrary::AddLoan(const char* pszItem, const char* pszBorrower, const CDate& due, const CFieldValues& aMore)
{
    CLLoan table;
    return AddRecord(table,
                     {{"BARCODE", pszItem},
                      {"BORRCODE", pszBorrower},
                      {"LENT", Today()},
                      {"DUEDATE", due.DtoS()},
                      {"LOANTYPE", "A"},
                      {"RLC", "A"},
                      {"BLC", "A"},
                      {"UPDATED", "N"}},
                     aMore);
}

long CTestLibrary::AddReservation(const char* pszBorrower, const char* pszBrlk, const CFieldValues& aMore)
{
    CLReserve table;
    return AddRecord(table, {{"BORRCODE", pszBorrower}, {"BRLK", pszBrlk}, {"STARTDATE", Today()}, {"AVAIL", "F"}},
                     aMore);
}

long CTestLibrary::AddCalendarDay(const CDate& date, const char* pszDay)
{
    CLCalendr table;
    return AddRecord(table, {{"DATE", date.DtoS()}, {"DAY", pszDay}}, {});
}

long CTestLibrary::AddLoanCategory(const char* pszLoanType, const char* pszDesc, const CFieldValues& aMore)
{
    CLType table;
    return AddRecord(table, {{"LOANTYPE", pszLoanType}, {"DESC", pszDesc}, {"LIMITCAT", "1"}}, aMore);
}

long CTestLibrary::AddBorrowerCategory(const char* pszBorrCat, const char* pszDesc, const CFieldValues& aMore)
{
    CLBorrCat table;
    return AddRecord(table, {{"BORRCAT", pszBorrCat}, {"DESC", pszDesc}, {"MAXRES", "5"}}, aMore);
}

long CTestLibrary::AddDueDateRule(const char* pszBorrCat, const char* pszLoanType, int nPeriodDays,
                                  const CFieldValues& aMore)
{
    CLDueDate table;
    CText strDays;
    strDays.FromInt(nPeriodDays);
    return AddRecord(table,
                     {{"BORRCAT", pszBorrCat},
                      {"LOANTYPE", pszLoanType},
                      {"PERIODDAYS", strDays},
                      {"UNIT", "D"},
                      {"PERIODDAYS_FROM_TODAY", strDays}},
                     aMore);
}
