// CChangeLog: the change log that views write between OpenLogFile and
// CloseLogFile, and that the log applier replays onto another copy of the
// tables. One log table per library, LCHGLOG in the library database beside
// the tables, shared by every desk (appends only).
//
// Record layout (read by name by the applier):
//
//   field     type   meaning
//   TYPE      C1     "O" a bracket opens (DATA: its title), "C" it closes,
//                    "A" append, "D" delete, "R" recall, "P" pack, "Z" zap,
//                    "E" edit of one field; blank: continuation of an edit
//   RECNO     N10    record number in the table (for "A" the number the new
//                    record received; 0 for "P", "Z", "O", "C")
//   FNAME     C8     table name without extension, upper case, cut to 8
//   OPERATOR  N6     operator number; continuation records carry it too
//   FLDNAME   C10    the edited field (continuations repeat it)
//   DATA      C60    edit: old value "|" new value, trailing blanks of each
//                    removed; dates YYYYMMDD, logicals "T"/"F", numbers as
//                    the field shows them; what does not fit goes on in the
//                    DATA of continuation records, 60 bytes each
//
// An append writes "A" and then one "E" (old value blank) per field given a
// value before the record is first written. A change and its log records
// are written in one transaction (the change's own, or the open
// CDBTransaction), so the log and the tables always agree.
#pragma once

#include "QORDB32/TableDef.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qordb {
class CTableFile;
struct SRecord;
}

class CChangeLog
{
public:
    static constexpr const char* kFile = "LCHGLOG.d";
    static constexpr const char* kTable = "LCHGLOG";
    static constexpr int kDataWidth = 60;

    struct SEntry
    {
        char cType = ' ';
        long nRecNo = 0;
        std::string strField;  // edits
        std::string strOld;    // edits
        std::string strNew;    // edits; the title for "O"
    };

    // The log table's declaration (for opening it as a view).
    static const STableDef& Definition();

    // Opens the log in strDirectory (created when missing). False when it
    // cannot be opened; nothing is thrown.
    [[nodiscard]] bool Open(const std::string& strDirectory);
    [[nodiscard]] bool IsOpen() const { return m_pFile != nullptr; }
    void Close();
    // Appends the records of aEntries for table strTable in one transaction
    // (an edit may become several records). Throws when it cannot.
    void Write(const std::string& strTable, const std::vector<SEntry>& aEntries);

    static void SetOperatorProvider(std::function<long()> fnOperator);

    // Tests only: from now on OpenLogFile of every view of table strTable
    // (its file stem, any case) answers false as when the log cannot be
    // opened; an empty name ends the refusal. Views of other tables go on
    // logging into the same log.
    static void RefuseOpenForTesting(const std::string& strTable);
    [[nodiscard]] static bool IsOpenRefusedForTesting(const std::string& strTable);
    static long CurrentOperator();

    CChangeLog();
    ~CChangeLog();
    CChangeLog(const CChangeLog&) = delete;
    CChangeLog& operator=(const CChangeLog&) = delete;

private:
    std::unique_ptr<qordb::CTableFile> m_pFile;
};
