// CKelBorrower500: one borrower record between the reader of a foreign
// system's people and the writer of the borrower load file. The fields are
// in the order of the record; the texts are the class library's string
// (CText here), and so are the twenty user-defined fields. Sex and
// BorrowerType start blank, so a creator that sets neither hands on a
// defined value.
#pragma once

#include "KelEntity.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Barcode.h"
#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <array>
#include <cstddef>
#include <utility>

// A plain carrier of values: no setter changes a second field or checks one field against another,
// so a creator has to keep related fields consistent itself. It declares no Copy of its own; a
// duplicate is made by passing the record to the constructor.
class CKelBorrower500 : public CKelEntity
{
    // Goes with IMPLEMENT_DYNAMIC in the source file, which names CKelEntity as the base. If the
    // base class changes, that macro's second argument must change with it, or type tests would
    // follow the wrong chain.
    DECLARE_DYNAMIC(CKelBorrower500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelBorrower500(const CKelBorrower500* pSource = nullptr);

    // Getters return by value, so changing the result leaves the record as it was; a change has to
    // go through the setter.
    int GetExists() const { return m_nExists; }
    // Each setter stores the new value and returns the old one. On a new record SetExists(2)
    // returns 0, and a following SetExists(0) returns 2.
    int SetExists(int n) { return std::exchange(m_nExists, n); }
    CBarcode GetBarcode() const { return m_Barcode; }
    // Takes its argument by value and moves it in, so a caller that is done with its own barcode
    // can pass it with std::move and save a copy.
    CBarcode SetBarcode(CBarcode barcode) { return std::exchange(m_Barcode, std::move(barcode)); }
    CBarcode GetMaster() const { return m_Master; }
    // Independent of the barcode above: setting either one leaves the other unchanged.
    CBarcode SetMaster(CBarcode barcode) { return std::exchange(m_Master, std::move(barcode)); }
    CText GetCode() const { return m_strCode; }
    // The new text is built in full before the old one is moved out, so an exception while
    // building it leaves the field untouched. The other text setters work the same way.
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetSurname() const { return m_strSurname; }
    CText SetSurname(const char* psz) { return std::exchange(m_strSurname, CText(psz)); }
    CText GetGivenName() const { return m_strGivenName; }
    CText SetGivenName(const char* psz) { return std::exchange(m_strGivenName, CText(psz)); }
    CText GetSchoolYear() const { return m_strSchoolYear; }
    CText SetSchoolYear(const char* psz) { return std::exchange(m_strSchoolYear, CText(psz)); }
    CText GetRollClass() const { return m_strRollClass; }
    CText SetRollClass(const char* psz) { return std::exchange(m_strRollClass, CText(psz)); }
    CText GetBorrowerCategory() const { return m_strBorrowerCategory; }
    CText SetBorrowerCategory(const char* psz) { return std::exchange(m_strBorrowerCategory, CText(psz)); }
    // Text and not a number, so a value such as "12A" or one with leading zeros is kept as
    // written.
    CText GetStreetNum() const { return m_strStreetNum; }
    CText SetStreetNum(const char* psz) { return std::exchange(m_strStreetNum, CText(psz)); }
    CText GetStreetName() const { return m_strStreetName; }
    CText SetStreetName(const char* psz) { return std::exchange(m_strStreetName, CText(psz)); }
    CText GetAddressLine1() const { return m_strAddressLine1; }
    CText SetAddressLine1(const char* psz) { return std::exchange(m_strAddressLine1, CText(psz)); }
    CText GetAddressLine2() const { return m_strAddressLine2; }
    CText SetAddressLine2(const char* psz) { return std::exchange(m_strAddressLine2, CText(psz)); }
    CText GetAddressLine3() const { return m_strAddressLine3; }
    CText SetAddressLine3(const char* psz) { return std::exchange(m_strAddressLine3, CText(psz)); }
    // Also held as text: a postcode such as "0800" would lose its leading zero as a number.
    CText GetPostcode() const { return m_strPostcode; }
    CText SetPostcode(const char* psz) { return std::exchange(m_strPostcode, CText(psz)); }
    CText GetPhone() const { return m_strPhone; }
    CText SetPhone(const char* psz) { return std::exchange(m_strPhone, CText(psz)); }
    CText GetMailTitle() const { return m_strMailTitle; }
    CText SetMailTitle(const char* psz) { return std::exchange(m_strMailTitle, CText(psz)); }
    CText GetFax() const { return m_strFax; }
    CText SetFax(const char* psz) { return std::exchange(m_strFax, CText(psz)); }
    CText GetInstName() const { return m_strInstName; }
    CText SetInstName(const char* psz) { return std::exchange(m_strInstName, CText(psz)); }
    CText GetImageFile() const { return m_strImageFile; }
    CText SetImageFile(const char* psz) { return std::exchange(m_strImageFile, CText(psz)); }
    CText GetComment() const { return m_strComment; }
    CText SetComment(const char* psz) { return std::exchange(m_strComment, CText(psz)); }
    CText GetFatherSurname() const { return m_strFatherSurname; }
    CText SetFatherSurname(const char* psz) { return std::exchange(m_strFatherSurname, CText(psz)); }
    CText GetFatherGivenName() const { return m_strFatherGivenName; }
    CText SetFatherGivenName(const char* psz) { return std::exchange(m_strFatherGivenName, CText(psz)); }
    CText GetFatherPhone() const { return m_strFatherPhone; }
    CText SetFatherPhone(const char* psz) { return std::exchange(m_strFatherPhone, CText(psz)); }
    CText GetMotherSurname() const { return m_strMotherSurname; }
    CText SetMotherSurname(const char* psz) { return std::exchange(m_strMotherSurname, CText(psz)); }
    CText GetMotherGivenName() const { return m_strMotherGivenName; }
    CText SetMotherGivenName(const char* psz) { return std::exchange(m_strMotherGivenName, CText(psz)); }
    CText GetMotherPhone() const { return m_strMotherPhone; }
    CText SetMotherPhone(const char* psz) { return std::exchange(m_strMotherPhone, CText(psz)); }
    CText GetContact() const { return m_strContact; }
    CText SetContact(const char* psz) { return std::exchange(m_strContact, CText(psz)); }
    CText GetEmail() const { return m_strEmail; }
    CText SetEmail(const char* psz) { return std::exchange(m_strEmail, CText(psz)); }
    // The Windows headers define GetMessage as a macro that becomes GetMessageA or GetMessageW,
    // depending on the character set of the build. In an ANSI build that includes them, a call
    // written as GetMessage() therefore reaches this method. SetMessage is not such a macro and
    // needs no suffix.
    CText GetMessageA() const { return m_strMessage; }
    CText SetMessage(const char* psz) { return std::exchange(m_strMessage, CText(psz)); }
    CText GetPIN() const { return m_strPIN; }
    CText SetPIN(const char* psz) { return std::exchange(m_strPIN, CText(psz)); }
    CText GetMemtype() const { return m_strMemtype; }
    CText SetMemtype(const char* psz) { return std::exchange(m_strMemtype, CText(psz)); }
    CText GetGUID() const { return m_strGUID; }
    CText SetGUID(const char* psz) { return std::exchange(m_strGUID, CText(psz)); }
    CDate GetDOB() const { return m_dateDOB; }
    // Date setters take a const reference and copy from it, so the caller's date is not altered.
    CDate SetDOB(const CDate& date) { return std::exchange(m_dateDOB, date); }
    CDate GetMemberStart() const { return m_dateMemberStart; }
    CDate SetMemberStart(const CDate& date) { return std::exchange(m_dateMemberStart, date); }
    CDate GetMemberCurrent() const { return m_dateMemberCurrent; }
    CDate SetMemberCurrent(const CDate& date) { return std::exchange(m_dateMemberCurrent, date); }
    CDate GetExpiry() const { return m_dateExpiry; }
    CDate SetExpiry(const CDate& date) { return std::exchange(m_dateExpiry, date); }
    long GetNumLoans() const { return m_nNumLoans; }
    // A stored figure and not a tally: nothing in this class adds to it, and the fiction and
    // non-fiction figures below are neither summed into it nor derived from it.
    long SetNumLoans(long n) { return std::exchange(m_nNumLoans, n); }
    long GetFiction() const { return m_nFiction; }
    long SetFiction(long n) { return std::exchange(m_nFiction, n); }
    long GetNonFiction() const { return m_nNonFiction; }
    long SetNonFiction(long n) { return std::exchange(m_nNonFiction, n); }
    long GetMode1Delivery() const { return m_nMode1Delivery; }
    long SetMode1Delivery(long n) { return std::exchange(m_nMode1Delivery, n); }
    long GetMode2Delivery() const { return m_nMode2Delivery; }
    long SetMode2Delivery(long n) { return std::exchange(m_nMode2Delivery, n); }
    long GetMode3Delivery() const { return m_nMode3Delivery; }
    long SetMode3Delivery(long n) { return std::exchange(m_nMode3Delivery, n); }
    long GetMode1Return() const { return m_nMode1Return; }
    long SetMode1Return(long n) { return std::exchange(m_nMode1Return, n); }
    long GetMode2Return() const { return m_nMode2Return; }
    long SetMode2Return(long n) { return std::exchange(m_nMode2Return, n); }
    long GetMode3Return() const { return m_nMode3Return; }
    long SetMode3Return(long n) { return std::exchange(m_nMode3Return, n); }
    long GetRestrictiveLoanLimit() const { return m_nRestrictiveLoanLimit; }
    // Only stored. The class does not compare it with NumRestrictiveLoans, so the order in which
    // the two are set does not matter.
    long SetRestrictiveLoanLimit(long n) { return std::exchange(m_nRestrictiveLoanLimit, n); }
    long GetNumRestrictiveLoans() const { return m_nNumRestrictiveLoans; }
    long SetNumRestrictiveLoans(long n) { return std::exchange(m_nNumRestrictiveLoans, n); }
    long GetLimitCategory1() const { return m_nLimitCategory1; }
    long SetLimitCategory1(long n) { return std::exchange(m_nLimitCategory1, n); }
    long GetLimitCategory2() const { return m_nLimitCategory2; }
    long SetLimitCategory2(long n) { return std::exchange(m_nLimitCategory2, n); }
    long GetLimitCategory3() const { return m_nLimitCategory3; }
    long SetLimitCategory3(long n) { return std::exchange(m_nLimitCategory3, n); }
    long GetBookings() const { return m_nBookings; }
    long SetBookings(long n) { return std::exchange(m_nBookings, n); }
    long GetBookFails() const { return m_nBookFails; }
    long SetBookFails(long n) { return std::exchange(m_nBookFails, n); }
    double GetSalesDiscount() const { return m_dSalesDiscount; }
    // Stored as given, with no scaling or rounding, so writer and reader have to agree on the
    // unit.
    double SetSalesDiscount(double d) { return std::exchange(m_dSalesDiscount, d); }
    bool GetGenerateBarcode() const { return m_bGenerateBarcode; }
    // Sets the flag only; no barcode is made here and the stored one stays as it is.
    bool SetGenerateBarcode(bool b) { return std::exchange(m_bGenerateBarcode, b); }
    bool GetHousebound() const { return m_bHousebound; }
    bool SetHousebound(bool b) { return std::exchange(m_bHousebound, b); }
    bool GetBookHireMember() const { return m_bBookHireMember; }
    bool SetBookHireMember(bool b) { return std::exchange(m_bBookHireMember, b); }
    bool GetNew() const { return m_bNew; }
    // Not tied to Exists: setting one does not update the other, so a creator that uses both has
    // to set both.
    bool SetNew(bool b) { return std::exchange(m_bNew, b); }
    bool GetImmediateDiskProduction() const { return m_bImmediateDiskProduction; }
    bool SetImmediateDiskProduction(bool b) { return std::exchange(m_bImmediateDiskProduction, b); }
    char GetRestrictiveLoanCategory() const { return m_cRestrictiveLoanCategory; }
    // Holds exactly one character. To clear it, pass a space, which is the value a new record has,
    // and not a null character.
    char SetRestrictiveLoanCategory(char c) { return std::exchange(m_cRestrictiveLoanCategory, c); }
    char GetCycleDay() const { return m_cCycleDay; }
    char SetCycleDay(char c) { return std::exchange(m_cCycleDay, c); }
    char GetRoute() const { return m_cRoute; }
    char SetRoute(char c) { return std::exchange(m_cRoute, c); }
    char GetDropOrder() const { return m_cDropOrder; }
    char SetDropOrder(char c) { return std::exchange(m_cDropOrder, c); }
    char GetMode1() const { return m_cMode1; }
    char SetMode1(char c) { return std::exchange(m_cMode1, c); }
    char GetMode2() const { return m_cMode2; }
    char SetMode2(char c) { return std::exchange(m_cMode2, c); }
    char GetMode3() const { return m_cMode3; }
    char SetMode3(char c) { return std::exchange(m_cMode3, c); }
    CSexSource::Type GetSex() const { return m_Sex; }
    // Takes the enumeration and not a raw letter, so a caller with a character read from elsewhere
    // has to convert it first.
    CSexSource::Type SetSex(CSexSource::Type code) { return std::exchange(m_Sex, code); }
    CBorrowerType::Type GetBorrowerType() const { return m_BorrowerType; }
    CBorrowerType::Type SetBorrowerType(CBorrowerType::Type code) { return std::exchange(m_BorrowerType, code); }
    CDataExportFormat::Type GetDataExportFormat() const { return m_DataExportFormat; }
    CDataExportFormat::Type SetDataExportFormat(CDataExportFormat::Type code) { return std::exchange(m_DataExportFormat, code); }
    // User-defined field nIndex, 0 to 19. Outside that range the getter
    // gives an empty text and the setter stores nothing and gives an empty
    // text.
    CText GetUDField(int nIndex) const;
    // Replaces one field and leaves the other nineteen alone. To fill them all, loop from 0 while
    // the index is below 20; the count itself is private.
    CText SetUDField(int nIndex, const char* pszUDField);

    // Declaring this hides the global forms of operator new for the class, so placement new on a
    // borrower does not compile without the :: prefix.
    static void* operator new(std::size_t nSize);
    // Also called when a constructor throws inside a new expression, so the memory of a half-built
    // copy goes back to where it came from.
    static void operator delete(void* p) noexcept;

private:
    // Has to stand above m_astrUDField, whose type uses it. The range tests in the source file use
    // the same constant, so array and tests cannot drift apart.
    static constexpr int kUDFieldCount = 20;

    // The built-in types below all have initializers because the default constructor's body sets
    // nothing; a new number, flag or character added without one would start with an indeterminate
    // value.
    int m_nExists = 0;
    // Class-type members such as this one have no initializer and start as their own default
    // constructor leaves them.
    CBarcode m_Barcode;
    CBarcode m_Master;
    CText m_strCode;
    CText m_strSurname;
    CText m_strGivenName;
    CText m_strSchoolYear;
    CText m_strRollClass;
    CText m_strBorrowerCategory;
    CText m_strStreetNum;
    CText m_strStreetName;
    CText m_strAddressLine1;
    CText m_strAddressLine2;
    CText m_strAddressLine3;
    CText m_strPostcode;
    CText m_strPhone;
    CText m_strMailTitle;
    CText m_strFax;
    CText m_strInstName;
    CText m_strImageFile;
    CText m_strComment;
    CText m_strFatherSurname;
    CText m_strFatherGivenName;
    CText m_strFatherPhone;
    CText m_strMotherSurname;
    CText m_strMotherGivenName;
    CText m_strMotherPhone;
    CText m_strContact;
    CText m_strEmail;
    CText m_strMessage;
    CText m_strPIN;
    CText m_strMemtype;
    CText m_strGUID;
    // No system date is asked for here, so a creator that wants today's date in one of these four
    // has to set it.
    CDate m_dateDOB;
    CDate m_dateMemberStart;
    CDate m_dateMemberCurrent;
    CDate m_dateExpiry;
    // Zero is both the starting value and a possible real figure, so a reader cannot tell a count
    // that was never set from one set to 0.
    long m_nNumLoans = 0;
    long m_nFiction = 0;
    long m_nNonFiction = 0;
    long m_nMode1Delivery = 0;
    long m_nMode2Delivery = 0;
    long m_nMode3Delivery = 0;
    long m_nMode1Return = 0;
    long m_nMode2Return = 0;
    long m_nMode3Return = 0;
    long m_nRestrictiveLoanLimit = 0;
    long m_nNumRestrictiveLoans = 0;
    long m_nLimitCategory1 = 0;
    long m_nLimitCategory2 = 0;
    long m_nLimitCategory3 = 0;
    long m_nBookings = 0;
    long m_nBookFails = 0;
    double m_dSalesDiscount = 0.0;
    // The flags start false, so a creator only has to set those that apply.
    bool m_bGenerateBarcode = false;
    bool m_bHousebound = false;
    bool m_bBookHireMember = false;
    bool m_bNew = false;
    bool m_bImmediateDiskProduction = false;
    // The one-character codes start as a space and not as a null character. Test for an unset code
    // with == ' '; a plain truth test would take the space for a real code.
    char m_cRestrictiveLoanCategory = ' ';
    char m_cCycleDay = ' ';
    char m_cRoute = ' ';
    char m_cDropOrder = ' ';
    char m_cMode1 = ' ';
    char m_cMode2 = ' ';
    char m_cMode3 = ' ';
    CSexSource::Type m_Sex = CSexSource::Blank;
    CBorrowerType::Type m_BorrowerType = CBorrowerType::Blank;
    // Unlike the two codes above, this one starts with a real choice and not a blank, so a record
    // whose format was never set counts as QorMarc.
    CDataExportFormat::Type m_DataExportFormat = CDataExportFormat::QorMarc;
    // Each element starts as a default-constructed CText. The array lies inside the object, so the
    // member-wise copy is a deep one as far as CText's own assignment is.
    std::array<CText, kUDFieldCount> m_astrUDField;
};
