// CKelResource500: one title (resource) of the catalogue with everything
// that hangs on it: six looked-up codes and nine lists of cross-references,
// each a link object that the resource owns. Deleting the resource deletes
// them. A link-pointer setter hands back the object it replaces, which the
// caller then owns; a list member is added by appending it to the list.
// A copy copies every link object by its own copying construction and
// appends each copy to its EntityList: the lookups in the order GMD,
// publisher, level, level-to, country, department, then the lists in the
// order subject, area, author, image, MARC note, keyword, series, topic,
// part. DateAdded starts at today.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <list>
#include <utility>

// Forward declarations are enough for pointers and lists of pointers. Including the headers
// instead would close a circle, since CKelPartResourceXRef500 derives from CKelResource500 and its
// header includes this one. Code that reads or deletes a link object needs that link's own header.
class CKelAreaResourceXRef500;
class CKelAuthorResourceXRef500;
class CKelCountryResourceLookup500;
class CKelDepartmentResourceLookup500;
class CKelGMDResourceLookup500;
class CKelImageResourceXRef500;
class CKelKeywordResourceXRef500;
class CKelLevelResourceLookup500;
class CKelMarcnoteResourceXRef500;
class CKelPartResourceXRef500;
class CKelPublisherResourceLookup500;
class CKelSeriesResourceXRef500;
class CKelSubjectResourceXRef500;
class CKelTopicResourceXRef500;

// Ownership is by raw pointer, so a link object may hang on one title and in one place only; with
// two holders it would be deleted twice. The setters and list getters do not add to EntityList; a
// link set by hand is not entered there by this class.
class CKelResource500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelResource500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelResource500(const CKelResource500* pSource = nullptr);
    // Overrides a virtual destructor of the entity base, so deleting a title through a CKelEntity
    // pointer deletes its links too.
    ~CKelResource500() override;
    // The copy shares no link object with its source, so changing a link of one leaves the other
    // alone.
    [[nodiscard]] CKelEntity* Copy() const override;

    bool GetIsPart() const { return m_bIsPart; }
    // A plain flag: changing it does not move the title into or out of a part list.
    bool SetIsPart(bool b) { return std::exchange(m_bIsPart, b); }
    CText GetBRLK() const { return m_strBRLK; }
    // Changes the key of the title alone. The link objects are not visited, so keys that they hold
    // stay as they were and have to be set separately.
    CText SetBRLK(const char* psz) { return std::exchange(m_strBRLK, CText(psz)); }
    CText GetTitle() const { return m_strTitle; }
    CText SetTitle(const char* psz) { return std::exchange(m_strTitle, CText(psz)); }
    CText GetSOR() const { return m_strSOR; }
    CText SetSOR(const char* psz) { return std::exchange(m_strSOR, CText(psz)); }
    CText GetEdition() const { return m_strEdition; }
    CText SetEdition(const char* psz) { return std::exchange(m_strEdition, CText(psz)); }
    CText GetAdditionalEdition() const { return m_strAdditionalEdition; }
    CText SetAdditionalEdition(const char* psz) { return std::exchange(m_strAdditionalEdition, CText(psz)); }
    CText GetPublisherYear() const { return m_strPublisherYear; }
    // The year is a text of the title itself, not of the publisher lookup, so replacing that
    // lookup leaves it in place.
    CText SetPublisherYear(const char* psz) { return std::exchange(m_strPublisherYear, CText(psz)); }
    CText GetPhysicalDescription() const { return m_strPhysicalDescription; }
    CText SetPhysicalDescription(const char* psz) { return std::exchange(m_strPhysicalDescription, CText(psz)); }
    CText GetISBN() const { return m_strISBN; }
    // Does no check-digit test and does not remove hyphens.
    CText SetISBN(const char* psz) { return std::exchange(m_strISBN, CText(psz)); }
    CText GetControlNumber() const { return m_strControlNumber; }
    CText SetControlNumber(const char* psz) { return std::exchange(m_strControlNumber, CText(psz)); }
    CText GetClassification() const { return m_strClassification; }
    CText SetClassification(const char* psz) { return std::exchange(m_strClassification, CText(psz)); }
    CText GetDeweySuffix() const { return m_strDeweySuffix; }
    // Classification, DeweySuffix and DeweyDiff are stored apart; setting one does not work out
    // the others.
    CText SetDeweySuffix(const char* psz) { return std::exchange(m_strDeweySuffix, CText(psz)); }
    CText GetNotes() const { return m_strNotes; }
    CText SetNotes(const char* psz) { return std::exchange(m_strNotes, CText(psz)); }
    double GetPrice() const { return m_dPrice; }
    double SetPrice(double d) { return std::exchange(m_dPrice, d); }
    CDate GetDateAdded() const { return m_dateDateAdded; }
    // On a new title the first call returns the system date of its construction, not an empty
    // date.
    CDate SetDateAdded(const CDate& date) { return std::exchange(m_dateDateAdded, date); }
    long GetBookings() const { return m_nBookings; }
    // Sets the count outright. From 4, SetBookings(GetBookings() + 1) stores 5 and returns 4;
    // FailedBookings is a separate count that this leaves alone.
    long SetBookings(long n) { return std::exchange(m_nBookings, n); }
    long GetFailedBookings() const { return m_nFailedBookings; }
    long SetFailedBookings(long n) { return std::exchange(m_nFailedBookings, n); }
    int GetDeweyDiff() const { return m_nDeweyDiff; }
    int SetDeweyDiff(int n) { return std::exchange(m_nDeweyDiff, n); }
    CText GetDownload() const { return m_strDownload; }
    CText SetDownload(const char* psz) { return std::exchange(m_strDownload, CText(psz)); }
    CText GetRRClassification() const { return m_strRRClassification; }
    CText SetRRClassification(const char* psz) { return std::exchange(m_strRRClassification, CText(psz)); }
    CText GetCDLoad() const { return m_strCDLoad; }
    CText SetCDLoad(const char* psz) { return std::exchange(m_strCDLoad, CText(psz)); }
    CText GetChange() const { return m_strChange; }
    CText SetChange(const char* psz) { return std::exchange(m_strChange, CText(psz)); }
    CText GetLastUPDVER() const { return m_strLastUPDVER; }
    CText SetLastUPDVER(const char* psz) { return std::exchange(m_strLastUPDVER, CText(psz)); }

    // Lends the object: the title still owns it, and the result is null when no lookup is set. The
    // pointer must not be used once the title is deleted. The other lookup getters follow the same
    // rule.
    CKelGMDResourceLookup500* GetGMDResourceLookup() const { return m_pGMDResourceLookup; }
    // With A set, passing B returns A, and passing null then returns B and leaves the title
    // without a lookup. Passing the pointer already held returns that same pointer, which the
    // title still uses, so the caller must not delete it in that case. The other lookup setters
    // behave alike.
    CKelGMDResourceLookup500* SetGMDResourceLookup(CKelGMDResourceLookup500* p) { return std::exchange(m_pGMDResourceLookup, p); }
    CKelCountryResourceLookup500* GetCountryResourceLookup() const { return m_pCountryResourceLookup; }
    CKelCountryResourceLookup500* SetCountryResourceLookup(CKelCountryResourceLookup500* p) { return std::exchange(m_pCountryResourceLookup, p); }
    CKelPublisherResourceLookup500* GetPublisherResourceLookup() const { return m_pPublisherResourceLookup; }
    CKelPublisherResourceLookup500* SetPublisherResourceLookup(CKelPublisherResourceLookup500* p) { return std::exchange(m_pPublisherResourceLookup, p); }
    CKelLevelResourceLookup500* GetLevelResourceLookup() const { return m_pLevelResourceLookup; }
    // Unlike SetLevelToResourceLookup, this leaves the IsLevelTo mark of p as it finds it.
    CKelLevelResourceLookup500* SetLevelResourceLookup(CKelLevelResourceLookup500* p) { return std::exchange(m_pLevelResourceLookup, p); }
    CKelLevelResourceLookup500* GetLevelToResourceLookup() const { return m_pLevelToResourceLookup; }
    // Also marks a lookup it is given as the level-to lookup (IsLevelTo).
    CKelLevelResourceLookup500* SetLevelToResourceLookup(CKelLevelResourceLookup500* p);
    CKelDepartmentResourceLookup500* GetDepartmentResourceLookup() const { return m_pDepartmentResourceLookup; }
    CKelDepartmentResourceLookup500* SetDepartmentResourceLookup(CKelDepartmentResourceLookup500* p) { return std::exchange(m_pDepartmentResourceLookup, p); }
    // Returns the live list, so push_back hands an object made with new to the title. Erasing a
    // node or clearing the list drops the pointer without deleting the object, which the caller
    // then has to do. The other non-const list getters work the same way.
    std::list<CKelSubjectResourceXRef500*>& GetSubjectResourceXRef() { return m_SubjectResourceXRef; }
    // The const list fixes which pointers it holds, not the objects behind them: the elements
    // point to non-const links, whose fields can still be changed through a const title.
    const std::list<CKelSubjectResourceXRef500*>& GetSubjectResourceXRef() const { return m_SubjectResourceXRef; }
    std::list<CKelAuthorResourceXRef500*>& GetAuthorResourceXRef() { return m_AuthorResourceXRef; }
    const std::list<CKelAuthorResourceXRef500*>& GetAuthorResourceXRef() const { return m_AuthorResourceXRef; }
    std::list<CKelImageResourceXRef500*>& GetImageResourceXRef() { return m_ImageResourceXRef; }
    const std::list<CKelImageResourceXRef500*>& GetImageResourceXRef() const { return m_ImageResourceXRef; }
    std::list<CKelMarcnoteResourceXRef500*>& GetMarcnoteResourceXRef() { return m_MarcnoteResourceXRef; }
    const std::list<CKelMarcnoteResourceXRef500*>& GetMarcnoteResourceXRef() const { return m_MarcnoteResourceXRef; }
    std::list<CKelKeywordResourceXRef500*>& GetKeywordResourceXRef() { return m_KeywordResourceXRef; }
    const std::list<CKelKeywordResourceXRef500*>& GetKeywordResourceXRef() const { return m_KeywordResourceXRef; }
    std::list<CKelSeriesResourceXRef500*>& GetSeriesResourceXRef() { return m_SeriesResourceXRef; }
    const std::list<CKelSeriesResourceXRef500*>& GetSeriesResourceXRef() const { return m_SeriesResourceXRef; }
    // A part has lists of its own, so code that walks everything below a title has to recurse. A
    // title must not be reachable from its own parts, because copying and deleting both follow
    // this list downwards.
    std::list<CKelPartResourceXRef500*>& GetPartResourceXRef() { return m_PartResourceXRef; }
    const std::list<CKelPartResourceXRef500*>& GetPartResourceXRef() const { return m_PartResourceXRef; }
    std::list<CKelTopicResourceXRef500*>& GetTopicResourceXRef() { return m_TopicResourceXRef; }
    const std::list<CKelTopicResourceXRef500*>& GetTopicResourceXRef() const { return m_TopicResourceXRef; }
    std::list<CKelAreaResourceXRef500*>& GetAreaResourceXRef() { return m_AreaResourceXRef; }
    const std::list<CKelAreaResourceXRef500*>& GetAreaResourceXRef() const { return m_AreaResourceXRef; }

    // CKelPartResourceXRef500 declares its own pair; a derived class without one would come here
    // with its own, larger nSize.
    static void* operator new(std::size_t nSize);
    // Runs after the destructor, so the links are already deleted when the title's own memory is
    // returned.
    static void operator delete(void* p) noexcept;

private:
    // Copies the source's link objects in the order above.
    void CopyLinks(const CKelResource500& source);
    // Deletes every link object: the lookups, then every list member.
    void DeleteLinks();

    bool m_bIsPart = false;
    // A plain field added here also needs an assignment in the copying constructor, or a copy
    // keeps the default.
    CText m_strBRLK;
    CText m_strTitle;
    CText m_strSOR;
    CText m_strEdition;
    CText m_strAdditionalEdition;
    CText m_strPublisherYear;
    CText m_strPhysicalDescription;
    CText m_strISBN;
    CText m_strControlNumber;
    CText m_strClassification;
    CText m_strDeweySuffix;
    CText m_strNotes;
    double m_dPrice = 0.0;
    // Evaluated for each title that is built, a copy included, where the constructor body then
    // overwrites it.
    CDate m_dateDateAdded = CDate::GetSysDate();
    long m_nBookings = 0;
    long m_nFailedBookings = 0;
    int m_nDeweyDiff = 0;
    CText m_strDownload;
    CText m_strRRClassification;
    CText m_strCDLoad;
    CText m_strChange;
    CText m_strLastUPDVER;
    // Null means that no lookup is set. The initialisers are needed because DeleteLinks reads all
    // six pointers, even when a copy fails before each has been assigned.
    CKelGMDResourceLookup500* m_pGMDResourceLookup = nullptr;
    CKelCountryResourceLookup500* m_pCountryResourceLookup = nullptr;
    CKelPublisherResourceLookup500* m_pPublisherResourceLookup = nullptr;
    CKelLevelResourceLookup500* m_pLevelResourceLookup = nullptr;
    CKelLevelResourceLookup500* m_pLevelToResourceLookup = nullptr;
    CKelDepartmentResourceLookup500* m_pDepartmentResourceLookup = nullptr;
    // A new link member needs a line in CopyLinks and one in DeleteLinks as well; without the
    // first, copies lose it, and without the second, its objects outlive the title.
    std::list<CKelSubjectResourceXRef500*> m_SubjectResourceXRef;
    std::list<CKelAuthorResourceXRef500*> m_AuthorResourceXRef;
    std::list<CKelImageResourceXRef500*> m_ImageResourceXRef;
    std::list<CKelMarcnoteResourceXRef500*> m_MarcnoteResourceXRef;
    std::list<CKelKeywordResourceXRef500*> m_KeywordResourceXRef;
    std::list<CKelSeriesResourceXRef500*> m_SeriesResourceXRef;
    std::list<CKelPartResourceXRef500*> m_PartResourceXRef;
    std::list<CKelTopicResourceXRef500*> m_TopicResourceXRef;
    std::list<CKelAreaResourceXRef500*> m_AreaResourceXRef;
};
