// The subject catalogue's temporary title table; see the header.
#include "SubjectTitlesTable.h"

#include "HeadingTitleIndex.h"

#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"

namespace
{
// Defines the temporary table of one subject's titles and a second reader that walks it by GMD
// code. Create has to run before that reader's Open, which only attaches to the existing table.
// Both share GetString, which tries the run's title index first and falls back to the base class
// when none is set or it has no answer.
constexpr const char* kTableName = "LTEMPSUB.D";
} // namespace

CSubjectTitlesTable::CSubjectTitlesTable() : CSubjectTitlesTable(kTitleKeys) {}

CSubjectTitlesTable::CSubjectTitlesTable(EKeyForm eKeys) : CCatalogueTitlesTable(eKeys)
{
    SetName(kTableName);
    SetLogFile(0);
}

CSubjectTitlesTable::~CSubjectTitlesTable() = default;

CText CSubjectTitlesTable::GetString(const char* pszName, int nTrim)
{
    CText strValue;
    if (m_pIndex && m_pIndex->Answer(pszName, *this, strValue))
        return strValue;
    return CCatalogueTitlesTable::GetString(pszName, nTrim);
}

int CSubjectTitlesTable::Create()
{
    // The third key joins the 2 characters of GMDCODE to the 35 of the title key, hence 37. Its
    // position in this list is the number SetOrderTo takes.
    return CreateWithIndexes(
        {CDBField("TITLE", 'C', 40), CDBField("BRLK", 'C', 7), CDBField("LOCATION", 'C', 3),
         CDBField("DEWCLASS", 'C', 40), CDBField("DEWSUFFIX", 'C', 5), CDBField("AUTHOR", 'C', 40),
         CDBField("GMDCODE", 'C', 2)},
        {{"COMPACT(TITLE)", 35},
         {"QORORD(LOCATION)+QORORD(DEWCLASS)+QORORD(DEWSUFFIX)+COMPACT(AUTHOR)+SUBSTR(COMPACT(TITLE),1,17)", 100},
         {"GMDCODE+COMPACT(TITLE)", 37}});
}

CDBViewOuter* CSubjectTitlesTable::NewView()
{
    // The copy must be of the same class, or it would lose the index lookup in GetString.
    auto* pView = new CSubjectTitlesTable;
    CopyViewSettings(*this, pView);
    return pView;
}

CSubjectGMDTitlesTable::CSubjectGMDTitlesTable() : CSubjectTitlesTable(kGMDTitleKeys) {}

int CSubjectGMDTitlesTable::Open()
{
    try
    {
        SetNumberOfIndices(3);
        if (!Use(1, 1))
            return 0;
        SetOrderTo(3);
        return 1;
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

CDBViewOuter* CSubjectGMDTitlesTable::NewView()
{
    auto* pView = new CSubjectGMDTitlesTable;
    CopyViewSettings(*this, pView);
    return pView;
}
