// An entity made in one module library and deleted in another, as the
// loaders hand entities on: the class's own allocation operators pair up
// whichever module runs the new and the delete (the sanitizer build checks
// the pairing).
#include "KelBorrower500.h"
#include "KelResource500.h"
#include "TestModules.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CKelEntityModulesTest, EntityMadeInOneModuleIsDeletedInAnother)
{
    // The title and the article take their owned objects with them.
    for (const char* pszClass : {"CKelBorrower500", "CKelTransaction500", "CKelPeriodical500", "CKelSupplier500",
                                 "CKelResource500", "CKelArticle500"})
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

TEST(CKelEntityModulesTest, TitleMadeElsewhereIsCopiedHereAndOutlivesIt)
{
    CKelEntity* pEntity = KelDataTestMake("CKelResource500");
    ASSERT_TRUE(pEntity->IsKindOf(CKelResource500::GetThisClass()));
    std::unique_ptr<CKelEntity> pCopy(pEntity->Copy());
    KelDataTestDispose(pEntity);
    const auto* pTitle = static_cast<const CKelResource500*>(pCopy.get());
    EXPECT_EQ(pTitle->GetTitle(), "Made elsewhere");
    EXPECT_EQ(pTitle->GetEntityList().size(), 3u);
}
