// CSystemParameters: the library-wide settings, one getter and setter per
// setting, shared by the whole process through CQorControl::m_sParams.
//
// Storage: the settings table "L9Appl" in the data directory, one record
// per setting (NAME C30, VALUE C254), keyed by NAME. A setting that has no
// record answers its default; the defaults a new library starts with are
// listed in one table at the top of SystemParameters.cpp. LoadL9Appl reads
// every record; setters change the loaded values and SaveL2Appl writes them
// back, all or none, and answers whether it could (it never throws for a
// write that fails: every caller must say what was not kept). The
// automatic borrower and accession numbers are taken under the
// table's logical lock and written at once, so two desks never take the
// same number.
//
// The first getter of a process loads the table when LoadL9Appl has not run.
// Any thread may call any operation: the values are guarded by one mutex.
// Group lists (GetOver..., GetAllow...) are texts of operator group codes
// separated by commas, semicolons or blanks, for CQorControl::GroupsIntersect.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <map>
#include <mutex>
#include <string>

// Why SaveL2Appl wrote nothing.
struct SSaveFailure
{
    CText strReason;         // what the engine said, naming the table
    bool bDiskFull = false;  // the disk was full (IsDiskFull)
};

class CSystemParameters
{
public:
    CSystemParameters() = default;
    CSystemParameters(const CSystemParameters&) = delete;
    CSystemParameters& operator=(const CSystemParameters&) = delete;

    // ---- parameter tables ----
    // Reads the settings table (created empty when missing). False when it
    // cannot be opened; the values then stay as they were.
    bool LoadL9Appl();
    // Writes every changed setting in one transaction. True when they are
    // written (or none was changed). False when they could not be (the
    // table not opened, a write or the commit failed, the disk full):
    // nothing of them is written, they stay changed for a later save, and
    // pFailure, when given, says why. It throws nothing for a failed write.
    [[nodiscard]] bool SaveL2Appl(SSaveFailure* pFailure = nullptr);
    // Forgets every loaded and changed value (back to the defaults, table
    // not yet read): for a process that moves to another library.
    void Reset();

    // ---- by name: every getter below reads one of these ----
    [[nodiscard]] CText GetText(const char* pszName);
    [[nodiscard]] long GetNumber(const char* pszName);
    [[nodiscard]] double GetReal(const char* pszName);
    [[nodiscard]] bool GetFlag(const char* pszName);
    void SetText(const char* pszName, const char* pszValue);
    void SetNumber(const char* pszName, long nValue);
    void SetFlag(const char* pszName, bool bValue);
    // The default of a setting; empty for a name that has none.
    [[nodiscard]] static CText GetDefault(const char* pszName);

    // ---- barcodes ----
    // The stored form of a typed or scanned barcode: blanks at either end
    // removed, letters upper case.
    [[nodiscard]] CText Rearrange(const char* pszBarcode) const;
    // The next automatic borrower number ("" when the library gives none).
    [[nodiscard]] CText GetNextBorr() { return GetText("NextBorr"); }
    // Takes the next automatic borrower number into strBarcode and moves the
    // number on; false (strBarcode unchanged) when the library gives none.
    bool GrabNextBorrower(CText& strBarcode);
    void SetNextBorr(const char* psz) { SetText("NextBorr", psz); }
    // A letter O typed in a barcode stands for the digit 0.
    [[nodiscard]] bool GetOInBarcode() { return GetFlag("OInBarcode"); }
    // Accession numbers come from the first six characters of the barcode.
    [[nodiscard]] bool GetMatchBar() { return GetFlag("MatchBar"); }
    // Takes the next accession number and moves it on ("" when none is kept).
    CText GrabNextAccession();
    // Sets the next accession number in memory; StuffNextAccession writes it
    // (with every other changed setting, as SaveL2Appl).
    void SetNextAccNum(const char* pszNumber) { SetText("NextAccNum", pszNumber); }
    [[nodiscard]] bool StuffNextAccession();
    [[nodiscard]] CText GetNextAccNum() { return GetText("NextAccNum"); }

    // ---- override groups: group lists ----
    [[nodiscard]] CText GetOverRenew() { return GetText("OverRenew"); }
    [[nodiscard]] CText GetOverRenewal() { return GetText("OverRenewal"); }
    [[nodiscard]] CText GetOverFine() { return GetText("OverFine"); }
    [[nodiscard]] CText GetOverLarge() { return GetText("OverLarge"); }
    [[nodiscard]] CText GetOverResv() { return GetText("OverResv"); }
    [[nodiscard]] CText GetOverUnAuth() { return GetText("OverUnAuth"); }
    [[nodiscard]] CText GetOverODue() { return GetText("OverODue"); }
    [[nodiscard]] CText GetOverMax() { return GetText("OverMax"); }
    [[nodiscard]] CText GetOverExtendBook() { return GetText("OverExtendBook"); }

    // ---- desk behaviour ----
    // The groups whose operators may reserve a title twice for one borrower.
    [[nodiscard]] CText GetMultiResv() { return GetText("MultiResv"); }
    // The groups whose operators may clear a borrower's message at the desk.
    [[nodiscard]] CText GetClearBorrMessage() { return GetText("ClearBorrMessage"); }
    [[nodiscard]] bool GetDisplayLent() { return GetFlag("DisplayLent"); }
    [[nodiscard]] bool GetUCDirect() { return GetFlag("UCDirect"); }
    [[nodiscard]] bool GetRTLReading() { return GetFlag("RTLReading"); }

    // ---- self-circulation: group lists, the print switch, the exit barcode,
    // and the seconds within which a scanned barcode must be complete ----
    [[nodiscard]] CText GetAllowLoan() { return GetText("AllowLoan"); }
    [[nodiscard]] CText GetAllowBook() { return GetText("AllowBook"); }
    [[nodiscard]] CText GetAllowResv() { return GetText("AllowResv"); }
    [[nodiscard]] CText GetAllowRetn() { return GetText("AllowRetn"); }
    [[nodiscard]] CText GetAllowHist() { return GetText("AllowHist"); }
    [[nodiscard]] CText GetAllowRenew() { return GetText("AllowRenew"); }
    [[nodiscard]] bool GetEnquiryPr() { return GetFlag("EnquiryPr"); }
    [[nodiscard]] CText GetExitBC() { return GetText("ExitBC"); }
    [[nodiscard]] double GetEnterBarc() { return GetReal("EnterBarc"); }

    // ---- limits ----
    // Name of limit category i + 1 (i 0 to 4); empty when the category is not used.
    [[nodiscard]] CText GetSpecTerm(int i);
    void SetSpecTerm(int i, const char* pszName);
    [[nodiscard]] bool GetLimitBH() { return GetFlag("LimitBH"); }
    [[nodiscard]] bool GetCostLimit() { return GetFlag("CostLimit"); }
    [[nodiscard]] bool GetApplyLoanLimitPerDay() { return GetFlag("ApplyLoanLimitPerDay"); }
    [[nodiscard]] bool GetLoansToMaster() { return GetFlag("LoansToMaster"); }
    [[nodiscard]] bool GetPrLoans() { return GetFlag("PrLoans"); }

    // ---- dates (days unless said) ----
    [[nodiscard]] int GetDaysExpWar() { return static_cast<int>(GetNumber("DaysExpWar")); }
    [[nodiscard]] int GetMemShipLen() { return static_cast<int>(GetNumber("MemShipLen")); }  // months
    [[nodiscard]] int GetExpiryDays() { return static_cast<int>(GetNumber("ExpiryDays")); }
    [[nodiscard]] int GetReservationExpiryDays() { return static_cast<int>(GetNumber("ReservationExpiryDays")); }
    [[nodiscard]] int GetReservationLimit() { return static_cast<int>(GetNumber("ReservationLimit")); }  // reservations
    // Weekdays open for advance bookings: digits 1 (Sunday) to 7 (Saturday);
    // empty for every day the calendar leaves open.
    [[nodiscard]] CText GetAdvBkOpenDays() { return GetText("AdvBkOpenDays"); }
    [[nodiscard]] int GetNotifyDays() { return static_cast<int>(GetNumber("NotifyDays")); }
    // Default membership type of a new borrower.
    [[nodiscard]] CText GetMemberDef() { return GetText("MemberDef"); }

    // ---- part-day slots ----
    // The word for a slot ("Period"), or with a number the name of that slot.
    [[nodiscard]] CText GetSlotName() { return GetText("SlotName"); }
    [[nodiscard]] CText GetSlotName(int nSlot);
    [[nodiscard]] int GetMinBookingSlot() { return static_cast<int>(GetNumber("MinBookingSlot")); }
    [[nodiscard]] int GetMaxBookingSlot() { return static_cast<int>(GetNumber("MaxBookingSlot")); }

    // ---- site role and satellite ----
    [[nodiscard]] bool GetMCMobile() { return GetFlag("MCMobile"); }
    void SetMCMobile(bool b) { SetFlag("MCMobile", b); }
    [[nodiscard]] CText GetMCTransInPath() { return GetText("MCTransInPath"); }
    void SetMCTransInPath(const char* psz) { SetText("MCTransInPath", psz); }
    [[nodiscard]] CText GetMCTransOutPath() { return GetText("MCTransOutPath"); }
    void SetMCTransOutPath(const char* psz) { SetText("MCTransOutPath", psz); }
    [[nodiscard]] CText GetMCDBPath() { return GetText("MCDBPath"); }
    void SetMCDBPath(const char* psz) { SetText("MCDBPath", psz); }
    // Locale of import and export files: -1 UTF-16LE, otherwise a code page locale.
    [[nodiscard]] int GetLocale() { return static_cast<int>(GetNumber("Locale")); }

    // ---- live borrower load ----
    [[nodiscard]] CText GetLiveBorrowerPath() { return GetText("LiveBorrowerPath"); }
    [[nodiscard]] CText GetLiveBorrowerComponentID() { return GetText("LiveBorrowerComponentID"); }
    [[nodiscard]] CText GetLiveBorrowerLoanCategory() { return GetText("LiveBorrowerLoanCategory"); }
    [[nodiscard]] CText GetLiveBorrowerType() { return GetText("LiveBorrowerType"); }

    // ---- devices, site ----
    // Port of the security device: "COM2" ..., "NUL:" for none.
    [[nodiscard]] CText GetPlesconPort() { return GetText("PlesconPort"); }
    [[nodiscard]] CText GetSchoolNum() { return GetText("SchoolNum"); }
    [[nodiscard]] CText GetBadSite() { return GetText("BadSite"); }

    // ---- returns ----
    [[nodiscard]] bool GetPreventSameDayReturn() { return GetFlag("PreventSameDayReturn"); }
    [[nodiscard]] bool GetAutoRetBox() { return GetFlag("AutoRetBox"); }
    // The membership STATUS written for a box's item returned with its box
    // (without it); empty: the membership record is left as it is.
    [[nodiscard]] CText GetReturnWithResBox() { return GetText("ReturnWithResBox"); }
    [[nodiscard]] CText GetReturnWithoutResBox() { return GetText("ReturnWithoutResBox"); }

    // ---- fines ----
    [[nodiscard]] CText GetFineDescOD() { return GetText("FineDescOD"); }
    [[nodiscard]] CText GetFeeFormula() { return GetText("FeeFormula"); }

    // ---- borrowers ----
    // Caption of user-defined borrower field i + 1 (i 0 to 19).
    [[nodiscard]] CText GetUDBorrPrompt(int i);
    void SetUDBorrPrompt(int i, const char* pszCaption);
    [[nodiscard]] CText GetBIPath() { return GetText("BIPath"); }

    // ---- resource category ----
    void SetRestLoan(int n) { SetNumber("RestLoan", n); }
    [[nodiscard]] int GetRestLoan() { return static_cast<int>(GetNumber("RestLoan")); }

    // ---- report heading ----
    [[nodiscard]] CText GetRepHead() { return GetText("RepHead"); }
    [[nodiscard]] CText GetAddress1() { return GetText("Address1"); }
    [[nodiscard]] CText GetAddress2() { return GetText("Address2"); }
    [[nodiscard]] CText GetAddress3() { return GetText("Address3"); }
    [[nodiscard]] CText GetPhone() { return GetText("Phone"); }
    [[nodiscard]] CText GetFax() { return GetText("Fax"); }
    [[nodiscard]] CText GetODueHead() { return GetText("ODueHead"); }
    [[nodiscard]] CText GetExternMsg() { return GetText("ExternMsg"); }
    [[nodiscard]] CText GetMemRenew() { return GetText("MemRenew"); }
    [[nodiscard]] CText GetFamilyMsg() { return GetText("FamilyMsg"); }
    [[nodiscard]] CText GetTELQANumber() { return GetText("TELQANumber"); }
    [[nodiscard]] CText GetTELQAPerson() { return GetText("TELQAPerson"); }
    [[nodiscard]] CText GetTELQALibrary() { return GetText("TELQALibrary"); }
    [[nodiscard]] CText GetTELQASchool() { return GetText("TELQASchool"); }
    [[nodiscard]] CText GetEmail() { return GetText("Email"); }
    [[nodiscard]] CText GetUnavailableMessage() { return GetText("UnavailableMessage"); }
    [[nodiscard]] CText GetConfirmMessage() { return GetText("ConfirmMessage"); }
    [[nodiscard]] CText GetDispatchMessage() { return GetText("DispatchMessage"); }
    [[nodiscard]] CText GetPOBox() { return GetText("POBox"); }
    [[nodiscard]] CText GetAltCurr() { return GetText("AltCurr"); }

    // ---- printing ----
    [[nodiscard]] int GetDispBin() { return static_cast<int>(GetNumber("DispBin")); }
    [[nodiscard]] CText GetPrintFace() { return GetText("PrintFace"); }
    [[nodiscard]] CText GetFixedFace() { return GetText("FixedFace"); }
    // Memory parameters ("PrintCopies"): held for the process only, never stored.
    [[nodiscard]] long GetMemLong(const char* pszName);
    void SetMemLong(const char* pszName, long nValue);

    // ---- periodicals and catalogue ----
    [[nodiscard]] CText GetSellRLC() { return GetText("SellRLC"); }
    [[nodiscard]] CText GetDefLoan() { return GetText("DefLoan"); }
    [[nodiscard]] CText GetDefNFLoan() { return GetText("DefNFLoan"); }
    [[nodiscard]] bool GetAutoPronunciation() { return GetFlag("AutoPronunciation"); }
    [[nodiscard]] bool GetAutSeeSub() { return GetFlag("AutSeeSub"); }

    // ---- terms (n 1 to 4) ----
    [[nodiscard]] CDate GetStartTerm(int n);
    [[nodiscard]] CDate GetStartTerm1();
    [[nodiscard]] CDate GetStartTerm2();
    [[nodiscard]] CDate GetStartTerm3();
    [[nodiscard]] CDate GetStartTerm4();
    [[nodiscard]] CText GetTermDesc(int n);
    [[nodiscard]] CText GetTerm1Desc() { return GetTermDesc(1); }
    [[nodiscard]] CText GetTerm2Desc() { return GetTermDesc(2); }
    [[nodiscard]] CText GetTerm3Desc() { return GetTermDesc(3); }
    [[nodiscard]] CText GetTerm4Desc() { return GetTermDesc(4); }

    // ---- version level of the base library (major, minor) ----
    [[nodiscard]] int GetVersionMajor() { return static_cast<int>(GetNumber("VersionMajor")); }
    [[nodiscard]] int GetVersionMinor() { return static_cast<int>(GetNumber("VersionMinor")); }
    // major + minor / 100: 4.71 for major 4, minor 71.
    [[nodiscard]] double GetVersionLevel() { return GetVersionMajor() + GetVersionMinor() / 100.0; }

private:
    // Loads the table once when nobody has; called with m_mutex held.
    void EnsureLoadedLocked();
    [[nodiscard]] CText ValueLocked(const std::string& strKey);
    // Takes the number stored under pszName, writes it moved on by one,
    // under the table's logical lock; "" when none is kept.
    CText TakeNumber(const char* pszName);

    std::mutex m_mutex;                               // guards everything below
    bool m_bLoaded = false;                           // the table has been read
    std::map<std::string, std::string> m_mapValues;   // upper-case name -> value, as loaded or set
    std::map<std::string, bool> m_mapChanged;         // names set since the last save
    std::map<std::string, long> m_mapMemory;          // memory parameters
};
