// An entity made in one module library and deleted in another, as the
// loaders hand entities on: the class's own allocation operators pair up
// whichever module runs the new and the delete (the sanitizer build checks
// the pairing).
#include "KelBorrower500.h"
#include "TestModules.h"

#include <gtest/gtest.h>

TEST(CKelEntityModulesTest, EntityMadeInOneModuleIsDeletedInAnother)
{
    for (const char* pszClass : {"CKelBorrower500", "CKelTransaction500", "CKelPeriodical500", "CKelSupplier500"})
    {
        SCOPED_TRACE(pszClass);
        CKelEntity* pEntity = KelDataTestMake(pszClass);
        ASSERT_NE(pEntity, nullptr);
        EXPECT_STREQ(pEntity->GetRuntimeClass()->m_lpszClassName, pszClass);
        EXPECT_EQ(pEntity->GetVersion(), 500);
        KelDataTestDispose(pEntity);
    }
}

TEST(CKelEntityModulesTest, BorrowerMadeElsewhereReadsBackHere)
{
    CKelEntity* pEntity = KelDataTestMake("CKelBorrower500");
    ASSERT_TRUE(pEntity->IsKindOf(CKelBorrower500::GetThisClass()));
    const auto* pBorrower = static_cast<const CKelBorrower500*>(pEntity);
    EXPECT_EQ(pBorrower->GetBarcode().GetText(), "B100");
    EXPECT_EQ(pBorrower->GetSurname(), "Made elsewhere");
    EXPECT_EQ(pBorrower->GetUDField(19), "user field");
    // A copy made here and the original deleted there.
    const CKelBorrower500 copy(pBorrower);
    KelDataTestDispose(pEntity);
    EXPECT_EQ(copy.GetSurname(), "Made elsewhere");
}
