#include "QORDB32/Barcode.h"

#include <gtest/gtest.h>

TEST(CBarcodeTest, IncKeepsTheWidthOfTheBarcode)
{
    const struct
    {
        const char* pszFrom;
        const char* pszNext;
    } aCases[] = {
        {"AB09", "AB10"},     // the digits carry, the width stays
        {"0099", "0100"},     // leading zeros kept
        {"P000123", "P000124"},
        {"AB", "AB1"},        // no digits: one is added
        {"99", "100"},        // all nines: no room, the barcode grows
        {"A1B2", "A1B3"},     // only the trailing digits count
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszFrom);
        CBarcode barcode(c.pszFrom);
        EXPECT_EQ(barcode.Inc().GetText(), CText(c.pszNext));
    }
}
