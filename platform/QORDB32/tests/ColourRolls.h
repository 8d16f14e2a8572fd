// Three records for the list box tests, entered out of key order (B Blue,
// A Amber, C Cyan) so that a list in key order differs from the order of
// entry. The table has CODE (C 4) and DESC (C 20).
#pragma once

#include "QORDB32/DBView.h"

#include <gtest/gtest.h>

#include <array>

// Appends the three to the open view; their record numbers in order of entry.
inline std::array<long, 3> AddColourRolls(CDBViewOuter& view)
{
    std::array<long, 3> aRec{};
    const char* aRows[3][2] = {{"B", "Blue"}, {"A", "Amber"}, {"C", "Cyan"}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(view.AppendBlank());
        view.Replace("CODE", aRows[i][0]);
        view.Replace("DESC", aRows[i][1]);
        view.ReplaceRecord();
        aRec[i] = view.RecNo();
    }
    return aRec;
}
