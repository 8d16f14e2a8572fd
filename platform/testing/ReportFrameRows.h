// The frame rows of a module's components, checked from a table: for each
// row, the component its module entry makes (or one the test made) has the
// row's number, flags, dialog number, build mask, needed rights and menu
// aliases with their positions, and the aliases stop after the last (empty
// parts, no position). Each row is traced by its number, each alias by its
// index, so that a failure names the place.
#pragma once

#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Permission.h"

#include <functional>
#include <optional>
#include <vector>

// One menu alias: the three texts and the position.
struct SFrameAlias
{
    const char* pszMenu;
    const char* pszSubmenu;
    const char* pszItem;
    unsigned nPosition;
};

struct SFrameRow
{
    const char* pszNumber = "";
    // Where the module entry makes the component.
    unsigned nEntryIndex = 0;
    // The build mask; not checked when absent.
    std::optional<unsigned> nBuildMask = {};
    std::vector<SFrameAlias> vecAliases = {};
    // The rights the component needs: at least these, or only these.
    unsigned nRights = CPermission::RightPrint;
    bool bOnlyTheseRights = false;
    int nFlags = 66;
    int nDialog = 1;
    // Whatever else the test checks on the component.
    std::function<void(CDlgComponent&)> fnAlso = {};
};

using FrameEntry = CQorComponent* (*)(unsigned nIndex);

// Checks one row against a component the test holds.
void CheckFrameRow(CDlgComponent& component, const SFrameRow& row);

// Checks each row against the component pfnEntry makes at its entry index.
void CheckFrameRows(FrameEntry pfnEntry, const std::vector<SFrameRow>& vecRows);

// The same, and that pfnEntry gives null at nEnd, the index after its last
// component.
void CheckFrameRows(FrameEntry pfnEntry, const std::vector<SFrameRow>& vecRows, unsigned nEnd);
