// CDBView::ReadFieldsOfAll: a few fields of every record of the table, a
// batch of records a statement (internal/TableFile.h, ReadFieldsAfter).
#include "QORDB32/DBView.h"

#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/ViewState.h"

namespace {

// Without the blanks that pad a text to its field's width.
std::string_view Unpadded(const char* p, size_t n)
{
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return {p, n};
}

// Enough records a statement that its cost is spread thin, few enough
// that a Cancel is heard soon and the batch's texts stay in the cache.
constexpr size_t kRecordsPerBatch = 1024;

}  // namespace

bool CDBView::ReadFieldsOfAll(const std::vector<const char*>& aNames, const FRecordFields& fn)
{
    qordb::SViewState& s = State();
    Flush();
    std::vector<int> aFields;
    {
        const qordb::SSchema& schema = s.File().Schema();
        for (const char* pszName : aNames)
        {
            const int n = pszName ? schema.FindField(qordb::Upper(pszName)) : -1;
            if (n < 0)
                s.Fail(std::string("unknown field ") + (pszName ? pszName : "(none)"));
            const char cType = schema.aFields[static_cast<size_t>(n)].cType;
            if (cType != 'C' && cType != 'D')
                s.Fail(std::string("ReadFieldsOfAll reads text and date fields; ") + pszName + " is neither");
            aFields.push_back(n);
        }
    }
    GoTo(-1);
    qordb::CTableFile::SFieldBatch batch;
    std::vector<std::string_view> aValues(aFields.size());
    long nAfter = 0;
    for (;;)
    {
        const size_t nRows = s.File().ReadFieldsAfter(nAfter, kRecordsPerBatch, aFields, batch);
        const char* pText = batch.strText.data();
        size_t nEnd = 0;
        for (size_t r = 0; r < nRows; ++r)
        {
            for (size_t i = 0; i < aFields.size(); ++i)
            {
                const size_t nStart = nEnd;
                nEnd = batch.aEnd[r * aFields.size() + i];
                aValues[i] = Unpadded(pText + nStart, nEnd - nStart);
            }
            if (IsAborting() || !fn(batch.aRecNo[r], aValues.data()))
                return false;
        }
        if (nRows < kRecordsPerBatch)
            return true;
        nAfter = batch.aRecNo[nRows - 1];
    }
}
