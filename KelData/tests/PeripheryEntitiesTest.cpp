// Code tables, authorities, titles, articles, journals, categories and every
// link class: the default of every field, copies that take every field while
// their entity part starts afresh, the class a copy has, and links that list
// themselves.
#include "KelArea500.h"
#include "KelAreaResourceXRef500.h"
#include "KelArticle500.h"
#include "KelAuthor500.h"
#include "KelAuthorArticleXRef500.h"
#include "KelAuthorResourceXRef500.h"
#include "KelBLC500.h"
#include "KelBibjnl500.h"
#include "KelCountry500.h"
#include "KelCountryResourceLookup500.h"
#include "KelDepartment500.h"
#include "KelDepartmentResourceLookup500.h"
#include "KelGMD500.h"
#include "KelGMDResourceLookup500.h"
#include "KelImage500.h"
#include "KelImageResourceXRef500.h"
#include "KelKeyword500.h"
#include "KelKeywordArticleXRef500.h"
#include "KelKeywordResourceXRef500.h"
#include "KelLevel500.h"
#include "KelLevelResourceLookup500.h"
#include "KelMarcnote500.h"
#include "KelMarcnoteResourceXRef500.h"
#include "KelPartResourceXRef500.h"
#include "KelPublisher500.h"
#include "KelPublisherResourceLookup500.h"
#include "KelRLC500.h"
#include "KelResource500.h"
#include "KelSeries500.h"
#include "KelSeriesResourceXRef500.h"
#include "KelSubject500.h"
#include "KelSubjectArticleXRef500.h"
#include "KelSubjectResourceXRef500.h"
#include "KelTopic500.h"
#include "KelTopicResourceXRef500.h"

#include "FieldProbe.h"

#include "QORDB32/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace
{

// Runs one set of typed tests over eighteen record classes and seventeen link classes, driven by
// tables instead of hand-written checks for each class. FieldsOf<E> gives the probes for the
// fields E itself adds, and the two traits templates give the expected class name, the copy
// behaviour and the record a link is built on. The copy tests fill a source through the probes,
// copy it, and read the copy back through the same probes; a link is probed once as its Base and
// once as itself. Dates that default to today need the clock fixed by the fixture before any
// object or table is built. FieldsOf and both traits templates have no general definition, so a
// class put in a type list without its specializations breaks the build.
template <class E>
std::vector<SFieldProbe<E>> FieldsOf();

// The specialization names no argument after FieldsOf: the compiler deduces E from the return
// type, so SFieldProbe<CKelArea500> is what ties this table to CKelArea500. Specializations have
// to stand above the first use of FieldsOf for their class, which is why the tables come before
// the tests.
template <>
std::vector<SFieldProbe<CKelArea500>> FieldsOf()
{
    // Each row gives a label, the getter, the setter, the value to fill in and the expected
    // default, in that order. The fill value must differ from the default, or a copy that dropped
    // the field would still pass. Text fields are filled with their own name, so two text fields
    // swapped in a copy show up: Code would read "Description".
    return {
        Field("Code", &CKelArea500::GetCode, &CKelArea500::SetCode, "Code", CText()),
        Field("Description", &CKelArea500::GetDescription, &CKelArea500::SetDescription, "Description", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelCountry500>> FieldsOf()
{
    return {
        Field("Code", &CKelCountry500::GetCode, &CKelCountry500::SetCode, "Code", CText()),
        Field("Description", &CKelCountry500::GetDescription, &CKelCountry500::SetDescription, "Description", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelDepartment500>> FieldsOf()
{
    return {
        Field("Code", &CKelDepartment500::GetCode, &CKelDepartment500::SetCode, "Code", CText()),
        Field("Description", &CKelDepartment500::GetDescription, &CKelDepartment500::SetDescription, "Description", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelGMD500>> FieldsOf()
{
    return {
        Field("Code", &CKelGMD500::GetCode, &CKelGMD500::SetCode, "Code", CText()),
        Field("Description", &CKelGMD500::GetDescription, &CKelGMD500::SetDescription, "Description", CText()),
        Field("BRType", &CKelGMD500::GetBRType, &CKelGMD500::SetBRType, "BRType", CText()),
        Field("BriefDescription", &CKelGMD500::GetBriefDescription, &CKelGMD500::SetBriefDescription, "BriefDescription", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelLevel500>> FieldsOf()
{
    // Order is a number among text fields. It is filled with 3 against a default of 0, and the
    // casts spell out the type of both values.
    return {
        Field("Code", &CKelLevel500::GetCode, &CKelLevel500::SetCode, "Code", CText()),
        Field("Order", &CKelLevel500::GetOrder, &CKelLevel500::SetOrder, int(3), int(0)),
        Field("Description", &CKelLevel500::GetDescription, &CKelLevel500::SetDescription, "Description", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelImage500>> FieldsOf()
{
    return {
        Field("Type", &CKelImage500::GetType, &CKelImage500::SetType, "Type", CText()),
        Field("BRLK", &CKelImage500::GetBRLK, &CKelImage500::SetBRLK, "BRLK", CText()),
        Field("Desc", &CKelImage500::GetDesc, &CKelImage500::SetDesc, "Desc", CText()),
        Field("Format", &CKelImage500::GetFormat, &CKelImage500::SetFormat, "Format", CText()),
        Field("Imagedisp", &CKelImage500::GetImagedisp, &CKelImage500::SetImagedisp, "Imagedisp", CText()),
        Field("File", &CKelImage500::GetFile, &CKelImage500::SetFile, "File", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelMarcnote500>> FieldsOf()
{
    return {
        Field("BRLK", &CKelMarcnote500::GetBRLK, &CKelMarcnote500::SetBRLK, "BRLK", CText()),
        Field("Tag", &CKelMarcnote500::GetTag, &CKelMarcnote500::SetTag, "Tag", CText()),
        Field("Line", &CKelMarcnote500::GetLine, &CKelMarcnote500::SetLine, "Line", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelAuthor500>> FieldsOf()
{
    // Source starts as Local, so Cataloguing is the value that proves a copy. Added defaults to
    // today, and GetSysDate is evaluated each time this table is built. The table must therefore
    // be built while the clock is fixed, or its default could differ from the date in the object
    // under test.
    return {
        Field("Code", &CKelAuthor500::GetCode, &CKelAuthor500::SetCode, "Code", CText()),
        Field("Name", &CKelAuthor500::GetName, &CKelAuthor500::SetName, "Name", CText()),
        Field("Source", &CKelAuthor500::GetSource, &CKelAuthor500::SetSource, CKelAuthoritySource500::Cataloguing, CKelAuthoritySource500::Local),
        Field("Notes", &CKelAuthor500::GetNotes, &CKelAuthor500::SetNotes, "Notes", CText()),
        Field("Added", &CKelAuthor500::GetAdded, &CKelAuthor500::SetAdded, CDate(6, 6, 1995), CDate::GetSysDate()),
    };
}

template <>
std::vector<SFieldProbe<CKelSubject500>> FieldsOf()
{
    // Used and Generate start out true, so they are filled with false, while CreateSeenAlsoFrom
    // starts false and is filled with true. A flag has only two values, so filling it with its
    // default would prove nothing. The dates are given day first, as the 16 in CDate(16, 4, 2005)
    // in the resource table shows.
    return {
        Field("Code", &CKelSubject500::GetCode, &CKelSubject500::SetCode, "Code", CText()),
        Field("Name", &CKelSubject500::GetName, &CKelSubject500::SetName, "Name", CText()),
        Field("Source", &CKelSubject500::GetSource, &CKelSubject500::SetSource, CKelAuthoritySource500::Cataloguing, CKelAuthoritySource500::Local),
        Field("Notes", &CKelSubject500::GetNotes, &CKelSubject500::SetNotes, "Notes", CText()),
        Field("Used", &CKelSubject500::GetUsed, &CKelSubject500::SetUsed, false, true),
        Field("Added", &CKelSubject500::GetAdded, &CKelSubject500::SetAdded, CDate(7, 7, 1996), CDate::GetSysDate()),
        Field("Generate", &CKelSubject500::GetGenerate, &CKelSubject500::SetGenerate, false, true),
        Field("CreateSeenAlsoFrom", &CKelSubject500::GetCreateSeenAlsoFrom, &CKelSubject500::SetCreateSeenAlsoFrom, true, false),
    };
}

template <>
std::vector<SFieldProbe<CKelSeries500>> FieldsOf()
{
    return {
        Field("Code", &CKelSeries500::GetCode, &CKelSeries500::SetCode, "Code", CText()),
        Field("Name", &CKelSeries500::GetName, &CKelSeries500::SetName, "Name", CText()),
        Field("Source", &CKelSeries500::GetSource, &CKelSeries500::SetSource, CKelAuthoritySource500::Cataloguing, CKelAuthoritySource500::Local),
        Field("Notes", &CKelSeries500::GetNotes, &CKelSeries500::SetNotes, "Notes", CText()),
        Field("Used", &CKelSeries500::GetUsed, &CKelSeries500::SetUsed, false, true),
        Field("Added", &CKelSeries500::GetAdded, &CKelSeries500::SetAdded, CDate(7, 7, 1996), CDate::GetSysDate()),
        Field("Generate", &CKelSeries500::GetGenerate, &CKelSeries500::SetGenerate, false, true),
    };
}

template <>
std::vector<SFieldProbe<CKelTopic500>> FieldsOf()
{
    return {
        Field("Code", &CKelTopic500::GetCode, &CKelTopic500::SetCode, "Code", CText()),
        Field("Name", &CKelTopic500::GetName, &CKelTopic500::SetName, "Name", CText()),
        Field("Source", &CKelTopic500::GetSource, &CKelTopic500::SetSource, CKelAuthoritySource500::Cataloguing, CKelAuthoritySource500::Local),
        Field("Notes", &CKelTopic500::GetNotes, &CKelTopic500::SetNotes, "Notes", CText()),
        Field("Used", &CKelTopic500::GetUsed, &CKelTopic500::SetUsed, false, true),
        Field("Added", &CKelTopic500::GetAdded, &CKelTopic500::SetAdded, CDate(7, 7, 1996), CDate::GetSysDate()),
        Field("Generate", &CKelTopic500::GetGenerate, &CKelTopic500::SetGenerate, false, true),
    };
}

template <>
std::vector<SFieldProbe<CKelKeyword500>> FieldsOf()
{
    return {
        Field("Code", &CKelKeyword500::GetCode, &CKelKeyword500::SetCode, "Code", CText()),
        Field("Keyword", &CKelKeyword500::GetKeyword, &CKelKeyword500::SetKeyword, "Keyword", CText()),
        Field("Type", &CKelKeyword500::GetType, &CKelKeyword500::SetType, "Type", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelPublisher500>> FieldsOf()
{
    // Date defaults to an unset CDate(), unlike the Added field of the authority tables, which
    // defaults to today.
    return {
        Field("Code", &CKelPublisher500::GetCode, &CKelPublisher500::SetCode, "Code", CText()),
        Field("Name", &CKelPublisher500::GetName, &CKelPublisher500::SetName, "Name", CText()),
        Field("Place", &CKelPublisher500::GetPlace, &CKelPublisher500::SetPlace, "Place", CText()),
        Field("Date", &CKelPublisher500::GetDate, &CKelPublisher500::SetDate, CDate(5, 5, 1994), CDate()),
    };
}

template <>
std::vector<SFieldProbe<CKelResource500>> FieldsOf()
{
    // The numbers 17, 18 and 19 differ so that a mix-up between the counters shows, and 14.25 is
    // exact in binary, so it can be compared for equality. The IsPart label is also a key:
    // LinkEntityTest::BaseFields looks for that exact text to drop this row for
    // CKelPartResourceXRef500, so renaming it would put the row back and fail the part's default
    // check.
    return {
        Field("IsPart", &CKelResource500::GetIsPart, &CKelResource500::SetIsPart, true, false),
        Field("BRLK", &CKelResource500::GetBRLK, &CKelResource500::SetBRLK, "BRLK", CText()),
        Field("Title", &CKelResource500::GetTitle, &CKelResource500::SetTitle, "Title", CText()),
        Field("SOR", &CKelResource500::GetSOR, &CKelResource500::SetSOR, "SOR", CText()),
        Field("Edition", &CKelResource500::GetEdition, &CKelResource500::SetEdition, "Edition", CText()),
        Field("AdditionalEdition", &CKelResource500::GetAdditionalEdition, &CKelResource500::SetAdditionalEdition, "AdditionalEdition", CText()),
        Field("PublisherYear", &CKelResource500::GetPublisherYear, &CKelResource500::SetPublisherYear, "PublisherYear", CText()),
        Field("PhysicalDescription", &CKelResource500::GetPhysicalDescription, &CKelResource500::SetPhysicalDescription, "PhysicalDescription", CText()),
        Field("ISBN", &CKelResource500::GetISBN, &CKelResource500::SetISBN, "ISBN", CText()),
        Field("ControlNumber", &CKelResource500::GetControlNumber, &CKelResource500::SetControlNumber, "ControlNumber", CText()),
        Field("Classification", &CKelResource500::GetClassification, &CKelResource500::SetClassification, "Classification", CText()),
        Field("DeweySuffix", &CKelResource500::GetDeweySuffix, &CKelResource500::SetDeweySuffix, "DeweySuffix", CText()),
        Field("Notes", &CKelResource500::GetNotes, &CKelResource500::SetNotes, "Notes", CText()),
        Field("Price", &CKelResource500::GetPrice, &CKelResource500::SetPrice, 14.25, 0.0),
        Field("DateAdded", &CKelResource500::GetDateAdded, &CKelResource500::SetDateAdded, CDate(16, 4, 2005), CDate::GetSysDate()),
        Field("Bookings", &CKelResource500::GetBookings, &CKelResource500::SetBookings, long(17), long(0)),
        Field("FailedBookings", &CKelResource500::GetFailedBookings, &CKelResource500::SetFailedBookings, long(18), long(0)),
        Field("DeweyDiff", &CKelResource500::GetDeweyDiff, &CKelResource500::SetDeweyDiff, int(19), int(0)),
        Field("Download", &CKelResource500::GetDownload, &CKelResource500::SetDownload, "Download", CText()),
        Field("RRClassification", &CKelResource500::GetRRClassification, &CKelResource500::SetRRClassification, "RRClassification", CText()),
        Field("CDLoad", &CKelResource500::GetCDLoad, &CKelResource500::SetCDLoad, "CDLoad", CText()),
        Field("Change", &CKelResource500::GetChange, &CKelResource500::SetChange, "Change", CText()),
        Field("LastUPDVER", &CKelResource500::GetLastUPDVER, &CKelResource500::SetLastUPDVER, "LastUPDVER", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelArticle500>> FieldsOf()
{
    // ISSN does not start empty: its default is the text "Periodical". IssueDate, Year and Month
    // are text here, not dates or numbers. Source is filled with 'Q' cast to the enum type, a
    // value that differs from the Library default.
    return {
        Field("Code", &CKelArticle500::GetCode, &CKelArticle500::SetCode, "Code", CText()),
        Field("Name", &CKelArticle500::GetName, &CKelArticle500::SetName, "Name", CText()),
        Field("ArtKey", &CKelArticle500::GetArtKey, &CKelArticle500::SetArtKey, "ArtKey", CText()),
        Field("Source", &CKelArticle500::GetSource, &CKelArticle500::SetSource, static_cast<CArticleSource::Type>('Q'), CArticleSource::Library),
        Field("Abbrev", &CKelArticle500::GetAbbrev, &CKelArticle500::SetAbbrev, "Abbrev", CText()),
        Field("JournalName", &CKelArticle500::GetJournalName, &CKelArticle500::SetJournalName, "JournalName", CText()),
        Field("BRLK", &CKelArticle500::GetBRLK, &CKelArticle500::SetBRLK, "BRLK", CText()),
        Field("ISSN", &CKelArticle500::GetISSN, &CKelArticle500::SetISSN, "ISSN", CText("Periodical")),
        Field("IssueDesc", &CKelArticle500::GetIssueDesc, &CKelArticle500::SetIssueDesc, "IssueDesc", CText()),
        Field("IssueDate", &CKelArticle500::GetIssueDate, &CKelArticle500::SetIssueDate, "IssueDate", CText()),
        Field("Notes", &CKelArticle500::GetNotes, &CKelArticle500::SetNotes, "Notes", CText()),
        Field("Page", &CKelArticle500::GetPage, &CKelArticle500::SetPage, "Page", CText()),
        Field("Year", &CKelArticle500::GetYear, &CKelArticle500::SetYear, "Year", CText()),
        Field("Month", &CKelArticle500::GetMonth, &CKelArticle500::SetMonth, "Month", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelBibjnl500>> FieldsOf()
{
    // Load defaults to true, so false is the value that proves the copy. ISSN and Source have the
    // same defaults as in the article table.
    return {
        Field("Code", &CKelBibjnl500::GetCode, &CKelBibjnl500::SetCode, "Code", CText()),
        Field("Abbrev", &CKelBibjnl500::GetAbbrev, &CKelBibjnl500::SetAbbrev, "Abbrev", CText()),
        Field("BRLK", &CKelBibjnl500::GetBRLK, &CKelBibjnl500::SetBRLK, "BRLK", CText()),
        Field("Load", &CKelBibjnl500::GetLoad, &CKelBibjnl500::SetLoad, false, true),
        Field("Desc", &CKelBibjnl500::GetDesc, &CKelBibjnl500::SetDesc, "Desc", CText()),
        Field("ISSN", &CKelBibjnl500::GetISSN, &CKelBibjnl500::SetISSN, "ISSN", CText("Periodical")),
        Field("Source", &CKelBibjnl500::GetSource, &CKelBibjnl500::SetSource, static_cast<CArticleSource::Type>('Q'), CArticleSource::Library),
        Field("Months", &CKelBibjnl500::GetMonths, &CKelBibjnl500::SetMonths, long(9), long(0)),
    };
}

template <>
std::vector<SFieldProbe<CKelBLC500>> FieldsOf()
{
    // This class has its own integer Exists, separate from the flag of the same name in
    // CKelEntity. The row probes the integer, 2 against 0; the tests reach the other one by
    // writing CKelEntity::GetExists in full. MasterDueDate defaults to an unset date, not to
    // today.
    return {
        Field("Exists", &CKelBLC500::GetExists, &CKelBLC500::SetExists, int(2), int(0)),
        Field("PolicyCode", &CKelBLC500::GetPolicyCode, &CKelBLC500::SetPolicyCode, "PolicyCode", CText()),
        Field("Description", &CKelBLC500::GetDescription, &CKelBLC500::SetDescription, "Description", CText()),
        Field("MaxNumberOfItemsCheckedOut", &CKelBLC500::GetMaxNumberOfItemsCheckedOut, &CKelBLC500::SetMaxNumberOfItemsCheckedOut, long(5), long(0)),
        Field("MaxOverdue", &CKelBLC500::GetMaxOverdue, &CKelBLC500::SetMaxOverdue, long(6), long(0)),
        Field("MaxNumberOfDaysAHoldRequestIsHeldOpen", &CKelBLC500::GetMaxNumberOfDaysAHoldRequestIsHeldOpen, &CKelBLC500::SetMaxNumberOfDaysAHoldRequestIsHeldOpen, long(7), long(0)),
        Field("MaxNumberOfDaysForInStockHolds", &CKelBLC500::GetMaxNumberOfDaysForInStockHolds, &CKelBLC500::SetMaxNumberOfDaysForInStockHolds, long(8), long(0)),
        Field("NumberOfDaysPatronCardIsActive", &CKelBLC500::GetNumberOfDaysPatronCardIsActive, &CKelBLC500::SetNumberOfDaysPatronCardIsActive, long(9), long(0)),
        Field("MaxNumberOfHoldsAllowed", &CKelBLC500::GetMaxNumberOfHoldsAllowed, &CKelBLC500::SetMaxNumberOfHoldsAllowed, long(10), long(0)),
        Field("FineLimit", &CKelBLC500::GetFineLimit, &CKelBLC500::SetFineLimit, 10.25, 0.0),
        Field("SubjectToPeriodDays", &CKelBLC500::GetSubjectToPeriodDays, &CKelBLC500::SetSubjectToPeriodDays, true, false),
        Field("MasterDueDate", &CKelBLC500::GetMasterDueDate, &CKelBLC500::SetMasterDueDate, CDate(13, 1, 2002), CDate()),
        Field("PrependCode", &CKelBLC500::GetPrependCode, &CKelBLC500::SetPrependCode, true, false),
    };
}

template <>
std::vector<SFieldProbe<CKelRLC500>> FieldsOf()
{
    // Exists is again the class's own integer and hides the CKelEntity flag. The amounts end in
    // .25 so that they compare exactly and would show any loss of the fraction: a LoanFee held as
    // a whole number would come back as 8, not 8.25.
    return {
        Field("Exists", &CKelRLC500::GetExists, &CKelRLC500::SetExists, int(2), int(0)),
        Field("ItemPolicyCode", &CKelRLC500::GetItemPolicyCode, &CKelRLC500::SetItemPolicyCode, "ItemPolicyCode", CText()),
        Field("ItemDescription", &CKelRLC500::GetItemDescription, &CKelRLC500::SetItemDescription, "ItemDescription", CText()),
        Field("DefaultAdvCost", &CKelRLC500::GetDefaultAdvCost, &CKelRLC500::SetDefaultAdvCost, 4.25, 0.0),
        Field("LoanPeriod", &CKelRLC500::GetLoanPeriod, &CKelRLC500::SetLoanPeriod, long(6), long(0)),
        Field("DayGracePeriod", &CKelRLC500::GetDayGracePeriod, &CKelRLC500::SetDayGracePeriod, long(7), long(0)),
        Field("DailyFineRate", &CKelRLC500::GetDailyFineRate, &CKelRLC500::SetDailyFineRate, 7.25, 0.0),
        Field("LoanFee", &CKelRLC500::GetLoanFee, &CKelRLC500::SetLoanFee, 8.25, 0.0),
        Field("HoldRequestsOK", &CKelRLC500::GetHoldRequestsOK, &CKelRLC500::SetHoldRequestsOK, true, false),
        Field("NumberOfRenewalsAllowed", &CKelRLC500::GetNumberOfRenewalsAllowed, &CKelRLC500::SetNumberOfRenewalsAllowed, long(11), long(0)),
        Field("ReservationPeriod", &CKelRLC500::GetReservationPeriod, &CKelRLC500::SetReservationPeriod, long(12), long(0)),
        Field("Term", &CKelRLC500::GetTerm, &CKelRLC500::SetTerm, "Term", CText()),
        Field("Fiction", &CKelRLC500::GetFiction, &CKelRLC500::SetFiction, "Fiction", CText()),
        Field("AdvanceBookable", &CKelRLC500::GetAdvanceBookable, &CKelRLC500::SetAdvanceBookable, true, false),
        Field("BookHireable", &CKelRLC500::GetBookHireable, &CKelRLC500::SetBookHireable, true, false),
        Field("CFRC", &CKelRLC500::GetCFRC, &CKelRLC500::SetCFRC, "CFRC", CText()),
        Field("PrependCode", &CKelRLC500::GetPrependCode, &CKelRLC500::SetPrependCode, true, false),
    };
}

template <>
std::vector<SFieldProbe<CKelAreaResourceXRef500>> FieldsOf()
{
    // A link's table holds just the fields the link class adds. Those of CKelArea500 come from
    // that record's own table, through SLinkTraits::Base, and the mixin's key is handled by
    // FillMixin and MixinFilled.
    return {
        Field("AreaPart", &CKelAreaResourceXRef500::GetAreaPart, &CKelAreaResourceXRef500::SetAreaPart, "AreaPart", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelKeywordResourceXRef500>> FieldsOf()
{
    // Manual is the one flag here that starts true, so it is filled the opposite way from the
    // other three.
    return {
        Field("Manual", &CKelKeywordResourceXRef500::GetManual, &CKelKeywordResourceXRef500::SetManual, false, true),
        Field("Title", &CKelKeywordResourceXRef500::GetTitle, &CKelKeywordResourceXRef500::SetTitle, true, false),
        Field("Edition", &CKelKeywordResourceXRef500::GetEdition, &CKelKeywordResourceXRef500::SetEdition, true, false),
        Field("Notes", &CKelKeywordResourceXRef500::GetNotes, &CKelKeywordResourceXRef500::SetNotes, true, false),
    };
}

template <>
std::vector<SFieldProbe<CKelSeriesResourceXRef500>> FieldsOf()
{
    return {
        Field("SeriesPart", &CKelSeriesResourceXRef500::GetSeriesPart, &CKelSeriesResourceXRef500::SetSeriesPart, "SeriesPart", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelTopicResourceXRef500>> FieldsOf()
{
    return {
        Field("TopicPart", &CKelTopicResourceXRef500::GetTopicPart, &CKelTopicResourceXRef500::SetTopicPart, "TopicPart", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelLevelResourceLookup500>> FieldsOf()
{
    return {
        Field("IsLevelTo", &CKelLevelResourceLookup500::GetIsLevelTo, &CKelLevelResourceLookup500::SetIsLevelTo, true, false),
    };
}

template <>
std::vector<SFieldProbe<CKelAuthorArticleXRef500>> FieldsOf()
{
    // IssueDate is text, as in the article table. The article's source and key are not listed,
    // because they belong to the CKelArticleXRef500 mixin.
    return {
        Field("IssueDate", &CKelAuthorArticleXRef500::GetIssueDate, &CKelAuthorArticleXRef500::SetIssueDate, "IssueDate", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelKeywordArticleXRef500>> FieldsOf()
{
    return {
        Field("IssueDate", &CKelKeywordArticleXRef500::GetIssueDate, &CKelKeywordArticleXRef500::SetIssueDate, "IssueDate", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelSubjectArticleXRef500>> FieldsOf()
{
    return {
        Field("IssueDate", &CKelSubjectArticleXRef500::GetIssueDate, &CKelSubjectArticleXRef500::SetIssueDate, "IssueDate", CText()),
    };
}

template <>
std::vector<SFieldProbe<CKelAuthorResourceXRef500>> FieldsOf()
{
    // An empty table means the link adds no fields of its own to its record and mixin. The probe
    // loops then have nothing to check, but the class still has to have a specialization, because
    // the link tests call FieldsOf for every type in their list.
    return {};
}

template <>
std::vector<SFieldProbe<CKelImageResourceXRef500>> FieldsOf()
{
    return {};
}

template <>
std::vector<SFieldProbe<CKelMarcnoteResourceXRef500>> FieldsOf()
{
    return {};
}

template <>
std::vector<SFieldProbe<CKelSubjectResourceXRef500>> FieldsOf()
{
    return {};
}

template <>
std::vector<SFieldProbe<CKelPartResourceXRef500>> FieldsOf()
{
    // Empty although a part differs from a plain resource: its IsPart starts true. That is a
    // different default for an inherited field, not a new field, so the link tests check it by
    // hand.
    return {};
}

template <>
std::vector<SFieldProbe<CKelCountryResourceLookup500>> FieldsOf()
{
    return {};
}

template <>
std::vector<SFieldProbe<CKelDepartmentResourceLookup500>> FieldsOf()
{
    return {};
}

template <>
std::vector<SFieldProbe<CKelGMDResourceLookup500>> FieldsOf()
{
    return {};
}

template <>
std::vector<SFieldProbe<CKelPublisherResourceLookup500>> FieldsOf()
{
    return {};
}

// What the record tests expect of each class beyond its fields. pszName is the name its runtime
// class must report, and bOwnCopy says whether Copy() gives an object of the class itself or a
// plain CKelEntity. Changing whether a class overrides Copy() means changing its flag here too.
template <class E>
struct SRecordTraits;
template <>
struct SRecordTraits<CKelArea500>
{
    static constexpr const char* pszName = "CKelArea500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelCountry500>
{
    static constexpr const char* pszName = "CKelCountry500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelDepartment500>
{
    static constexpr const char* pszName = "CKelDepartment500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelGMD500>
{
    static constexpr const char* pszName = "CKelGMD500";
    // False makes the Copy test expect a plain CKelEntity with version 500 and skip the field
    // probes, which need a CKelGMD500 to read from.
    static constexpr bool bOwnCopy = false;
};
template <>
struct SRecordTraits<CKelLevel500>
{
    static constexpr const char* pszName = "CKelLevel500";
    static constexpr bool bOwnCopy = false;
};
template <>
struct SRecordTraits<CKelImage500>
{
    static constexpr const char* pszName = "CKelImage500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelMarcnote500>
{
    static constexpr const char* pszName = "CKelMarcnote500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelAuthor500>
{
    static constexpr const char* pszName = "CKelAuthor500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelSubject500>
{
    static constexpr const char* pszName = "CKelSubject500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelSeries500>
{
    static constexpr const char* pszName = "CKelSeries500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelTopic500>
{
    static constexpr const char* pszName = "CKelTopic500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelKeyword500>
{
    static constexpr const char* pszName = "CKelKeyword500";
    // Applies to the record alone: the links built on CKelKeyword500 must still copy as their own
    // class.
    static constexpr bool bOwnCopy = false;
};
template <>
struct SRecordTraits<CKelPublisher500>
{
    static constexpr const char* pszName = "CKelPublisher500";
    static constexpr bool bOwnCopy = false;
};
template <>
struct SRecordTraits<CKelResource500>
{
    static constexpr const char* pszName = "CKelResource500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelArticle500>
{
    static constexpr const char* pszName = "CKelArticle500";
    static constexpr bool bOwnCopy = true;
};
template <>
struct SRecordTraits<CKelBibjnl500>
{
    static constexpr const char* pszName = "CKelBibjnl500";
    static constexpr bool bOwnCopy = false;
};
template <>
struct SRecordTraits<CKelBLC500>
{
    static constexpr const char* pszName = "CKelBLC500";
    static constexpr bool bOwnCopy = false;
};
template <>
struct SRecordTraits<CKelRLC500>
{
    static constexpr const char* pszName = "CKelRLC500";
    static constexpr bool bOwnCopy = false;
};

// Names the record class each link derives from, and the class name it must report. Base has three
// uses: it picks the table of inherited fields, it is the type the link is cast to for probing
// them, and its runtime class must be the link's direct base class.
template <class L>
struct SLinkTraits;
template <>
struct SLinkTraits<CKelAreaResourceXRef500>
{
    using Base = CKelArea500;
    static constexpr const char* pszName = "CKelAreaResourceXRef500";
};
template <>
struct SLinkTraits<CKelAuthorResourceXRef500>
{
    using Base = CKelAuthor500;
    static constexpr const char* pszName = "CKelAuthorResourceXRef500";
};
template <>
struct SLinkTraits<CKelImageResourceXRef500>
{
    using Base = CKelImage500;
    static constexpr const char* pszName = "CKelImageResourceXRef500";
};
template <>
struct SLinkTraits<CKelKeywordResourceXRef500>
{
    using Base = CKelKeyword500;
    static constexpr const char* pszName = "CKelKeywordResourceXRef500";
};
template <>
struct SLinkTraits<CKelMarcnoteResourceXRef500>
{
    using Base = CKelMarcnote500;
    static constexpr const char* pszName = "CKelMarcnoteResourceXRef500";
};
template <>
struct SLinkTraits<CKelSeriesResourceXRef500>
{
    using Base = CKelSeries500;
    static constexpr const char* pszName = "CKelSeriesResourceXRef500";
};
template <>
struct SLinkTraits<CKelSubjectResourceXRef500>
{
    using Base = CKelSubject500;
    static constexpr const char* pszName = "CKelSubjectResourceXRef500";
};
template <>
struct SLinkTraits<CKelTopicResourceXRef500>
{
    using Base = CKelTopic500;
    static constexpr const char* pszName = "CKelTopicResourceXRef500";
};
// The base is the whole resource record, so a part is probed with the large resource table, less
// its IsPart row.
template <>
struct SLinkTraits<CKelPartResourceXRef500>
{
    using Base = CKelResource500;
    static constexpr const char* pszName = "CKelPartResourceXRef500";
};
template <>
struct SLinkTraits<CKelCountryResourceLookup500>
{
    using Base = CKelCountry500;
    static constexpr const char* pszName = "CKelCountryResourceLookup500";
};
template <>
struct SLinkTraits<CKelDepartmentResourceLookup500>
{
    using Base = CKelDepartment500;
    static constexpr const char* pszName = "CKelDepartmentResourceLookup500";
};
// CKelGMD500 has bOwnCopy false, yet this link must return its own class from Copy(), as the link
// copy test demands of each type in its list.
template <>
struct SLinkTraits<CKelGMDResourceLookup500>
{
    using Base = CKelGMD500;
    static constexpr const char* pszName = "CKelGMDResourceLookup500";
};
template <>
struct SLinkTraits<CKelLevelResourceLookup500>
{
    using Base = CKelLevel500;
    static constexpr const char* pszName = "CKelLevelResourceLookup500";
};
template <>
struct SLinkTraits<CKelPublisherResourceLookup500>
{
    using Base = CKelPublisher500;
    static constexpr const char* pszName = "CKelPublisherResourceLookup500";
};
// CKelAuthor500 serves as Base here and for the resource link above, so both run the same author
// table; what tells them apart is the mixin and the IssueDate field.
template <>
struct SLinkTraits<CKelAuthorArticleXRef500>
{
    using Base = CKelAuthor500;
    static constexpr const char* pszName = "CKelAuthorArticleXRef500";
};
template <>
struct SLinkTraits<CKelKeywordArticleXRef500>
{
    using Base = CKelKeyword500;
    static constexpr const char* pszName = "CKelKeywordArticleXRef500";
};
template <>
struct SLinkTraits<CKelSubjectArticleXRef500>
{
    using Base = CKelSubject500;
    static constexpr const char* pszName = "CKelSubjectArticleXRef500";
};

// The three mixins: a value to set, and its default.
void FillMixin(CKelResourceXRef500& link)
{
    // The setter is expected to hand back the value it replaces, here the empty default and not
    // "XREF". FillMixin therefore needs a freshly built link: a second call on the same object
    // would get "XREF" back and fail.
    EXPECT_EQ(link.SetXRefBRLK("XREF"), "");
}
bool MixinFilled(const CKelResourceXRef500& link)
{
    return link.GetXRefBRLK() == "XREF";
}
bool MixinDefault(const CKelResourceXRef500& link)
{
    return link.GetXRefBRLK().IsEmpty();
}
// Overloading on the mixin type lets the typed tests call FillMixin, MixinFilled and MixinDefault
// without knowing which kind of link they hold. This works because a link derives from just one of
// the three mixins; with two, the call would be ambiguous and not compile.
void FillMixin(CKelResourceLookup500& link)
{
    EXPECT_EQ(link.SetLookupBRLK("LOOKUP"), "");
}
bool MixinFilled(const CKelResourceLookup500& link)
{
    return link.GetLookupBRLK() == "LOOKUP";
}
bool MixinDefault(const CKelResourceLookup500& link)
{
    return link.GetLookupBRLK().IsEmpty();
}
void FillMixin(CKelArticleXRef500& link)
{
    // 'L' is what a new link holds, the same value MixinDefault compares as
    // CArticleSource::Library. Setting 'Q' must return that 'L'.
    EXPECT_EQ(link.SetArticleSource(static_cast<CArticleSource::Type>('Q')), 'L');
    EXPECT_EQ(link.SetArtKey("ART"), "");
}
bool MixinFilled(const CKelArticleXRef500& link)
{
    // Both parts are needed, since the mixin refers to an article by source and key together; a
    // copy that took "ART" but kept source 'L' would be wrong.
    return link.GetArticleSource() == 'Q' && link.GetArtKey() == "ART";
}
bool MixinDefault(const CKelArticleXRef500& link)
{
    return link.GetArticleSource() == CArticleSource::Library && link.GetArtKey().IsEmpty();
}

// Today is fixed, so the fields that start at today can be checked.
class FixedClockTest : public testing::Test
{
protected:
    // SetUp runs before the test body, so objects and probe tables built in the body both see 15
    // June 2023. An entity held as a fixture member would be constructed before this call and
    // could take the real date instead.
    void SetUp() override { CClock::SetToday(15, 6, 2023); }
    // The clock is set through static calls and so outlives the fixture. Without this reset, later
    // tests in the same program would go on seeing the fixed day. TearDown also runs after an
    // ASSERT has ended a test early.
    void TearDown() override { CClock::UseSystemClock(); }
};

} // namespace

// Carries no state of its own; it exists to give the typed tests a class parameter on top of the
// fixed clock.
template <class E>
class PeripheryRecordTest : public FixedClockTest
{
};
using PeripheryRecords = testing::Types<CKelArea500,
                                   CKelCountry500,
                                   CKelDepartment500,
                                   CKelGMD500,
                                   CKelLevel500,
                                   CKelImage500,
                                   CKelMarcnote500,
                                   CKelAuthor500,
                                   CKelSubject500,
                                   CKelSeries500,
                                   CKelTopic500,
                                   CKelKeyword500,
                                   CKelPublisher500,
                                   CKelResource500,
                                   CKelArticle500,
                                   CKelBibjnl500,
                                   CKelBLC500,
                                   CKelRLC500>;
// A class in this list needs a FieldsOf table and an SRecordTraits entry. The suite has to be
// declared before its TYPED_TEST bodies.
TYPED_TEST_SUITE(PeripheryRecordTest, PeripheryRecords);

TYPED_TEST(PeripheryRecordTest, DefaultConstructionGivesEveryFieldItsDefault)
{
    // Built inside the body, after SetUp has fixed the clock, so that Added and DateAdded match
    // the GetSysDate values in the table.
    const TypeParam entity;
    ExpectDefaults(entity, FieldsOf<TypeParam>());
    EXPECT_EQ(entity.GetVersion(), 500);
    // The qualified call matters for CKelBLC500 and CKelRLC500, whose own integer GetExists hides
    // this one. A plain call would test the wrong field there.
    EXPECT_FALSE(entity.CKelEntity::GetExists());
    // A plain record lists nothing, not even itself. Links differ: they start with one entry.
    EXPECT_TRUE(entity.GetEntityList().empty());
    EXPECT_STREQ(entity.GetRuntimeClass()->m_lpszClassName, SRecordTraits<TypeParam>::pszName);
    // Records must sit directly under CKelEntity in the runtime class chain; a class placed in
    // between would fail here.
    EXPECT_EQ(entity.GetRuntimeClass()->m_pBaseClass, CKelEntity::GetThisClass());
}

TYPED_TEST(PeripheryRecordTest, CopyTakesEveryFieldWhileItsEntityPartStartsAfresh)
{
    const auto probes = FieldsOf<TypeParam>();
    auto pSource = std::make_unique<TypeParam>();
    FillAll(*pSource, probes);
    // Set so that the copy has something to leave behind. Had it stayed false, the later check
    // that the copy reads false would pass even if the flag were copied.
    pSource->CKelEntity::SetExists(true);

    // This is the constructor that takes a pointer to the source, not the C++ copy constructor.
    const TypeParam copy(pSource.get());
    // The source is destroyed before anything is read, so the copy has to hold its own values and
    // cannot lean on the source.
    pSource.reset();

    ExpectFilled(copy, probes);
    EXPECT_EQ(copy.GetVersion(), 500);
    // For CKelBLC500 the two fields part ways here: its own Exists must arrive as 2 with the other
    // probes, while the entity flag must be back to false.
    EXPECT_FALSE(copy.CKelEntity::GetExists());
    EXPECT_TRUE(copy.GetEntityList().empty());
}

TYPED_TEST(PeripheryRecordTest, CopyGivesItsOwnClassWhereItOverridesIt)
{
    const auto probes = FieldsOf<TypeParam>();
    TypeParam source;
    FillAll(source, probes);

    // Copy() hands over a new object that the caller must delete, so the unique_ptr takes it at
    // once. It is deleted through a CKelEntity pointer, whatever its real class.
    std::unique_ptr<CKelEntity> pCopy(source.Copy());
    // The branch is chosen at compile time from the traits.
    if constexpr (SRecordTraits<TypeParam>::bOwnCopy)
    {
        // ASSERT and not EXPECT, because the downcast on the next line is only valid if the object
        // really is a TypeParam. A failure ends the test before the cast.
        ASSERT_EQ(pCopy->GetRuntimeClass(), TypeParam::GetThisClass());
        ExpectFilled(static_cast<const TypeParam&>(*pCopy), probes);
    }
    else
    {
        // Without an override the result is a bare CKelEntity. It has none of the record's fields,
        // so it must not be cast to TypeParam, and just its class and version are checked.
        EXPECT_EQ(pCopy->GetRuntimeClass(), CKelEntity::GetThisClass());
        EXPECT_EQ(pCopy->GetVersion(), 500);
    }
}

template <class L>
class LinkEntityTest : public FixedClockTest
{
protected:
    using Base = typename SLinkTraits<L>::Base;
    // The record's fields as a link has them; a part's IsPart is always
    // set, so it is checked on its own.
    static std::vector<SFieldProbe<Base>> BaseFields()
    {
        // Works on a fresh table by value, so dropping a row for a part leaves the resource
        // record's own tests with the full set. For CKelPartResourceXRef500 the 23 resource rows
        // become 22, because the table's default of false for IsPart does not hold for a part.
        auto probes = FieldsOf<Base>();
        if constexpr (std::is_same_v<L, CKelPartResourceXRef500>)
            std::erase_if(probes, [](const auto& probe) { return probe.strName == "IsPart"; });
        return probes;
    }
    // Checks that the link's entity list has one entry and that it is this very object. For a copy
    // this catches a list taken over from the source, which would also have size 1 but point at
    // the wrong link.
    static void ExpectOnlyItselfListed(const L& link)
    {
        // ASSERT leaves this helper early when the size is wrong, since calling front() on an
        // empty list is undefined. It returns from the helper only, and the calling test goes on.
        ASSERT_EQ(link.GetEntityList().size(), 1u);
        // The list holds CKelEntity pointers, so the link's address is converted to that type
        // before comparing; with several base classes the address of a base part may differ from
        // that of the whole object.
        EXPECT_EQ(link.GetEntityList().front(), static_cast<const CKelEntity*>(&link));
    }
};
using LinkEntities = testing::Types<CKelAreaResourceXRef500,
                                 CKelAuthorResourceXRef500,
                                 CKelImageResourceXRef500,
                                 CKelKeywordResourceXRef500,
                                 CKelMarcnoteResourceXRef500,
                                 CKelSeriesResourceXRef500,
                                 CKelSubjectResourceXRef500,
                                 CKelTopicResourceXRef500,
                                 CKelPartResourceXRef500,
                                 CKelCountryResourceLookup500,
                                 CKelDepartmentResourceLookup500,
                                 CKelGMDResourceLookup500,
                                 CKelLevelResourceLookup500,
                                 CKelPublisherResourceLookup500,
                                 CKelAuthorArticleXRef500,
                                 CKelKeywordArticleXRef500,
                                 CKelSubjectArticleXRef500>;
// A class in this list needs SLinkTraits, a FieldsOf table, which may be empty, and FieldsOf for
// its Base. It must also derive from one of the three mixins.
TYPED_TEST_SUITE(LinkEntityTest, LinkEntities);

TYPED_TEST(LinkEntityTest, DefaultListsOnlyItselfAndNamesItsRecordAsBase)
{
    using Base = typename SLinkTraits<TypeParam>::Base;
    const TypeParam link;
    // The body is compiled as part of a template derived from the fixture, so inherited helpers
    // are found only through this->. Base is declared again in each test for the same reason.
    this->ExpectOnlyItselfListed(link);
    // The cast to Base matches the link to probes written for the record class. It refers to the
    // same object, so what is read is the link's inherited part.
    ExpectDefaults(static_cast<const Base&>(link), this->BaseFields());
    ExpectDefaults(link, FieldsOf<TypeParam>());
    EXPECT_TRUE(MixinDefault(link));
    EXPECT_EQ(link.GetVersion(), 500);
    EXPECT_STREQ(link.GetRuntimeClass()->m_lpszClassName, SLinkTraits<TypeParam>::pszName);
    // The direct base must be the record and not CKelEntity or the mixin: for
    // CKelAreaResourceXRef500 it is CKelArea500.
    EXPECT_EQ(link.GetRuntimeClass()->m_pBaseClass, Base::GetThisClass());
    if constexpr (std::is_same_v<TypeParam, CKelPartResourceXRef500>)
    {
        // Makes up for the row removed by BaseFields: a part starts with IsPart true, where a
        // plain resource starts with false.
        EXPECT_TRUE(link.GetIsPart());
    }
}

TYPED_TEST(LinkEntityTest, CopyTakesRecordLinkAndOwnFieldsAndListsItself)
{
    using Base = typename SLinkTraits<TypeParam>::Base;
    // Both tables are built once and then used for filling and for checking, so the values
    // expected are the very ones that were set.
    const auto baseProbes = this->BaseFields();
    const auto ownProbes = FieldsOf<TypeParam>();
    auto pSource = std::make_unique<TypeParam>();
    // The link is filled in three steps, inherited fields, own fields and mixin, because no single
    // table covers them all. Leaving one out would make the matching check on the copies fail.
    FillAll(static_cast<Base&>(*pSource), baseProbes);
    FillAll(*pSource, ownProbes);
    FillMixin(*pSource);

    const TypeParam copy(pSource.get());
    // Copies the same source by the second route, so the pointer constructor and Copy() are held
    // to the same result. Both must happen before the source is released.
    std::unique_ptr<CKelEntity> pCopied(pSource->Copy());
    pSource.reset();

    // Stops the test unless Copy() gave the link's own class, which the downcast in the loop below
    // relies on. Unlike for the records, there is no flag to excuse a link from this.
    ASSERT_EQ(pCopied->GetRuntimeClass(), TypeParam::GetThisClass());
    // Puts both copies through the same checks. The pointers only borrow: copy is a local object
    // and pCopied keeps ownership of the other.
    for (const TypeParam* pLink : {&copy, static_cast<const TypeParam*>(pCopied.get())})
    {
        ExpectFilled(static_cast<const Base&>(*pLink), baseProbes);
        ExpectFilled(*pLink, ownProbes);
        EXPECT_TRUE(MixinFilled(*pLink));
        // Each copy must list its own address. An entry still pointing at the source would refer
        // to an object already destroyed.
        this->ExpectOnlyItselfListed(*pLink);
        if constexpr (std::is_same_v<TypeParam, CKelPartResourceXRef500>)
        {
            // IsPart was left out of the fill as well, so the true found here was not set by the
            // test; it comes from the part class.
            EXPECT_TRUE(pLink->GetIsPart());
        }
    }
}

