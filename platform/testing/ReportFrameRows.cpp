/*
 * Compares components with rows of expected values, using expectations that let a test go on after
 * a mismatch, so one run can report several differences. The table check makes a component for
 * each row through the module's entry function, hands it to the single-row check and deletes it
 * before the next row. The overload with an end index runs the table first and then asks the entry
 * for one more.
 */
#include "testing/ReportFrameRows.h"

#include <gtest/gtest.h>

#include <memory>

void CheckFrameRow(CDlgComponent& component, const SFrameRow& row)
{
    SCOPED_TRACE(row.pszNumber);
    EXPECT_STREQ(component.GetID(), row.pszNumber);
    EXPECT_EQ(component.GetFlags(), row.nFlags);
    EXPECT_EQ(component.m_nDialog, row.nDialog);
    // Tests whether a mask was given, not its value: a given mask of 0 is still compared.
    if (row.nBuildMask)
        EXPECT_EQ(component.m_nBuildMask, *row.nBuildMask);
    if (row.bOnlyTheseRights)
        EXPECT_EQ(component.m_Permission.GetNeeded(), row.nRights);
    else
        EXPECT_EQ(component.m_Permission.GetNeeded() & row.nRights, row.nRights);
    const unsigned nAliases = static_cast<unsigned>(row.vecAliases.size());
    // Two indexes past the last, so that an alias table read beyond its
    // end shows.
    for (unsigned nIndex = 0; nIndex < nAliases + 2; ++nIndex)
    {
        SCOPED_TRACE(nIndex);
        const SFrameAlias alias =
            nIndex < nAliases ? row.vecAliases[nIndex] : SFrameAlias{"", "", "", CDlgComponent::NoPosition};
        EXPECT_EQ(component.GetAliasPart(nIndex, 0), CText(alias.pszMenu));
        EXPECT_EQ(component.GetAliasPart(nIndex, 1), CText(alias.pszSubmenu));
        EXPECT_EQ(component.GetAliasPart(nIndex, 2), CText(alias.pszItem));
        EXPECT_EQ(component.GetAliasPart(nIndex, 3), CText());
        EXPECT_EQ(component.GetAliasPosition(nIndex), alias.nPosition);
    }
    if (row.fnAlso)
        row.fnAlso(component);
}

void CheckFrameRows(FrameEntry pfnEntry, const std::vector<SFrameRow>& vecRows)
{
    for (const SFrameRow& row : vecRows)
    {
        std::unique_ptr<CQorComponent> p(pfnEntry(row.nEntryIndex));
        // A null from the entry and a component of another type both end up null here; the row
        // then fails and the loop goes on.
        auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
        EXPECT_NE(pComponent, nullptr) << row.pszNumber << " at entry index " << row.nEntryIndex;
        if (pComponent)
            CheckFrameRow(*pComponent, row);
    }
}

void CheckFrameRows(FrameEntry pfnEntry, const std::vector<SFrameRow>& vecRows, unsigned nEnd)
{
    CheckFrameRows(pfnEntry, vecRows);
    std::unique_ptr<CQorComponent> pAfter(pfnEntry(nEnd));
    EXPECT_EQ(pAfter, nullptr) << "the entry ends at index " << nEnd;
}
