// The three owners (title, article, subject): copies that copy every owned
// object into the same place and list the copies in order, deletion of
// everything owned, and link setters that hand back what they replace.
#include "KelArea500.h"
#include "KelAreaResourceXRef500.h"
#include "KelArticle500.h"
#include "KelAuthorResourceXRef500.h"
#include "KelBibjnl500.h"
#include "KelCountryResourceLookup500.h"
#include "KelDepartmentResourceLookup500.h"
#include "KelGMDResourceLookup500.h"
#include "KelImageResourceXRef500.h"
#include "KelKeywordResourceXRef500.h"
#include "KelLevelResourceLookup500.h"
#include "KelMarcnoteResourceXRef500.h"
#include "KelPartResourceXRef500.h"
#include "KelPublisherResourceLookup500.h"
#include "KelResource500.h"
#include "KelSeriesResourceXRef500.h"
#include "KelSubject500.h"
#include "KelSubjectResourceXRef500.h"
#include "KelTopicResourceXRef500.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A link object that counts its deletions, to see what an owner deletes.
int g_nDeleted = 0;

// Wraps any link class so that it can stand wherever the owner expects L. The owner sees only an L
// pointer, so the count rises only if deletion goes through a virtual destructor.
template <class L>
class CCounted : public L
{
public:
    explicit CCounted(const char* pszTag = "") { m_strTag = pszTag; }
    // The override keyword makes the compiler reject an L whose destructor is not virtual.
    ~CCounted() override { ++g_nDeleted; }
    std::string m_strTag;
};

// The class names of an EntityList, in order, with the level-to lookup
// marked, so that an order can be compared at a glance.
std::vector<std::string> ClassesOf(const CKelEntityList& entities)
{
    std::vector<std::string> vec;
    for (const CKelEntity* pEntity : entities)
    {
        std::string strName = pEntity->GetRuntimeClass()->m_lpszClassName;
        // The class check has to come first, because the static_cast is valid only for a level
        // lookup. Both level slots hold the same class, so without the mark their names would look
        // alike and a swapped order would pass.
        if (pEntity->IsKindOf(CKelLevelResourceLookup500::GetThisClass()) &&
            static_cast<const CKelLevelResourceLookup500*>(pEntity)->GetIsLevelTo())
            strName += " (to)";
        vec.push_back(strName);
    }
    return vec;
}

// The caller takes ownership; the tests hand it over by pushing the pointer into a title's or
// part's area list, which deletes it with its owner.
CKelAreaResourceXRef500* NewArea(const char* pszCode)
{
    auto* pArea = new CKelAreaResourceXRef500;
    pArea->SetCode(pszCode);
    return pArea;
}

} // namespace

TEST(CKelResource500Test, CopyGivesNewLookupsAndAreasInTheSamePlacesAndListsThemInOrder)
{
    CKelResource500 source;
    source.SetGMDResourceLookup(new CKelGMDResourceLookup500);
    source.GetGMDResourceLookup()->SetCode("BK");
    // Only the level-to slot is filled. The plain level slot stays null, so a copy that mixed up
    // the two slots of the same type would be caught.
    source.SetLevelToResourceLookup(new CKelLevelResourceLookup500);
    source.GetLevelToResourceLookup()->SetCode("L9");
    source.GetAreaResourceXRef().push_back(NewArea("A1"));
    source.GetAreaResourceXRef().push_back(NewArea("A2"));

    const CKelResource500 copy(&source);

    ASSERT_NE(copy.GetGMDResourceLookup(), nullptr);
    // A different address together with an equal code shows a real copy. A shared pointer would be
    // deleted by both titles.
    EXPECT_NE(copy.GetGMDResourceLookup(), source.GetGMDResourceLookup());
    EXPECT_EQ(copy.GetGMDResourceLookup()->GetCode(), "BK");
    ASSERT_NE(copy.GetLevelToResourceLookup(), nullptr);
    EXPECT_NE(copy.GetLevelToResourceLookup(), source.GetLevelToResourceLookup());
    EXPECT_TRUE(copy.GetLevelToResourceLookup()->GetIsLevelTo());
    EXPECT_EQ(copy.GetLevelToResourceLookup()->GetCode(), "L9");
    // A null slot is copied as null and adds no entry to the list.
    EXPECT_EQ(copy.GetLevelResourceLookup(), nullptr);
    ASSERT_EQ(copy.GetAreaResourceXRef().size(), 2u);
    EXPECT_EQ(copy.GetAreaResourceXRef().front()->GetCode(), "A1");
    EXPECT_EQ(copy.GetAreaResourceXRef().back()->GetCode(), "A2");
    EXPECT_NE(copy.GetAreaResourceXRef().front(), source.GetAreaResourceXRef().front());

    // Built from the copy's own pointers, so a match shows that the list names the very objects
    // the copy owns. The order is GMD lookup, level-to lookup, A1, A2, with no gaps for the empty
    // slots.
    const std::vector<const CKelEntity*> expected = {
        copy.GetGMDResourceLookup(), copy.GetLevelToResourceLookup(), copy.GetAreaResourceXRef().front(),
        copy.GetAreaResourceXRef().back()};
    // The list is turned into a vector of const pointers so that order, length and addresses are
    // compared in one step.
    EXPECT_EQ(std::vector<const CKelEntity*>(copy.GetEntityList().begin(), copy.GetEntityList().end()), expected);
}

TEST(CKelResource500Test, CopyListsEveryKindOfLinkInTheOrderOfLookupsThenLists)
{
    // Filled in an order of its own, so that the copy's order comes from
    // the copy alone.
    CKelResource500 source;
    // The links are filled in exactly the reverse of the expected order, part first and GMD lookup
    // last, so a list that followed insertion order would come out backwards.
    source.GetPartResourceXRef().push_back(new CKelPartResourceXRef500);
    source.GetTopicResourceXRef().push_back(new CKelTopicResourceXRef500);
    source.GetSeriesResourceXRef().push_back(new CKelSeriesResourceXRef500);
    source.GetKeywordResourceXRef().push_back(new CKelKeywordResourceXRef500);
    source.GetMarcnoteResourceXRef().push_back(new CKelMarcnoteResourceXRef500);
    source.GetImageResourceXRef().push_back(new CKelImageResourceXRef500);
    source.GetAuthorResourceXRef().push_back(new CKelAuthorResourceXRef500);
    source.GetAreaResourceXRef().push_back(new CKelAreaResourceXRef500);
    source.GetSubjectResourceXRef().push_back(new CKelSubjectResourceXRef500);
    source.SetDepartmentResourceLookup(new CKelDepartmentResourceLookup500);
    source.SetCountryResourceLookup(new CKelCountryResourceLookup500);
    source.SetLevelToResourceLookup(new CKelLevelResourceLookup500);
    source.SetLevelResourceLookup(new CKelLevelResourceLookup500);
    source.SetPublisherResourceLookup(new CKelPublisherResourceLookup500);
    source.SetGMDResourceLookup(new CKelGMDResourceLookup500);

    const CKelResource500 copy(&source);

    // Fifteen entries, one for each link filled above: the six single lookups, then one member
    // from each of the nine lists.
    const std::vector<std::string> expected = {
        "CKelGMDResourceLookup500",    "CKelPublisherResourceLookup500", "CKelLevelResourceLookup500",
        "CKelLevelResourceLookup500 (to)", "CKelCountryResourceLookup500", "CKelDepartmentResourceLookup500",
        "CKelSubjectResourceXRef500",  "CKelAreaResourceXRef500",        "CKelAuthorResourceXRef500",
        "CKelImageResourceXRef500",    "CKelMarcnoteResourceXRef500",    "CKelKeywordResourceXRef500",
        "CKelSeriesResourceXRef500",   "CKelTopicResourceXRef500",       "CKelPartResourceXRef500"};
    EXPECT_EQ(ClassesOf(copy.GetEntityList()), expected);
    // The flag must not spill over from the level-to copy to the plain level copy, which has the
    // same class.
    EXPECT_FALSE(copy.GetLevelResourceLookup()->GetIsLevelTo());
    // The source lists nothing: only copies are listed.
    EXPECT_TRUE(source.GetEntityList().empty());
}

TEST(CKelResource500Test, PartLinkCopiesItsWholeTitleAndListsItselfLast)
{
    CKelResource500 source;
    auto* pPart = new CKelPartResourceXRef500;
    pPart->SetTitle("Volume 2");
    pPart->SetXRefBRLK("T1");
    pPart->SetGMDResourceLookup(new CKelGMDResourceLookup500);
    pPart->GetAreaResourceXRef().push_back(NewArea("P1"));
    // A part inside a part: the copy has to recurse, since copying only the first level would
    // leave the sub-part shared or lost.
    auto* pSubPart = new CKelPartResourceXRef500;
    pSubPart->SetTitle("Volume 2, part 1");
    pPart->GetPartResourceXRef().push_back(pSubPart);
    source.GetPartResourceXRef().push_back(pPart);

    const CKelResource500 copy(&source);

    ASSERT_EQ(copy.GetPartResourceXRef().size(), 1u);
    // This is a non-owning pointer into the copy, valid as long as copy lives.
    const CKelPartResourceXRef500* pPartCopy = copy.GetPartResourceXRef().front();
    EXPECT_NE(pPartCopy, pPart);
    EXPECT_TRUE(pPartCopy->GetIsPart());
    EXPECT_EQ(pPartCopy->GetTitle(), "Volume 2");
    EXPECT_EQ(pPartCopy->GetXRefBRLK(), "T1");
    ASSERT_NE(pPartCopy->GetGMDResourceLookup(), nullptr);
    // The part's own links must be new objects too, otherwise the source part and its copy would
    // both delete the same lookup.
    EXPECT_NE(pPartCopy->GetGMDResourceLookup(), pPart->GetGMDResourceLookup());
    ASSERT_EQ(pPartCopy->GetPartResourceXRef().size(), 1u);
    EXPECT_NE(pPartCopy->GetPartResourceXRef().front(), pSubPart);
    EXPECT_EQ(pPartCopy->GetPartResourceXRef().front()->GetTitle(), "Volume 2, part 1");

    // The part's list holds its lookup, its area, its sub-part and finally the part itself. Code
    // that follows entity lists recursively therefore has to expect an object that names itself,
    // or it will not end.
    const std::vector<const CKelEntity*> expected = {pPartCopy->GetGMDResourceLookup(),
                                                     pPartCopy->GetAreaResourceXRef().front(),
                                                     pPartCopy->GetPartResourceXRef().front(), pPartCopy};
    EXPECT_EQ(std::vector<const CKelEntity*>(pPartCopy->GetEntityList().begin(), pPartCopy->GetEntityList().end()),
              expected);
}

TEST(CKelResource500Test, DeletingATitleDeletesItsLookupsAndListMembersWithTheirOwn)
{
    // The counter is shared by the tests in this file, so it is reset before the objects whose
    // deletion is counted are made.
    g_nDeleted = 0;
    auto* pResource = new CKelResource500;
    pResource->SetGMDResourceLookup(new CCounted<CKelGMDResourceLookup500>);
    pResource->SetCountryResourceLookup(new CCounted<CKelCountryResourceLookup500>);
    pResource->SetPublisherResourceLookup(new CCounted<CKelPublisherResourceLookup500>);
    pResource->SetLevelResourceLookup(new CCounted<CKelLevelResourceLookup500>);
    pResource->SetLevelToResourceLookup(new CCounted<CKelLevelResourceLookup500>);
    pResource->SetDepartmentResourceLookup(new CCounted<CKelDepartmentResourceLookup500>);
    pResource->GetSubjectResourceXRef().push_back(new CCounted<CKelSubjectResourceXRef500>);
    pResource->GetAuthorResourceXRef().push_back(new CCounted<CKelAuthorResourceXRef500>);
    pResource->GetImageResourceXRef().push_back(new CCounted<CKelImageResourceXRef500>);
    pResource->GetMarcnoteResourceXRef().push_back(new CCounted<CKelMarcnoteResourceXRef500>);
    pResource->GetKeywordResourceXRef().push_back(new CCounted<CKelKeywordResourceXRef500>);
    pResource->GetSeriesResourceXRef().push_back(new CCounted<CKelSeriesResourceXRef500>);
    pResource->GetTopicResourceXRef().push_back(new CCounted<CKelTopicResourceXRef500>);
    // Two members in one list, so a destructor that deleted only the first would leave the total
    // one short.
    pResource->GetAreaResourceXRef().push_back(new CCounted<CKelAreaResourceXRef500>);
    pResource->GetAreaResourceXRef().push_back(new CCounted<CKelAreaResourceXRef500>);
    auto* pPart = new CCounted<CKelPartResourceXRef500>;
    // The part owns counted objects of its own, which are deleted only if the title deletes the
    // part as a complete object.
    pPart->SetGMDResourceLookup(new CCounted<CKelGMDResourceLookup500>);
    pPart->GetTopicResourceXRef().push_back(new CCounted<CKelTopicResourceXRef500>);
    pResource->GetPartResourceXRef().push_back(pPart);
    // Listed only: the title never deletes what it merely lists.
    CKelArea500 listed;
    // The listed object is on the stack, so a title that deleted its list members would free
    // memory that never came from the heap.
    pResource->GetEntityList().push_back(&listed);

    delete pResource;
    // Six lookups, nine list members (seven single ones and two areas), one part and the two
    // objects that part owns: 18. A lower total means a leak, a higher one a double delete.
    EXPECT_EQ(g_nDeleted, 6 + 9 + 1 + 2);
}

TEST(CKelResource500Test, LinkSetterHandsBackTheObjectItReplacesUndeleted)
{
    g_nDeleted = 0;
    CKelResource500 resource;
    auto* pOld = new CCounted<CKelGMDResourceLookup500>("old");
    // The slot was empty, so there is nothing to hand back.
    EXPECT_EQ(resource.SetGMDResourceLookup(pOld), nullptr);
    // The title now owns the new lookup, and ownership of the old one passes to the caller.
    // Ignoring the return value would leak it.
    CKelGMDResourceLookup500* pReturned = resource.SetGMDResourceLookup(new CCounted<CKelGMDResourceLookup500>("new"));
    EXPECT_EQ(pReturned, pOld);
    EXPECT_EQ(g_nDeleted, 0);
    // The downcast is valid because pOld was made as a CCounted. Reading the tag also shows that
    // the object is still intact after being replaced.
    EXPECT_EQ(static_cast<CCounted<CKelGMDResourceLookup500>*>(pReturned)->m_strTag, "old");
    // Setting a link does not add it to the entity list; the earlier tests find entries there
    // after a copy.
    EXPECT_TRUE(resource.GetEntityList().empty());
    // Only the old lookup is deleted by hand; the new one goes with resource at the end of the
    // test.
    delete pReturned;
}

TEST(CKelResource500Test, LevelToSetterWithNullOnlyHandsBackThePrevious)
{
    CKelResource500 resource;
    auto* pLevel = new CKelLevelResourceLookup500;
    auto* pLevelTo = new CKelLevelResourceLookup500;
    resource.SetLevelResourceLookup(pLevel);
    // Both slots are filled with objects of one class, and the setter itself marks the level-to
    // object: nothing here sets the flag directly.
    EXPECT_EQ(resource.SetLevelToResourceLookup(pLevelTo), nullptr);
    EXPECT_TRUE(pLevelTo->GetIsLevelTo());
    EXPECT_FALSE(pLevel->GetIsLevelTo());

    // The setter marks the lookup it is given, so null has to be handled apart: the slot is
    // emptied and no flag is touched. The unique_ptr takes over the object handed back.
    std::unique_ptr<CKelLevelResourceLookup500> pReturned(resource.SetLevelToResourceLookup(nullptr));
    EXPECT_EQ(pReturned.get(), pLevelTo);
    EXPECT_EQ(resource.GetLevelToResourceLookup(), nullptr);
    // Clearing the level-to slot leaves the plain level slot alone.
    EXPECT_EQ(resource.GetLevelResourceLookup(), pLevel);
    // The flag stays set on the lookup after it has left the slot.
    EXPECT_TRUE(pReturned->GetIsLevelTo());
    EXPECT_TRUE(resource.GetEntityList().empty());
}

TEST(CKelSubject500Test, CopyCopiesNestedReferencesAndOutlivesItsSource)
{
    auto pSource = std::make_unique<CKelSubject500>();
    auto* pFirst = new CKelSubject500;
    pFirst->SetName("Birds");
    auto* pNested = new CKelSubject500;
    pNested->SetName("Ornithology");
    // Nested under the other kind of reference than its parent, so a copy that confused the two
    // lists would show.
    pFirst->GetSeenAlsoFrom().push_back(pNested);
    auto* pSecond = new CKelSubject500;
    pSecond->SetName("Fowl");
    pSource->GetSeenFrom().push_back(pFirst);
    pSource->GetSeenFrom().push_back(pSecond);

    const CKelSubject500 copy(pSource.get());
    // The source and everything it owns are gone before the checks, so a pointer still shared with
    // it would read freed memory below.
    pSource.reset();

    ASSERT_EQ(copy.GetSeenFrom().size(), 2u);
    const CKelSubject500* pFirstCopy = copy.GetSeenFrom().front();
    const CKelSubject500* pSecondCopy = copy.GetSeenFrom().back();
    EXPECT_EQ(pFirstCopy->GetName(), "Birds");
    EXPECT_EQ(pSecondCopy->GetName(), "Fowl");
    ASSERT_EQ(pFirstCopy->GetSeenAlsoFrom().size(), 1u);
    EXPECT_EQ(pFirstCopy->GetSeenAlsoFrom().front()->GetName(), "Ornithology");
    // The nested reference belongs to "Birds" and must not be lifted up to the top-level copy.
    EXPECT_TRUE(copy.GetSeenAlsoFrom().empty());

    // Only the direct references are listed here, in their source order; deeper ones do not appear
    // at this level.
    const std::vector<const CKelEntity*> expected = {pFirstCopy, pSecondCopy};
    EXPECT_EQ(std::vector<const CKelEntity*>(copy.GetEntityList().begin(), copy.GetEntityList().end()), expected);
    // The nested copy is listed by the subject that owns it.
    ASSERT_EQ(pFirstCopy->GetEntityList().size(), 1u);
    EXPECT_EQ(pFirstCopy->GetEntityList().front(), pFirstCopy->GetSeenAlsoFrom().front());
}

TEST(CKelArticle500Test, CopyListsTheJournalFirstThenTheSubject)
{
    CKelArticle500 source;
    auto* pSubject = new CKelSubject500;
    pSubject->SetName("Weather");
    // The subject is added before the journal is set, so the journal's first place in the copy's
    // list does not come from the filling order.
    source.GetSubject().push_back(pSubject);
    auto* pJournal = new CKelBibjnl500;
    pJournal->SetDesc("Skies Monthly");
    EXPECT_EQ(source.SetBibjnl(pJournal), nullptr);

    const CKelArticle500 copy(&source);

    ASSERT_NE(copy.GetBibjnl(), nullptr);
    // The source still owns pJournal, so the copy needs a journal of its own for both articles to
    // be deleted without a clash.
    EXPECT_NE(copy.GetBibjnl(), pJournal);
    EXPECT_EQ(copy.GetBibjnl()->GetDesc(), "Skies Monthly");
    ASSERT_EQ(copy.GetSubject().size(), 1u);
    EXPECT_NE(copy.GetSubject().front(), pSubject);
    const std::vector<const CKelEntity*> expected = {copy.GetBibjnl(), copy.GetSubject().front()};
    EXPECT_EQ(std::vector<const CKelEntity*>(copy.GetEntityList().begin(), copy.GetEntityList().end()), expected);
}

TEST(CKelArticle500Test, JournalSetterHandsBackThePreviousJournalUndeleted)
{
    CKelArticle500 article;
    auto* pOld = new CKelBibjnl500;
    pOld->SetCode("OLD");
    article.SetBibjnl(pOld);
    // The unique_ptr deletes the old journal, while the new one belongs to article.
    std::unique_ptr<CKelBibjnl500> pReturned(article.SetBibjnl(new CKelBibjnl500));
    EXPECT_EQ(pReturned.get(), pOld);
    // Reading the code back shows that the replaced journal is still alive with its contents.
    EXPECT_EQ(pReturned->GetCode(), "OLD");
}
