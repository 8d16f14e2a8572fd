// Borrower, transaction, periodical and supplier entities: the default of
// every field, setters that give back what they replace, and copies that
// take every field while their entity part starts afresh.
#include "KelBorrower500.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"
#include "KelTransaction500.h"

#include "FieldProbe.h"

#include "QORDB32/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace recordentitiestest
{

namespace
{

// Builds the probes for the borrower's fields, which the typed tests run against fresh, filled and
// copied entities. In a Field call the last argument is the expected default and the one before it
// is the value written by the fill. The two have to differ, or a copy that lost the field would
// still look filled. A field added to CKelBorrower500 stays untested here until it gets a row of
// its own.
std::vector<SFieldProbe<CKelBorrower500>> BorrowerFields()
{
    // Within one value type the fill values differ, so accessors or a copy that mix up two fields
    // are noticed: the long fields run from 39 for NumLoans to 54 for BookFails, and the letters
    // from 'I' to 'O'. The flags are the exception, since true is their one value besides the
    // default. Message is read through GetMessageA although its setter is SetMessage. The vector
    // has a name, rather than being returned at once, because the loop after it appends to it.
    std::vector<SFieldProbe<CKelBorrower500>> probes = {
        Field("Exists", &CKelBorrower500::GetExists, &CKelBorrower500::SetExists, int(2), int(0)),
        Field("Barcode", &CKelBorrower500::GetBarcode, &CKelBorrower500::SetBarcode, CBarcode("B0002"), CBarcode()),
        Field("Master", &CKelBorrower500::GetMaster, &CKelBorrower500::SetMaster, CBarcode("B0003"), CBarcode()),
        Field("Code", &CKelBorrower500::GetCode, &CKelBorrower500::SetCode, "Code", CText()),
        Field("Surname", &CKelBorrower500::GetSurname, &CKelBorrower500::SetSurname, "Surname", CText()),
        Field("GivenName", &CKelBorrower500::GetGivenName, &CKelBorrower500::SetGivenName, "GivenName", CText()),
        Field("SchoolYear", &CKelBorrower500::GetSchoolYear, &CKelBorrower500::SetSchoolYear, "SchoolYear", CText()),
        Field("RollClass", &CKelBorrower500::GetRollClass, &CKelBorrower500::SetRollClass, "RollClass", CText()),
        Field("BorrowerCategory", &CKelBorrower500::GetBorrowerCategory, &CKelBorrower500::SetBorrowerCategory, "BorrowerCategory", CText()),
        Field("StreetNum", &CKelBorrower500::GetStreetNum, &CKelBorrower500::SetStreetNum, "StreetNum", CText()),
        Field("StreetName", &CKelBorrower500::GetStreetName, &CKelBorrower500::SetStreetName, "StreetName", CText()),
        Field("AddressLine1", &CKelBorrower500::GetAddressLine1, &CKelBorrower500::SetAddressLine1, "AddressLine1", CText()),
        Field("AddressLine2", &CKelBorrower500::GetAddressLine2, &CKelBorrower500::SetAddressLine2, "AddressLine2", CText()),
        Field("AddressLine3", &CKelBorrower500::GetAddressLine3, &CKelBorrower500::SetAddressLine3, "AddressLine3", CText()),
        Field("Postcode", &CKelBorrower500::GetPostcode, &CKelBorrower500::SetPostcode, "Postcode", CText()),
        Field("Phone", &CKelBorrower500::GetPhone, &CKelBorrower500::SetPhone, "Phone", CText()),
        Field("MailTitle", &CKelBorrower500::GetMailTitle, &CKelBorrower500::SetMailTitle, "MailTitle", CText()),
        Field("Fax", &CKelBorrower500::GetFax, &CKelBorrower500::SetFax, "Fax", CText()),
        Field("InstName", &CKelBorrower500::GetInstName, &CKelBorrower500::SetInstName, "InstName", CText()),
        Field("ImageFile", &CKelBorrower500::GetImageFile, &CKelBorrower500::SetImageFile, "ImageFile", CText()),
        Field("Comment", &CKelBorrower500::GetComment, &CKelBorrower500::SetComment, "Comment", CText()),
        Field("FatherSurname", &CKelBorrower500::GetFatherSurname, &CKelBorrower500::SetFatherSurname, "FatherSurname", CText()),
        Field("FatherGivenName", &CKelBorrower500::GetFatherGivenName, &CKelBorrower500::SetFatherGivenName, "FatherGivenName", CText()),
        Field("FatherPhone", &CKelBorrower500::GetFatherPhone, &CKelBorrower500::SetFatherPhone, "FatherPhone", CText()),
        Field("MotherSurname", &CKelBorrower500::GetMotherSurname, &CKelBorrower500::SetMotherSurname, "MotherSurname", CText()),
        Field("MotherGivenName", &CKelBorrower500::GetMotherGivenName, &CKelBorrower500::SetMotherGivenName, "MotherGivenName", CText()),
        Field("MotherPhone", &CKelBorrower500::GetMotherPhone, &CKelBorrower500::SetMotherPhone, "MotherPhone", CText()),
        Field("Contact", &CKelBorrower500::GetContact, &CKelBorrower500::SetContact, "Contact", CText()),
        Field("Email", &CKelBorrower500::GetEmail, &CKelBorrower500::SetEmail, "Email", CText()),
        Field("Message", &CKelBorrower500::GetMessageA, &CKelBorrower500::SetMessage, "Message", CText()),
        Field("PIN", &CKelBorrower500::GetPIN, &CKelBorrower500::SetPIN, "PIN", CText()),
        Field("Memtype", &CKelBorrower500::GetMemtype, &CKelBorrower500::SetMemtype, "Memtype", CText()),
        Field("GUID", &CKelBorrower500::GetGUID, &CKelBorrower500::SetGUID, "GUID", CText()),
        Field("DOB", &CKelBorrower500::GetDOB, &CKelBorrower500::SetDOB, CDate(7, 11, 2024), CDate()),
        Field("MemberStart", &CKelBorrower500::GetMemberStart, &CKelBorrower500::SetMemberStart, CDate(8, 12, 2025), CDate()),
        Field("MemberCurrent", &CKelBorrower500::GetMemberCurrent, &CKelBorrower500::SetMemberCurrent, CDate(9, 1, 2026), CDate()),
        Field("Expiry", &CKelBorrower500::GetExpiry, &CKelBorrower500::SetExpiry, CDate(10, 2, 2027), CDate()),
        Field("NumLoans", &CKelBorrower500::GetNumLoans, &CKelBorrower500::SetNumLoans, long(39), long(0)),
        Field("Fiction", &CKelBorrower500::GetFiction, &CKelBorrower500::SetFiction, long(40), long(0)),
        Field("NonFiction", &CKelBorrower500::GetNonFiction, &CKelBorrower500::SetNonFiction, long(41), long(0)),
        Field("Mode1Delivery", &CKelBorrower500::GetMode1Delivery, &CKelBorrower500::SetMode1Delivery, long(42), long(0)),
        Field("Mode2Delivery", &CKelBorrower500::GetMode2Delivery, &CKelBorrower500::SetMode2Delivery, long(43), long(0)),
        Field("Mode3Delivery", &CKelBorrower500::GetMode3Delivery, &CKelBorrower500::SetMode3Delivery, long(44), long(0)),
        Field("Mode1Return", &CKelBorrower500::GetMode1Return, &CKelBorrower500::SetMode1Return, long(45), long(0)),
        Field("Mode2Return", &CKelBorrower500::GetMode2Return, &CKelBorrower500::SetMode2Return, long(46), long(0)),
        Field("Mode3Return", &CKelBorrower500::GetMode3Return, &CKelBorrower500::SetMode3Return, long(47), long(0)),
        Field("RestrictiveLoanLimit", &CKelBorrower500::GetRestrictiveLoanLimit, &CKelBorrower500::SetRestrictiveLoanLimit, long(48), long(0)),
        Field("NumRestrictiveLoans", &CKelBorrower500::GetNumRestrictiveLoans, &CKelBorrower500::SetNumRestrictiveLoans, long(49), long(0)),
        Field("LimitCategory1", &CKelBorrower500::GetLimitCategory1, &CKelBorrower500::SetLimitCategory1, long(50), long(0)),
        Field("LimitCategory2", &CKelBorrower500::GetLimitCategory2, &CKelBorrower500::SetLimitCategory2, long(51), long(0)),
        Field("LimitCategory3", &CKelBorrower500::GetLimitCategory3, &CKelBorrower500::SetLimitCategory3, long(52), long(0)),
        Field("Bookings", &CKelBorrower500::GetBookings, &CKelBorrower500::SetBookings, long(53), long(0)),
        Field("BookFails", &CKelBorrower500::GetBookFails, &CKelBorrower500::SetBookFails, long(54), long(0)),
        Field("SalesDiscount", &CKelBorrower500::GetSalesDiscount, &CKelBorrower500::SetSalesDiscount, 54.25, 0.0),
        Field("GenerateBarcode", &CKelBorrower500::GetGenerateBarcode, &CKelBorrower500::SetGenerateBarcode, true, false),
        Field("Housebound", &CKelBorrower500::GetHousebound, &CKelBorrower500::SetHousebound, true, false),
        Field("BookHireMember", &CKelBorrower500::GetBookHireMember, &CKelBorrower500::SetBookHireMember, true, false),
        Field("New", &CKelBorrower500::GetNew, &CKelBorrower500::SetNew, true, false),
        Field("ImmediateDiskProduction", &CKelBorrower500::GetImmediateDiskProduction, &CKelBorrower500::SetImmediateDiskProduction, true, false),
        Field("RestrictiveLoanCategory", &CKelBorrower500::GetRestrictiveLoanCategory, &CKelBorrower500::SetRestrictiveLoanCategory, 'I', ' '),
        Field("CycleDay", &CKelBorrower500::GetCycleDay, &CKelBorrower500::SetCycleDay, 'J', ' '),
        Field("Route", &CKelBorrower500::GetRoute, &CKelBorrower500::SetRoute, 'K', ' '),
        Field("DropOrder", &CKelBorrower500::GetDropOrder, &CKelBorrower500::SetDropOrder, 'L', ' '),
        Field("Mode1", &CKelBorrower500::GetMode1, &CKelBorrower500::SetMode1, 'M', ' '),
        Field("Mode2", &CKelBorrower500::GetMode2, &CKelBorrower500::SetMode2, 'N', ' '),
        Field("Mode3", &CKelBorrower500::GetMode3, &CKelBorrower500::SetMode3, 'O', ' '),
        Field("Sex", &CKelBorrower500::GetSex, &CKelBorrower500::SetSex, CSexSource::Female, CSexSource::Blank),
        Field("BorrowerType", &CKelBorrower500::GetBorrowerType, &CKelBorrower500::SetBorrowerType, CBorrowerType::Staff, CBorrowerType::Blank),
        Field("DataExportFormat", &CKelBorrower500::GetDataExportFormat, &CKelBorrower500::SetDataExportFormat, CDataExportFormat::Sims, CDataExportFormat::QorMarc),
    };
    // The twenty user-defined fields, each with a text of its own.
    for (int nIndex = 0; nIndex < 20; ++nIndex)
    {
        // Joining the index to the text gives each slot its own value: index 0 gets "UDField0" and
        // index 19 gets "UDField19". A text stored or copied under the wrong index therefore fails
        // its comparison.
        const CText strValue = CText("UDField") + CText().FromInt(nIndex);
        // Written out by hand because these accessors take an index besides the value. The first
        // function fills the slot and reports whether the text given back was empty, which holds
        // as long as the slot was not filled before; the second tests for the default, the third
        // for the filled text. The capture has to be by copy: the probes are called after the loop
        // has ended, when nIndex and strValue no longer exist.
        probes.push_back({"UDField" + std::to_string(nIndex),
                          [=](CKelBorrower500& b) { return b.SetUDField(nIndex, strValue).IsEmpty(); },
                          [=](const CKelBorrower500& b) { return b.GetUDField(nIndex).IsEmpty(); },
                          [=](const CKelBorrower500& b) { return b.GetUDField(nIndex) == strValue; }});
    }
    return probes;
}

// Builds the probes for the transaction's fields. The two numbered fields differ in type despite
// their names: Number1 is probed with the long 14, Number2 with the double 11.25. The amounts end
// in .25, which binary floating point holds exactly, so a filled value can be compared for
// equality without a tolerance.
std::vector<SFieldProbe<CKelTransaction500>> TransactionFields()
{
    // The day, month and year all change from one date to the next (7/7/1996, 8/8/1997, 9/9/1998),
    // so swapped dates cannot compare equal. The transaction type needs its cast because a
    // character does not convert to an enumeration by itself.
    return {
        Field("Exists", &CKelTransaction500::GetExists, &CKelTransaction500::SetExists, int(2), int(0)),
        Field("PatronBarcode", &CKelTransaction500::GetPatronBarcode, &CKelTransaction500::SetPatronBarcode, CBarcode("B0002"), CBarcode()),
        Field("ItemBarcode", &CKelTransaction500::GetItemBarcode, &CKelTransaction500::SetItemBarcode, CBarcode("B0003"), CBarcode()),
        Field("FineTypeCode", &CKelTransaction500::GetFineTypeCode, &CKelTransaction500::SetFineTypeCode, "FineTypeCode", CText()),
        Field("Comments", &CKelTransaction500::GetComments, &CKelTransaction500::SetComments, "Comments", CText()),
        Field("DueDate", &CKelTransaction500::GetDueDate, &CKelTransaction500::SetDueDate, CDate(7, 7, 1996), CDate()),
        Field("ReturnDate", &CKelTransaction500::GetReturnDate, &CKelTransaction500::SetReturnDate, CDate(8, 8, 1997), CDate()),
        Field("TransactionDate", &CKelTransaction500::GetTransactionDate, &CKelTransaction500::SetTransactionDate, CDate(9, 9, 1998), CDate()),
        Field("FineAmount", &CKelTransaction500::GetFineAmount, &CKelTransaction500::SetFineAmount, 9.25, 0.0),
        Field("AmountPaid", &CKelTransaction500::GetAmountPaid, &CKelTransaction500::SetAmountPaid, 10.25, 0.0),
        Field("Number2", &CKelTransaction500::GetNumber2, &CKelTransaction500::SetNumber2, 11.25, 0.0),
        Field("RenewCount", &CKelTransaction500::GetRenewCount, &CKelTransaction500::SetRenewCount, long(13), long(0)),
        Field("Number1", &CKelTransaction500::GetNumber1, &CKelTransaction500::SetNumber1, long(14), long(0)),
        Field("RecallFlag", &CKelTransaction500::GetRecallFlag, &CKelTransaction500::SetRecallFlag, true, false),
        Field("TransactionType", &CKelTransaction500::GetTransactionType, &CKelTransaction500::SetTransactionType, static_cast<CTransactionType::Type>('L'), CTransactionType::Unknown),
    };
}

// Builds the probes for the periodical's fields. Exists is an int here as in the other three
// entities, separate from the flag of the same name in CKelEntity, so its row says nothing about
// that flag; the typed tests check the flag on their own.
std::vector<SFieldProbe<CKelPeriodical500>> PeriodicalFields()
{
    // CDate takes the day first, as CDate(24, 12, 2013) and CDate(13, 1, 2002) show, so keep that
    // order when adding a date. The whole numbers differ from each other (2, 15, 16, 17, 23, 30,
    // 31, 33), as do the dates and the two costs, 9.25 and 38.25; a new row needs a value its type
    // does not use yet.
    return {
        Field("Exists", &CKelPeriodical500::GetExists, &CKelPeriodical500::SetExists, int(2), int(0)),
        Field("BRLK", &CKelPeriodical500::GetBRLK, &CKelPeriodical500::SetBRLK, "BRLK", CText()),
        Field("PerCode", &CKelPeriodical500::GetPerCode, &CKelPeriodical500::SetPerCode, "PerCode", CText()),
        Field("Title", &CKelPeriodical500::GetTitle, &CKelPeriodical500::SetTitle, "Title", CText()),
        Field("PrevTitle", &CKelPeriodical500::GetPrevTitle, &CKelPeriodical500::SetPrevTitle, "PrevTitle", CText()),
        Field("Changed", &CKelPeriodical500::GetChanged, &CKelPeriodical500::SetChanged, CDate(7, 7, 1996), CDate()),
        Field("SupCode", &CKelPeriodical500::GetSupCode, &CKelPeriodical500::SetSupCode, "SupCode", CText()),
        Field("PSupCode", &CKelPeriodical500::GetPSupCode, &CKelPeriodical500::SetPSupCode, "PSupCode", CText()),
        Field("SubsCost", &CKelPeriodical500::GetSubsCost, &CKelPeriodical500::SetSubsCost, 9.25, 0.0),
        Field("Renewal", &CKelPeriodical500::GetRenewal, &CKelPeriodical500::SetRenewal, CDate(11, 11, 2000), CDate()),
        Field("Frequency", &CKelPeriodical500::GetFrequency, &CKelPeriodical500::SetFrequency, "Frequency", CText()),
        Field("FirstIssue", &CKelPeriodical500::GetFirstIssue, &CKelPeriodical500::SetFirstIssue, CDate(13, 1, 2002), CDate()),
        Field("NextIssue", &CKelPeriodical500::GetNextIssue, &CKelPeriodical500::SetNextIssue, CDate(14, 2, 2003), CDate()),
        Field("LeadTime", &CKelPeriodical500::GetLeadTime, &CKelPeriodical500::SetLeadTime, int(15), int(0)),
        Field("SubNo", &CKelPeriodical500::GetSubNo, &CKelPeriodical500::SetSubNo, int(16), int(0)),
        Field("SubCopies", &CKelPeriodical500::GetSubCopies, &CKelPeriodical500::SetSubCopies, int(17), int(0)),
        Field("Comment", &CKelPeriodical500::GetComment, &CKelPeriodical500::SetComment, "Comment", CText()),
        Field("NewIssue", &CKelPeriodical500::GetNewIssue, &CKelPeriodical500::SetNewIssue, "NewIssue", CText()),
        Field("ISSN", &CKelPeriodical500::GetISSN, &CKelPeriodical500::SetISSN, "ISSN", CText()),
        Field("Formula", &CKelPeriodical500::GetFormula, &CKelPeriodical500::SetFormula, "Formula", CText()),
        Field("TimeUnit", &CKelPeriodical500::GetTimeUnit, &CKelPeriodical500::SetTimeUnit, "TimeUnit", CText()),
        Field("Units", &CKelPeriodical500::GetUnits, &CKelPeriodical500::SetUnits, int(23), int(0)),
        Field("IncVolume", &CKelPeriodical500::GetIncVolume, &CKelPeriodical500::SetIncVolume, CDate(24, 12, 2013), CDate()),
        Field("Order", &CKelPeriodical500::GetOrder, &CKelPeriodical500::SetOrder, "Order", CText()),
        Field("Track", &CKelPeriodical500::GetTrack, &CKelPeriodical500::SetTrack, "Track", CText()),
        Field("ItemCode", &CKelPeriodical500::GetItemCode, &CKelPeriodical500::SetItemCode, "ItemCode", CText()),
        Field("PubCode", &CKelPeriodical500::GetPubCode, &CKelPeriodical500::SetPubCode, "PubCode", CText()),
        Field("OrderBy", &CKelPeriodical500::GetOrderBy, &CKelPeriodical500::SetOrderBy, "OrderBy", CText()),
        Field("NextVol", &CKelPeriodical500::GetNextVol, &CKelPeriodical500::SetNextVol, int(30), int(0)),
        Field("NextFolio", &CKelPeriodical500::GetNextFolio, &CKelPeriodical500::SetNextFolio, int(31), int(0)),
        Field("FOVolChg", &CKelPeriodical500::GetFOVolChg, &CKelPeriodical500::SetFOVolChg, CDate(4, 8, 2021), CDate()),
        Field("NxtIssNum", &CKelPeriodical500::GetNxtIssNum, &CKelPeriodical500::SetNxtIssNum, int(33), int(0)),
        Field("Unit1", &CKelPeriodical500::GetUnit1, &CKelPeriodical500::SetUnit1, CText("Unit1"), CText()),
        Field("Unit2", &CKelPeriodical500::GetUnit2, &CKelPeriodical500::SetUnit2, CText("Unit2"), CText()),
        Field("Unit3", &CKelPeriodical500::GetUnit3, &CKelPeriodical500::SetUnit3, CText("Unit3"), CText()),
        Field("Unit4", &CKelPeriodical500::GetUnit4, &CKelPeriodical500::SetUnit4, CText("Unit4"), CText()),
        Field("Unit5", &CKelPeriodical500::GetUnit5, &CKelPeriodical500::SetUnit5, CText("Unit5"), CText()),
        Field("CostIssue", &CKelPeriodical500::GetCostIssue, &CKelPeriodical500::SetCostIssue, 38.25, 0.0),
        Field("Issues", &CKelPeriodical500::GetIssues, &CKelPeriodical500::SetIssues, CText("Issues"), CText()),
    };
}

// Builds the probes for the supplier's fields. Apart from the two whole numbers the fields are
// texts, and each text is filled with its own field name, so that similar neighbours such as Addr1
// to Addr4 or Phone and Phone2 cannot be exchanged unnoticed.
std::vector<SFieldProbe<CKelSupplier500>> SupplierFields()
{
    // Exists is filled with 2 and Lead with 13, so the two int fields cannot stand in for each
    // other either.
    return {
        Field("Exists", &CKelSupplier500::GetExists, &CKelSupplier500::SetExists, int(2), int(0)),
        Field("SupCode", &CKelSupplier500::GetSupCode, &CKelSupplier500::SetSupCode, "SupCode", CText()),
        Field("OldCode", &CKelSupplier500::GetOldCode, &CKelSupplier500::SetOldCode, "OldCode", CText()),
        Field("SupName", &CKelSupplier500::GetSupName, &CKelSupplier500::SetSupName, "SupName", CText()),
        Field("Addr1", &CKelSupplier500::GetAddr1, &CKelSupplier500::SetAddr1, "Addr1", CText()),
        Field("Addr2", &CKelSupplier500::GetAddr2, &CKelSupplier500::SetAddr2, "Addr2", CText()),
        Field("Addr3", &CKelSupplier500::GetAddr3, &CKelSupplier500::SetAddr3, "Addr3", CText()),
        Field("Addr4", &CKelSupplier500::GetAddr4, &CKelSupplier500::SetAddr4, "Addr4", CText()),
        Field("PostCode", &CKelSupplier500::GetPostCode, &CKelSupplier500::SetPostCode, "PostCode", CText()),
        Field("Phone", &CKelSupplier500::GetPhone, &CKelSupplier500::SetPhone, "Phone", CText()),
        Field("Contact", &CKelSupplier500::GetContact, &CKelSupplier500::SetContact, "Contact", CText()),
        Field("Lead", &CKelSupplier500::GetLead, &CKelSupplier500::SetLead, int(13), int(0)),
        Field("Fax", &CKelSupplier500::GetFax, &CKelSupplier500::SetFax, "Fax", CText()),
        Field("CompanyNum", &CKelSupplier500::GetCompanyNum, &CKelSupplier500::SetCompanyNum, "CompanyNum", CText()),
        Field("Account", &CKelSupplier500::GetAccount, &CKelSupplier500::SetAccount, "Account", CText()),
        Field("Phone2", &CKelSupplier500::GetPhone2, &CKelSupplier500::SetPhone2, "Phone2", CText()),
        Field("Email", &CKelSupplier500::GetEmail, &CKelSupplier500::SetEmail, "Email", CText()),
    };
}

} // namespace

// Lets a typed test find the probes by entity type. The general template is declared without a
// body on purpose: an entity type that lacks its own specialisation then stops the build at the
// link step, instead of running with an empty probe list and passing without having checked a
// field.
template <class E>
std::vector<SFieldProbe<E>> FieldsOf();
// The entity type need not be written after FieldsOf, because the compiler works it out from the
// return type. Specialisations have to stand before the first use that would instantiate the
// template for their type, so a new one belongs here, ahead of the tests.
template <>
std::vector<SFieldProbe<CKelBorrower500>> FieldsOf()
{
    return BorrowerFields();
}
template <>
std::vector<SFieldProbe<CKelTransaction500>> FieldsOf()
{
    return TransactionFields();
}
template <>
std::vector<SFieldProbe<CKelPeriodical500>> FieldsOf()
{
    return PeriodicalFields();
}
template <>
std::vector<SFieldProbe<CKelSupplier500>> FieldsOf()
{
    return SupplierFields();
}

// Gives the class name expected from the runtime class information. Like FieldsOf it has no
// general body, so a type without an entry fails to link.
template <class E>
const char* ClassNameOf();
// Here the type must be spelled out after the name: the return type const char* is the same for
// all the entities and gives the compiler nothing to deduce it from.
template <>
const char* ClassNameOf<CKelBorrower500>()
{
    return "CKelBorrower500";
}
template <>
const char* ClassNameOf<CKelTransaction500>()
{
    return "CKelTransaction500";
}
template <>
const char* ClassNameOf<CKelPeriodical500>()
{
    return "CKelPeriodical500";
}
template <>
const char* ClassNameOf<CKelSupplier500>()
{
    return "CKelSupplier500";
}

// The fixture holds no state. Each typed test builds its own entities, so the tests do not depend
// on the order in which they run.
template <class E>
class RecordEntityTest : public testing::Test
{
};
using RecordEntities = testing::Types<CKelBorrower500, CKelTransaction500, CKelPeriodical500, CKelSupplier500>;
// Runs each of the three typed tests once per listed entity, which makes twelve tests. The list
// goes in through the alias because the commas between the types would otherwise be taken as
// separators of macro arguments. A further entity needs its place in the list together with a
// FieldsOf and a ClassNameOf specialisation.
TYPED_TEST_SUITE(RecordEntityTest, RecordEntities);

// Checks the state a default-constructed entity starts in, both the fields of the derived class
// and those kept by its CKelEntity part.
TYPED_TEST(RecordEntityTest, DefaultConstructionGivesEveryFieldItsDefault)
{
    // Being const, the entity can be read but not filled by accident, and the getters used on it
    // have to be const as well.
    const TypeParam entity;
    ExpectDefaults(entity, FieldsOf<TypeParam>());
    EXPECT_EQ(entity.GetVersion(), 500);
    // The qualified call reaches the flag in CKelEntity. A plain GetExists would read the derived
    // int field, which the probes already cover, and the flag would go unchecked.
    EXPECT_FALSE(entity.CKelEntity::GetExists());
    EXPECT_TRUE(entity.GetEntityList().empty());
}

// Fills both halves of the source, the derived fields and the entity part, so that the copy shows
// which half it took. Had the flag and the list been left at their defaults, a copy that wrongly
// took them would look the same as one that starts afresh.
TYPED_TEST(RecordEntityTest, CopyTakesEveryFieldWhileItsEntityPartStartsAfresh)
{
    const auto probes = FieldsOf<TypeParam>();
    // Kept on the heap so that the source can be destroyed before the copy is examined.
    auto pSource = std::make_unique<TypeParam>();
    FillAll(*pSource, probes);
    // Sets the flag of the base; the fill has already set the derived Exists to 2. Afterwards the
    // copy must show 2 in the int field and false in the flag.
    pSource->CKelEntity::SetExists(true);
    CKelEntity listed;
    // The list receives the bare address of a local object, so the test relies on the entity not
    // deleting what its list points to.
    pSource->GetEntityList().push_back(&listed);

    const TypeParam copy(pSource.get());
    // The source goes before the checks, so the copy has to hold values of its own; one that still
    // referred to the source's fields would be reading released memory. It also ends the source
    // while the listed entity is still alive, whereas at the end of the scope the listed entity
    // would be destroyed first.
    pSource.reset();

    ExpectFilled(copy, probes);
    EXPECT_EQ(copy.GetVersion(), 500);
    EXPECT_FALSE(copy.CKelEntity::GetExists());
    EXPECT_TRUE(copy.GetEntityList().empty());
}

// Covers the runtime class data and the inherited Copy. Copy yields a plain CKelEntity and not the
// derived type, so code that needs the record's fields has to use the constructor taking a
// pointer, as the previous test does.
TYPED_TEST(RecordEntityTest, NamesItsClassAndKeepsThePlainCopyOfItsBase)
{
    auto pEntity = std::make_unique<TypeParam>();
    // Compares the characters of the names; comparing the pointers would depend on where the
    // literals are stored.
    EXPECT_STREQ(pEntity->GetRuntimeClass()->m_lpszClassName, ClassNameOf<TypeParam>());
    // Comparing with the direct base means that a class inserted between the entity and CKelEntity
    // would fail here.
    EXPECT_EQ(pEntity->GetRuntimeClass()->m_pBaseClass, CKelEntity::GetThisClass());
    EXPECT_EQ(TypeParam::GetThisClass(), pEntity->GetRuntimeClass());

    // Writes the int field of the derived class and leaves the base's flag alone. The 7 is there
    // to show that a nonzero int does not turn into a true flag in the copy.
    pEntity->SetExists(7);
    // The caller owns what Copy returns, hence the unique_ptr.
    std::unique_ptr<CKelEntity> pCopy(pEntity->Copy());
    EXPECT_EQ(pCopy->GetRuntimeClass(), CKelEntity::GetThisClass());
    EXPECT_EQ(pCopy->GetVersion(), 500);
    // The int Exists hides the base's flag, which stays false.
    EXPECT_FALSE(pCopy->GetExists());
}

// The setter returns the old text, so the first call on a new borrower gives an empty one and the
// second gives "Abbott", while the getter already shows "Baxter".
TEST(CKelBorrower500Test, SetSurnameGivesBackThePreviousSurname)
{
    CKelBorrower500 borrower;
    EXPECT_EQ(borrower.SetSurname("Abbott"), "");
    EXPECT_EQ(borrower.SetSurname("Baxter"), "Abbott");
    EXPECT_EQ(borrower.GetSurname(), "Baxter");
}

// Valid indexes run from 0 to 19. The test takes the nearest values outside, 20 and -1, and
// expects an empty text from setter and getter alike instead of a failure.
TEST(CKelBorrower500Test, UserDefinedFieldsOutsideTheirRangeHoldNothing)
{
    CKelBorrower500 borrower;
    EXPECT_EQ(borrower.SetUDField(20, "x"), "");
    EXPECT_EQ(borrower.SetUDField(-1, "x"), "");
    EXPECT_EQ(borrower.GetUDField(20), "");
    EXPECT_EQ(borrower.GetUDField(-1), "");
    // Reads the whole valid range afterwards, to show that the rejected writes did not land in a
    // neighbouring slot such as 0 or 19.
    for (int nIndex = 0; nIndex < 20; ++nIndex)
        EXPECT_EQ(borrower.GetUDField(nIndex), "") << nIndex;
}

// Index 19 is the one a copying loop that stops too early would miss, so it has a test of its own
// that names the slot when it fails.
TEST(CKelBorrower500Test, CopyKeepsTheLastUserDefinedField)
{
    CKelBorrower500 source;
    source.SetUDField(19, "last field");
    const CKelBorrower500 copy(&source);
    EXPECT_EQ(copy.GetUDField(19), "last field");
}

// Checks the text the setter gives back, which the probe table does not compare once a value has
// been replaced: "Vol" has to come back when "No" takes its place.
TEST(CKelPeriodical500Test, SetUnit3GivesBackThePreviousText)
{
    CKelPeriodical500 periodical;
    EXPECT_EQ(periodical.SetUnit3(CText("Vol")), "");
    EXPECT_EQ(periodical.SetUnit3(CText("No")), "Vol");
    EXPECT_EQ(periodical.GetUnit3(), "No");
}

} // namespace recordentitiestest
