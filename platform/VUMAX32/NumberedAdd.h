// AppendNumbered: the add of the tables whose records are numbered by a
// code of digits (periodicals by PERCODE, titles by BRLK). The next code is
// one more than the highest all-digit code in the code index, zero-padded
// to the field's width, and never all zeros (that reads as "none"). It is
// taken under the table's logical lock and appended under a change log of
// its own titled with the code, in one transaction. An empty title, a
// lock held elsewhere, a refused log or a refused append write nothing and
// answer an empty code. A codes view restricted by key prefixes (one kind
// of a shared table, one article source) numbers within them, and fnMore
// writes the record's further fields inside the same transaction.
#pragma once

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Text.h"

#include <functional>
#include <string>

namespace vumax
{

// codes: a second view on the same table in code order; table: the view
// that appends (it stands on the new record afterwards).
inline CText AppendNumbered(CDBViewOuter& table, CDBViewOuter& codes, const char* pszCodeField,
                            const char* pszTitleField, const char* pszTitle,
                            const std::function<void(CDBViewOuter&)>& fnMore = {})
{
    const CText strTitle = CText(pszTitle ? pszTitle : "").AllTrim();
    if (strTitle.IsEmpty() || !table.IsOpen())
        return {};
    if (!codes.IsOpen() && !codes.Use(0, 1))
        return {};
    if (!table.LogicalLock())
        return {};
    const int nWidth = table.GetFieldLength(pszCodeField);
    // Digits sort before letters: the last key below ':' is the highest
    // numbered code (codes of another form are stepped over by the check).
    long nNext = 1;
    if (codes.SeekLess(codes.Key(":").c_str()))
        nNext = codes.GetString(pszCodeField).AllTrim().AsLong() + 1;
    CText strCode;
    for (;; ++nNext)
    {
        std::string strDigits = std::to_string(nNext);
        if (static_cast<int>(strDigits.size()) > nWidth)
        {
            table.LogicalUnlock();
            return {};
        }
        strDigits.insert(0, static_cast<std::size_t>(nWidth) - strDigits.size(), '0');
        strCode = CText(strDigits.c_str());
        if (!codes.Seek(codes.Key(strCode.c_str())))
            break;
    }
    bool bAdded = false;
    {
        CLogFileScope log(table, strCode.c_str());
        if (log.IsOpen())
        {
            try
            {
                CDBTransaction transaction("add a record");
                if (table.AppendBlank())
                {
                    table.Replace(pszCodeField, strCode);
                    table.Replace(pszTitleField, strTitle);
                    if (fnMore)
                        fnMore(table);
                    table.ReplaceRecord();
                    transaction.Commit();
                    bAdded = true;
                }
            }
            catch (const CQorException&)
            {
                bAdded = false;
            }
        }
    }
    table.LogicalUnlock();
    return bAdded ? strCode : CText();
}

} // namespace vumax
