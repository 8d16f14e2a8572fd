/*
 * Reads the change log once from top to end, building for each table the caller names a picture of
 * the records the log appended, deleted and edited, then compares that picture with the table
 * itself. Both passes add their findings to one list and carry on; only a log that cannot be
 * opened ends the work early. An edit can span several log records, so it is held back until the
 * next record with a type, or the end of the log, completes it.
 */
#include "testing/ChangeLogReplay.h"

#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/LogFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

struct SRecord
{
    bool bDeleted = false;
    std::map<std::string, std::string> mapFields; // upper-case name -> new value
};

// What the log makes of one table. Only records the log names get an entry, so records it leaves
// alone are not compared.
struct STableState
{
    std::map<long, SRecord> mapRecords;
    // The highest record number appended so far; it starts at the count held before the log.
    long nLastAppended = 0;
};

std::string TrimRight(std::string str)
{
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

std::string Upper(std::string str)
{
    // toupper is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char.
    for (char& c : str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return str;
}

// The value of a field as the log writes it.
std::string Stored(CDBView& view, const std::string& strField)
{
    switch (view.GetFieldType(strField.c_str()))
    {
    case 'D': return view.GetDate(strField.c_str()).IsEmpty() ? std::string() : view.GetDate(strField.c_str()).DtoS().str();
    case 'L': return view.GetBool(strField.c_str()) ? "T" : "F";
    default: return TrimRight(view.GetString(strField.c_str(), 0).str());
    }
}

bool Same(CDBView& view, const std::string& strField, const std::string& strLogged)
{
    const std::string strTable = Stored(view, strField);
    // Numbers agree by value, so 5 and 5.00 are the same, and an empty text counts as 0.
    if (view.GetFieldType(strField.c_str()) == 'N')
        return std::strtod(strTable.c_str(), nullptr) == std::strtod(strLogged.c_str(), nullptr);
    if (view.GetFieldType(strField.c_str()) == 'L')
    {
        // A capital T or Y is true; other text, the empty one included, is false.
        const bool bLogged = !strLogged.empty() && (strLogged[0] == 'T' || strLogged[0] == 'Y');
        return (strTable == "T") == bLogged;
    }
    return strTable == TrimRight(strLogged);
}

} // namespace

std::vector<std::string> ReplayChangeLog(const std::vector<SReplayTable>& aTables)
{
    std::vector<std::string> aFaults;
    std::map<std::string, STableState> mapStates;
    std::map<std::string, const SReplayTable*> mapTables;
    for (const SReplayTable& t : aTables)
    {
        // Log names are turned to upper case before the lookup, so a name given here in lower case
        // would find no records.
        mapStates[t.pszLogName].nLastAppended = t.nRecordsBefore;
        mapTables[t.pszLogName] = &t;
    }

    CDBViewOuter log(CChangeLog::Definition());
    if (!log.Use(0, 1))
    {
        aFaults.push_back("the change log cannot be opened");
        return aFaults;
    }

    // An edit gathers its continuations before it is applied.
    struct SEdit
    {
        std::string strTable;
        long nRecNo;
        std::string strField;
        std::string strData;
    };
    std::optional<SEdit> edit;
    auto fnApply = [&] {
        if (!edit)
            return;
        auto it = mapStates.find(edit->strTable);
        if (it != mapStates.end())
        {
            const std::string strData = TrimRight(edit->strData);
            const size_t nBar = strData.find('|');
            // The text after the first bar is the new value: Smith|Smyth gives Smyth. Without a
            // bar the whole text is the new value.
            const std::string strNew = nBar == std::string::npos ? strData : strData.substr(nBar + 1);
            it->second.mapRecords[edit->nRecNo].mapFields[Upper(edit->strField)] = strNew;
        }
        edit.reset();
    };

    for (int bOn = log.GoTop(); bOn; bOn = log.Skip(1))
    {
        const std::string strType = log.GetString("TYPE", 0).str();
        const char cType = strType.empty() ? ' ' : strType[0];
        if (cType == ' ')
        {
            // A continuation with no edit pending follows an edit of a table that is not compared,
            // and is dropped.
            if (edit)
                edit->strData += log.GetString("DATA", 0).str();
            continue;
        }
        // Comes before the table lookup, as the pending edit must be applied even when this
        // record's own table is skipped.
        fnApply();
        const std::string strTable = Upper(log.GetString("FNAME").str());
        const long nRecNo = log.GetLong("RECNO");
        auto it = mapStates.find(strTable);
        if (it == mapStates.end())
            continue; // a table the caller does not compare
        STableState& state = it->second;
        const std::string strWhere = strTable + " record " + std::to_string(nRecNo);
        switch (cType)
        {
        case 'A':
            // With 10 records before the log, appending 10 is a fault. Appending 12 first passes
            // here; the walk over the table reports 11 if the table has it and no log record names
            // it.
            if (state.mapRecords.count(nRecNo) || nRecNo <= state.nLastAppended)
                aFaults.push_back(strWhere + " appended again or out of order");
            state.nLastAppended = std::max(state.nLastAppended, nRecNo);
            state.mapRecords[nRecNo] = SRecord{};
            break;
        case 'D':
            // A record from before the log gets its entry on first mention and counts as not
            // deleted until then.
            if (state.mapRecords[nRecNo].bDeleted)
                aFaults.push_back(strWhere + " deleted twice");
            state.mapRecords[nRecNo].bDeleted = true;
            break;
        case 'R': state.mapRecords[nRecNo].bDeleted = false; break;
        case 'E': edit = SEdit{strTable, nRecNo, log.GetString("FLDNAME").str(), log.GetString("DATA", 0).str()}; break;
        case 'P':
        case 'Z': aFaults.push_back(strTable + " packed or emptied under the log"); break;
        default: break;
        }
    }
    // The last edit has no later typed record to apply it.
    fnApply();

    for (auto& [strTable, state] : mapStates)
    {
        CDBView& view = *mapTables[strTable]->pView;
        const long nBefore = mapTables[strTable]->nRecordsBefore;
        for (auto& [nRecNo, record] : state.mapRecords)
        {
            const std::string strWhere = strTable + " record " + std::to_string(nRecNo);
            if (!view.GoTo(nRecNo))
            {
                aFaults.push_back(strWhere + " is in the log, not in the table");
                continue;
            }
            if (view.IsDeleted() != record.bDeleted)
                aFaults.push_back(strWhere + (record.bDeleted ? " deleted in the log only" : " deleted in the table only"));
            for (const auto& [strField, strValue] : record.mapFields)
                if (!Same(view, strField, strValue))
                    aFaults.push_back(strWhere + " " + strField + ": the log has \"" + strValue + "\", the table \"" +
                                      Stored(view, strField) + "\"");
        }
        // Every record after those of before is one the log appended.
        for (long n = nBefore + 1; view.GoTo(n); ++n)
        {
            auto it = state.mapRecords.find(n);
            // The second test catches a number past the last append that the log edited or deleted
            // but did not append.
            if (it == state.mapRecords.end() || n > state.nLastAppended)
                aFaults.push_back(strTable + " record " + std::to_string(n) + " is in the table, not in the log");
        }
    }
    return aFaults;
}
