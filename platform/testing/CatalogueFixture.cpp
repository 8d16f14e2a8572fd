/*
 * Sets up the library that the catalogue report tests start from and lets them check a view's
 * records as one string.
 */
#include "testing/CatalogueFixture.h"

#include "QORDB32/LType.h"
#include "VUMAX32/LGMD.h"
#include "testing/ShippedLayouts.h"

CCatalogueFixture::CCatalogueFixture(const std::string& strLayoutFolder, std::initializer_list<const char*> layouts)
{
    m_library.SetToday(1, 5, 2024);
    CopyShippedLayouts(strLayoutFolder, m_library, layouts);
    CLGMD gmd;
    CTestLibrary::AddRecord(gmd, {{"GMDCODE", "B"}, {"DESC", "Book"}}, {});
    m_library.AddLoanCategory("A", "Standard");
}

std::string CCatalogueFixture::Names(CDBViewOuter& view, const char* pszField)
{
    std::string str;
    // Empty before the first record and a bar after it, so X and Y give X|Y and an empty view
    // gives an empty string.
    const char* pszSeparator = "";
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1), pszSeparator = "|")
        str += pszSeparator + view.GetString(pszField).str();
    return str;
}
