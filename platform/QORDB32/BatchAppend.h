// CBatchAppend: new records of one view's table, each made field by field
// as Replace would set it (DBView.h) and appended together, many rows a
// statement (CDBView::AppendRecords): for a run that adds thousands of
// records to a library table, where each append alone costs a statement,
// a buffer made blank, copied and compared, and its own log records. A
// view that logs its changes logs each record as its own append would (its
// append, then each field set), in the same transaction.
//
// The records wait here until Flush, which joins the thread's transaction;
// until then nobody, this process's views included, reads them. Drop
// forgets them (the transaction they were meant for rolled back).
#pragma once

#include "QORDB32/Text.h"

#include <cstddef>
#include <memory>
#include <vector>

class CDBView;

namespace qordb {
struct SRecord;
}

class CBatchAppend
{
public:
    explicit CBatchAppend(CDBView& view);
    ~CBatchAppend();
    CBatchAppend(const CBatchAppend&) = delete;
    CBatchAppend& operator=(const CBatchAppend&) = delete;

    // The place of field pszName in the table; throws when it has none.
    int Field(const char* pszName) const;
    // A new record, blank; Set fills a field of it as Replace would, and
    // throws as Replace does with a value the field does not take (the
    // field then as it was).
    void Begin();
    void Set(int nField, const CText& strValue);
    void Set(const char* pszName, const CText& strValue) { Set(Field(pszName), strValue); }
    // Records begun and not yet written.
    [[nodiscard]] size_t Count() const { return m_nCount; }
    // Appends every record begun, in order; throws when the table refuses
    // them (nothing of them is then written).
    void Flush();
    void Drop() { m_nCount = 0; }
    // Forgets the record begun last (one whose fields could not be set).
    void DropLast()
    {
        if (m_nCount > 0)
            --m_nCount;
    }

private:
    CDBView& m_view;
    std::unique_ptr<const qordb::SRecord> m_pBlank;
    std::vector<qordb::SRecord> m_aRecords;
    size_t m_nCount = 0;
};
