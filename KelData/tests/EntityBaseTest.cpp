// The entity base: version and flag, the plain copy, the list that names
// without owning, the run-time class chain, and the three link mixins.
#include "KelArticleXRef500.h"
#include "KelEntity.h"
#include "KelResourceLookup500.h"
#include "KelResourceXRef500.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CKelEntityTest, StartsAtVersion500WithTheFlagClear)
{
    const CKelEntity entity;
    EXPECT_EQ(entity.GetVersion(), 500);
    EXPECT_FALSE(entity.GetExists());
    EXPECT_TRUE(entity.GetEntityList().empty());
}

TEST(CKelEntityTest, SetExistsGivesBackThePreviousFlag)
{
    // Each setter call is followed by a read, because the return value shows only the old flag and
    // not that the new one was stored.
    CKelEntity entity;
    EXPECT_FALSE(entity.SetExists(true));
    EXPECT_TRUE(entity.GetExists());
    EXPECT_TRUE(entity.SetExists(false));
    EXPECT_FALSE(entity.GetExists());
}

TEST(CKelEntityTest, CopyTakesVersionAndFlagButNotTheList)
{
    CKelEntity source;
    source.SetExists(true);
    CKelEntity listed;
    // The listed entity is on the stack. That works only because an entity does not delete what
    // its list names.
    source.GetEntityList().push_back(&listed);

    std::unique_ptr<CKelEntity> pCopy(source.Copy());
    // Class descriptors are compared by address: GetRuntimeClass must return the same object that
    // GetThisClass gives for the class.
    EXPECT_EQ(pCopy->GetRuntimeClass(), CKelEntity::GetThisClass());
    EXPECT_EQ(pCopy->GetVersion(), 500);
    EXPECT_TRUE(pCopy->GetExists());
    EXPECT_TRUE(pCopy->GetEntityList().empty());
}

TEST(CKelEntityTest, DeletingAnEntityLeavesWhatItListsAlive)
{
    auto pListed = std::make_unique<CKelEntity>();
    pListed->SetExists(true);
    auto* pLister = new CKelEntity;
    pLister->GetEntityList().push_back(pListed.get());
    // The entity also lists itself, so a destructor that deleted list members would delete the
    // object already being destroyed.
    pLister->GetEntityList().push_back(pLister);
    delete pLister;
    // A deleted member would be a use after free here.
    EXPECT_TRUE(pListed->GetExists());
}

TEST(CKelEntityTest, RuntimeClassNamesTheClassAndItsBase)
{
    const CKelEntity entity;
    const CRuntimeClass* pClass = entity.GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, "CKelEntity");
    EXPECT_EQ(pClass->m_pBaseClass, CObject::GetThisClass());
    EXPECT_STREQ(CObject::GetThisClass()->m_lpszClassName, "CObject");
    // The null base ends the chain that IsKindOf is checked against below.
    EXPECT_EQ(CObject::GetThisClass()->m_pBaseClass, nullptr);
    EXPECT_TRUE(entity.IsKindOf(CObject::GetThisClass()));
    EXPECT_TRUE(entity.IsKindOf(CKelEntity::GetThisClass()));
}

namespace
{

// The mixins' default and source constructors are for link classes only;
// these stand in for one.
class CTestResourceXRef : public CKelResourceXRef500
{
public:
    // With no argument the source is null, and the object then starts with the defaults, as the
    // tests below check.
    explicit CTestResourceXRef(const CTestResourceXRef* pSource = nullptr) : CKelResourceXRef500(pSource) {}
};

class CTestResourceLookup : public CKelResourceLookup500
{
public:
    explicit CTestResourceLookup(const CTestResourceLookup* pSource = nullptr) : CKelResourceLookup500(pSource) {}
};

class CTestArticleXRef : public CKelArticleXRef500
{
public:
    explicit CTestArticleXRef(const CTestArticleXRef* pSource = nullptr) : CKelArticleXRef500(pSource) {}
};

} // namespace

TEST(CKelLinkMixinTest, ResourceCrossReferenceCopiesItsTitleKey)
{
    // The key has to survive three separate paths: construction from a source pointer, copy
    // construction and assignment. Each can lose a field independently of the others.
    CTestResourceXRef source;
    EXPECT_EQ(source.GetXRefBRLK(), "");
    EXPECT_EQ(source.SetXRefBRLK("T000123"), "");

    const CTestResourceXRef fromPointer(&source);
    // Copies just the mixin part of source, through the mixin's own copy constructor.
    const CKelResourceXRef500 copied(source);
    CTestResourceXRef assigned;
    // Gives the target a different key first, so the assignment has to replace a value and not
    // merely fill an empty one.
    assigned.SetXRefBRLK("other");
    // The cast selects the mixin's assignment operator; without it the test class's implicit one
    // would be called.
    static_cast<CKelResourceXRef500&>(assigned) = source;

    // A braced list in a range-for needs one common type, hence the casts; &copied already has it.
    for (const CKelResourceXRef500* pMixin : {static_cast<const CKelResourceXRef500*>(&fromPointer), &copied,
                                               static_cast<const CKelResourceXRef500*>(&assigned)})
        EXPECT_EQ(pMixin->GetXRefBRLK(), "T000123");
}

TEST(CKelLinkMixinTest, ResourceLookupCopiesItsTitleKey)
{
    // The lookup mixin has its own key field and accessors, so it goes through the same three
    // paths separately.
    CTestResourceLookup source;
    EXPECT_EQ(source.GetLookupBRLK(), "");
    EXPECT_EQ(source.SetLookupBRLK("T000456"), "");

    const CTestResourceLookup fromPointer(&source);
    const CKelResourceLookup500 copied(source);
    CTestResourceLookup assigned;
    static_cast<CKelResourceLookup500&>(assigned) = source;

    for (const CKelResourceLookup500* pMixin : {static_cast<const CKelResourceLookup500*>(&fromPointer), &copied,
                                                 static_cast<const CKelResourceLookup500*>(&assigned)})
        EXPECT_EQ(pMixin->GetLookupBRLK(), "T000456");
}

TEST(CKelLinkMixinTest, ArticleCrossReferenceStartsAtTheLibrarySourceAndCopiesBothFields)
{
    CTestArticleXRef source;
    EXPECT_EQ(source.GetArticleSource(), 'L');
    EXPECT_EQ(source.GetArtKey(), "");
    // The value only has to differ from the default 'L'. A copy that fell back to its default
    // would otherwise look correct.
    EXPECT_EQ(source.SetArticleSource(static_cast<CArticleSource::Type>('Q')), CArticleSource::Library);
    EXPECT_EQ(source.SetArtKey("A77"), "");

    const CTestArticleXRef fromPointer(&source);
    const CKelArticleXRef500 copied(source);
    CTestArticleXRef assigned;
    static_cast<CKelArticleXRef500&>(assigned) = source;

    // Both fields are read from each of the three objects, so a path that copies the key but drops
    // the source code fails here.
    for (const CKelArticleXRef500* pMixin : {static_cast<const CKelArticleXRef500*>(&fromPointer), &copied,
                                              static_cast<const CKelArticleXRef500*>(&assigned)})
    {
        EXPECT_EQ(pMixin->GetArticleSource(), 'Q');
        EXPECT_EQ(pMixin->GetArtKey(), "A77");
    }
}
