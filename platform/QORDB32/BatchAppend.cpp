// New records of a table appended together; see BatchAppend.h.
#include "QORDB32/BatchAppend.h"

#include "QORDB32/DBView.h"
#include "QORDB32/internal/FieldText.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/ViewNav.h"
#include "QORDB32/internal/ViewState.h"

using qordb::SRecord;
using qordb::SViewState;

CBatchAppend::CBatchAppend(CDBView& view) : m_view(view)
{
    m_pBlank = std::make_unique<const SRecord>(SViewState::Of(view).File().Blank());
}

// Defined here, where SRecord is complete; the header only declares it, and destroying the members
// needs the full type.
CBatchAppend::~CBatchAppend() = default;

int CBatchAppend::Field(const char* pszName) const { return qordb::dbview::FieldOrThrow(SViewState::Of(m_view), pszName); }

void CBatchAppend::Begin()
{
    // The first m_nCount entries are the live ones, and Flush and Drop leave the vector's size
    // alone. After three records are flushed, the next three Begins reuse slots 0 to 2 and the
    // fourth adds one.
    if (m_nCount == m_aRecords.size())
        m_aRecords.push_back(*m_pBlank);
    else
    {
        // The strings keep their room from the records flushed before.
        SRecord& rec = m_aRecords[m_nCount];
        for (size_t i = 0; i < rec.aText.size(); ++i)
            rec.aText[i].assign(m_pBlank->aText[i]);
        rec.aNumber = m_pBlank->aNumber;
        rec.nRecNo = 0;
    }
    ++m_nCount;
}

void CBatchAppend::Set(int nField, const CText& strValue)
{
    SViewState& s = SViewState::Of(m_view);
    // Without this check m_nCount - 1 would wrap round to a huge index.
    if (m_nCount == 0)
        s.Fail("a field set with no record begun");
    const auto& aFields = s.pFile->Schema().aFields;
    const auto& f = aFields.at(static_cast<size_t>(nField));
    if (const char* pszKind =
            qordb::dbview::AssignFieldText(f, m_aRecords[m_nCount - 1], static_cast<size_t>(nField), strValue.str()))
        s.Fail("field " + f.strName + " takes " + pszKind + ", not \"" + strValue.str() + "\"");
}

void CBatchAppend::Flush()
{
    const size_t nCount = m_nCount;
    if (nCount == 0)
        return;
    // The count goes along because the vector may hold old records past it.
    if (!m_view.AppendRecords(m_aRecords, nCount))
        SViewState::Of(m_view).Fail("the records could not be appended");
    // Reached only once the append has succeeded; when Fail throws, the records stay counted until
    // Drop or another Flush.
    m_nCount = 0;
}
