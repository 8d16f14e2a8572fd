/*
 * Fills a library's tables one record at a time. Most Add methods pair field names with default
 * texts, declare a table of their own and pass both to AddRecord, which opens the table, appends,
 * writes and closes it again. ChangeRecord takes the same kind of field list to a record already
 * there. The class has no data members, so what one call leaves for the next is in the tables and
 * in the shared settings of CQorControl.
 */
#include "testing/LibraryBuilder.h"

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
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LReserve.h"

namespace {

CText Today()
{
    return CDate::GetSysDate().DtoS();
}

}  // namespace

void CLibraryBuilder::SetParameter(const char* pszName, const char* pszValue)
{
    // The shared settings take the new value before the save is tried, so a throw from here comes
    // after SetText has run.
    CQorControl::m_sParams.SetText(pszName, pszValue);
    if (!CQorControl::m_sParams.SaveL2Appl())
        throw CQorException(4, "Unable to save the library settings", "Library builder");
}

long CLibraryBuilder::AddRecord(CDBViewOuter& table, const CFieldValues& aDefaults, const CFieldValues& aMore)
{
    // A table that the caller has already opened is used as it stands, yet it is closed at the end
    // all the same.
    if (!table.IsOpen())
        table.MustUse(1, 1);
    if (!table.AppendBlank())
        throw CQorException(4, ("Unable to add a record to " + table.GetName().str()).c_str(), "Library builder");
    for (const auto& [pszName, strValue] : aDefaults)
        table.Replace(pszName, strValue.c_str());
    // A name found in both lists is replaced twice and the later value stays: AddBorrower with
    // BORRCAT "B" in aMore writes "A", then "B".
    for (const auto& [pszName, strValue] : aMore)
        table.Replace(pszName, strValue.c_str());
    table.ReplaceRecord();
    // The number is read before Close, while the table still stands on the new record.
    const long nRecNo = table.RecNo();
    table.Close();
    return nRecNo;
}

bool CLibraryBuilder::ChangeRecord(CDBViewOuter& table, const char* pszKey, const CFieldValues& aValues)
{
    if (!table.IsOpen())
        table.MustUse(1, 1);
    // The lock is tried only after the seek has found the key, so the Unlock below always answers
    // a lock that was taken.
    const bool bFound = table.Seek(table.Key(pszKey)) && table.Lock(0, -1);
    if (bFound)
    {
        for (const auto& [pszName, strValue] : aValues)
            table.Replace(pszName, strValue.c_str());
        table.ReplaceRecord();
        table.Unlock(-1);
    }
    table.Close();
    return bFound;
}

long CLibraryBuilder::AddBorrower(const char* pszBarcode, const CFieldValues& aMore)
{
    CLBorrow table;
    // One year on from the system date, as text: on 15 March 2024 this gives 20250315.
    const CText strExpiry = CDate::GetSysDate().AddYear(1).DtoS();
    // Only the borrower is written. A record for category "A" comes from AddBorrowerCategory, if
    // the caller needs one.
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

long CLibraryBuilder::AddTitle(const char* pszBrlk, const char* pszTitle, const CFieldValues& aMore)
{
    CLBibres table;
    return AddRecord(table, {{"BRLK", pszBrlk}, {"TITLE", pszTitle}, {"DATEADDED", Today()}}, aMore);
}

// pszBrlk is the text that AddTitle stored in BRLK; no check is made here that such a title
// exists.
long CLibraryBuilder::AddCopy(const char* pszBarcode, const char* pszBrlk, const CFieldValues& aMore)
{
    CLBaritem table;
    return AddRecord(table, {{"BARCODE", pszBarcode}, {"BRLK", pszBrlk}, {"LOANSTATUS", "A"}, {"RECEIVED", Today()}},
                     aMore);
}

// Only the loan record is written: the copy keeps the LOANSTATUS it had, "A" from AddCopy, unless
// the caller changes it with ChangeRecord. A due date before today is accepted and gives a loan
// already overdue, with LENT still today unless aMore sets it.
long CLibraryBuilder::AddLoan(const char* pszItem, const char* pszBorrower, const CDate& due, const CFieldValues& aMore)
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

long CLibraryBuilder::AddReservation(const char* pszBorrower, const char* pszBrlk, const CFieldValues& aMore)
{
    CLReserve table;
    return AddRecord(table, {{"BORRCODE", pszBorrower}, {"BRLK", pszBrlk}, {"STARTDATE", Today()}, {"AVAIL", "F"}},
                     aMore);
}

// The day is appended without a look for one already entered under that date.
long CLibraryBuilder::AddCalendarDay(const CDate& date, const char* pszDay)
{
    CLCalendr table;
    return AddRecord(table, {{"DATE", date.DtoS()}, {"DAY", pszDay}}, {});
}

long CLibraryBuilder::AddLoanCategory(const char* pszLoanType, const char* pszDesc, const CFieldValues& aMore)
{
    CLType table;
    return AddRecord(table, {{"LOANTYPE", pszLoanType}, {"DESC", pszDesc}, {"LIMITCAT", "1"}}, aMore);
}

long CLibraryBuilder::AddBorrowerCategory(const char* pszBorrCat, const char* pszDesc, const CFieldValues& aMore)
{
    CLBorrCat table;
    return AddRecord(table, {{"BORRCAT", pszBorrCat}, {"DESC", pszDesc}, {"MAXRES", "5"}}, aMore);
}

long CLibraryBuilder::AddDueDateRule(const char* pszBorrCat, const char* pszLoanType, int nPeriodDays,
                                  const CFieldValues& aMore)
{
    CLDueDate table;
    CText strDays;
    // Field values travel as text, so a period of 14 days is passed on as "14".
    strDays.FromInt(nPeriodDays);
    return AddRecord(table,
                     {{"BORRCAT", pszBorrCat},
                      {"LOANTYPE", pszLoanType},
                      {"PERIODDAYS", strDays},
                      {"UNIT", "D"}},
                     aMore);
}

long CLibraryBuilder::AddOverdueFineRule(const char* pszFineCode, const char* pszDaily)
{
    CLFineSch schedules;
    // The schedule and the event are tied by the same FINECODE. The number returned is the
    // schedule's; the event's is dropped.
    const long nRecNo = AddRecord(schedules, {{"FINETYPE", "O"}, {"FINECODE", pszFineCode}, {"FINEDAILY", pszDaily}}, {});
    CLFinevnt events;
    AddRecord(events, {{"EVENTID", "O"}, {"FINECODE", pszFineCode}}, {});
    return nRecNo;
}

long CLibraryBuilder::AddFine(const char* pszBorrower, const char* pszDebit, const CFieldValues& aMore)
{
    // A fine already on file, as a library brings it: written past the
    // typed ledger, which would log it in the fines log as a new change.
    CLFineled ledger;
    ledger.MustUse(1, 1);
    ledger.Close();
    CDBViewOuter stored;
    // The plain view is given the ledger's file name, so AddRecord works through CDBViewOuter and
    // not CLFineled, while the record still lands in the ledger's file.
    stored.SetName(CLFineled::Definition().pszFile);
    return AddRecord(stored, {{"BORRCODE", pszBorrower}, {"DATE", Today()}, {"DEBIT", pszDebit}}, aMore);
}
