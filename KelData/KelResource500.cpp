/*
 * Copies a title together with the link objects it owns, and deletes them with it. The constructor
 * takes the plain fields first and then calls CopyLinks, which clones the lookups and list
 * members; DeleteLinks undoes this, both from the destructor and when a copy fails halfway.
 * Cloning recurses through parts, since a part is itself a title with links. The link headers are
 * included because making and deleting these objects needs their complete types.
 */
#include "KelResource500.h"

#include "KelAreaResourceXRef500.h"
#include "KelAuthorResourceXRef500.h"
#include "KelCountryResourceLookup500.h"
#include "KelDepartmentResourceLookup500.h"
#include "KelGMDResourceLookup500.h"
#include "KelImageResourceXRef500.h"
#include "KelKeywordResourceXRef500.h"
#include "KelLevelResourceLookup500.h"
#include "KelMarcnoteResourceXRef500.h"
#include "KelPartResourceXRef500.h"
#include "KelPublisherResourceLookup500.h"
#include "KelSeriesResourceXRef500.h"
#include "KelSubjectResourceXRef500.h"
#include "KelTopicResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelResource500, CKelEntity)

CKelResource500::CKelResource500(const CKelResource500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_bIsPart = pSource->m_bIsPart;
    m_strBRLK = pSource->m_strBRLK;
    m_strTitle = pSource->m_strTitle;
    m_strSOR = pSource->m_strSOR;
    m_strEdition = pSource->m_strEdition;
    m_strAdditionalEdition = pSource->m_strAdditionalEdition;
    m_strPublisherYear = pSource->m_strPublisherYear;
    m_strPhysicalDescription = pSource->m_strPhysicalDescription;
    m_strISBN = pSource->m_strISBN;
    m_strControlNumber = pSource->m_strControlNumber;
    m_strClassification = pSource->m_strClassification;
    m_strDeweySuffix = pSource->m_strDeweySuffix;
    m_strNotes = pSource->m_strNotes;
    m_dPrice = pSource->m_dPrice;
    // Replaces the system date that the member initialiser has just set, so a copy keeps the day
    // of its source.
    m_dateDateAdded = pSource->m_dateDateAdded;
    m_nBookings = pSource->m_nBookings;
    m_nFailedBookings = pSource->m_nFailedBookings;
    m_nDeweyDiff = pSource->m_nDeweyDiff;
    m_strDownload = pSource->m_strDownload;
    m_strRRClassification = pSource->m_strRRClassification;
    m_strCDLoad = pSource->m_strCDLoad;
    m_strChange = pSource->m_strChange;
    m_strLastUPDVER = pSource->m_strLastUPDVER;
    // A constructor that throws gets no destructor call for its own class, so the links made so
    // far have to be deleted here. If copying the country fails, the level copies may already
    // exist, while the department pointer is still null and the lists are empty.
    try
    {
        CopyLinks(*pSource);
    }
    catch (...)
    {
        DeleteLinks();
        // Rethrown so that new releases the memory and the caller does not receive a half-copied
        // title.
        throw;
    }
}

CKelEntity* CKelResource500::Copy() const
{
    return new CKelResource500(this);
}

CKelResource500::~CKelResource500()
{
    // The lists hold raw pointers, so destroying them would free their nodes but not the link
    // objects.
    DeleteLinks();
}

void CKelResource500::CopyLinks(const CKelResource500& source)
{
    CKelEntityList& entities = GetEntityList();
    KelCopyOwnedPointer(source.m_pGMDResourceLookup, m_pGMDResourceLookup, entities);
    KelCopyOwnedPointer(source.m_pPublisherResourceLookup, m_pPublisherResourceLookup, entities);
    KelCopyOwnedPointer(source.m_pLevelResourceLookup, m_pLevelResourceLookup, entities);
    if (source.m_pLevelToResourceLookup)
    {
        // Goes through the setter so that the copy is marked as level-to. The returned pointer can
        // be dropped, as it is still null during construction.
        SetLevelToResourceLookup(new CKelLevelResourceLookup500(source.m_pLevelToResourceLookup));
        // Comes after the member holds the pointer: if push_back throws, DeleteLinks still finds
        // the object.
        entities.push_back(m_pLevelToResourceLookup);
    }
    KelCopyOwnedPointer(source.m_pCountryResourceLookup, m_pCountryResourceLookup, entities);
    KelCopyOwnedPointer(source.m_pDepartmentResourceLookup, m_pDepartmentResourceLookup, entities);

    KelCopyOwnedList(source.m_SubjectResourceXRef, m_SubjectResourceXRef, entities);
    KelCopyOwnedList(source.m_AreaResourceXRef, m_AreaResourceXRef, entities);
    KelCopyOwnedList(source.m_AuthorResourceXRef, m_AuthorResourceXRef, entities);
    KelCopyOwnedList(source.m_ImageResourceXRef, m_ImageResourceXRef, entities);
    KelCopyOwnedList(source.m_MarcnoteResourceXRef, m_MarcnoteResourceXRef, entities);
    KelCopyOwnedList(source.m_KeywordResourceXRef, m_KeywordResourceXRef, entities);
    KelCopyOwnedList(source.m_SeriesResourceXRef, m_SeriesResourceXRef, entities);
    KelCopyOwnedList(source.m_TopicResourceXRef, m_TopicResourceXRef, entities);
    // Each part copy runs the CKelResource500 constructor again: a title with 2 parts of 3
    // subjects each gets 2 new parts and, below them, 6 new subject links.
    KelCopyOwnedList(source.m_PartResourceXRef, m_PartResourceXRef, entities);
}

void CKelResource500::DeleteLinks()
{
    // Follows the order of the member declarations, not that of CopyLinks, and has to accept null
    // pointers and empty lists.
    KelDeleteOwnedPointer(m_pGMDResourceLookup);
    KelDeleteOwnedPointer(m_pCountryResourceLookup);
    KelDeleteOwnedPointer(m_pPublisherResourceLookup);
    KelDeleteOwnedPointer(m_pLevelResourceLookup);
    KelDeleteOwnedPointer(m_pLevelToResourceLookup);
    KelDeleteOwnedPointer(m_pDepartmentResourceLookup);
    KelDeleteOwnedList(m_SubjectResourceXRef);
    KelDeleteOwnedList(m_AuthorResourceXRef);
    KelDeleteOwnedList(m_ImageResourceXRef);
    KelDeleteOwnedList(m_MarcnoteResourceXRef);
    KelDeleteOwnedList(m_KeywordResourceXRef);
    KelDeleteOwnedList(m_SeriesResourceXRef);
    KelDeleteOwnedList(m_PartResourceXRef);
    KelDeleteOwnedList(m_TopicResourceXRef);
    KelDeleteOwnedList(m_AreaResourceXRef);
}

CKelLevelResourceLookup500* CKelResource500::SetLevelToResourceLookup(CKelLevelResourceLookup500* p)
{
    // Null clears the link and leaves nothing to mark; the lookup that is handed back keeps its
    // own mark.
    if (p)
        p->SetIsLevelTo(true);
    return std::exchange(m_pLevelToResourceLookup, p);
}

void* CKelResource500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelResource500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
