#include "QORDB32/SystemParameters.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/internal/Connection.h"
#include "win/Path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

// The defaults of a new library. Conservative: nothing is overridden (empty
// group lists), nothing is lent by self-circulation, no satellite role, no
// security device, the desk asks before doing anything unusual.
struct SDefault
{
    const char* pszName;
    const char* pszValue;
};
constexpr SDefault kDefaults[] = {
    // barcodes
    {"NextBorr", ""},               // no automatic borrower numbers
    {"NextAccNum", ""},             // no automatic accession numbers
    {"OInBarcode", "F"},
    {"MatchBar", "F"},
    // override groups: nobody may override
    {"OverRenew", ""},
    {"OverRenewal", ""},
    {"OverFine", ""},
    {"OverLarge", ""},
    {"OverResv", ""},
    {"OverUnAuth", ""},
    {"OverODue", ""},
    {"OverMax", ""},
    {"OverExtendBook", ""},
    // desk behaviour
    {"MultiResv", ""},
    {"ClearBorrMessage", ""},
    {"DisplayLent", "F"},
    {"UCDirect", "F"},
    {"RTLReading", "F"},
    // self-circulation: no group may lend, book, reserve, return, see the
    // history or renew by itself
    {"AllowLoan", ""},
    {"AllowBook", ""},
    {"AllowResv", ""},
    {"AllowRetn", ""},
    {"AllowHist", ""},
    {"AllowRenew", ""},
    {"EnquiryPr", "F"},
    {"ExitBC", ""},
    {"EnterBarc", "2"},             // seconds for a scanned barcode
    // limits: the names of the five limit categories
    // (LIMITCAT1 is also called FICTION and LIMITCAT5 NONFICTION; an empty
    // name leaves the category unused)
    {"SpecTerm1", "Fiction"},
    {"SpecTerm2", ""},
    {"SpecTerm3", ""},
    {"SpecTerm4", ""},
    {"SpecTerm5", "Non-fiction"},
    {"LimitBH", "F"},
    {"CostLimit", "F"},
    {"ApplyLoanLimitPerDay", "F"},
    {"LoansToMaster", "F"},
    {"PrLoans", "F"},
    // dates
    {"DaysExpWar", "14"},           // days of warning before membership expiry
    {"MemShipLen", "12"},           // months
    {"ExpiryDays", "14"},           // days a held reservation waits
    {"ReservationExpiryDays", "90"},// days a reservation stays open
    {"ReservationLimit", "5"},      // reservations per borrower
    {"AdvBkOpenDays", ""},          // every day the calendar leaves open
    {"NotifyDays", "7"},
    {"MemberDef", ""},
    // part-day slots
    {"SlotName", "Period"},
    {"MinBookingSlot", "1"},
    {"MaxBookingSlot", "8"},
    // site role and satellite
    {"MCMobile", "F"},
    {"MCTransInPath", ""},
    {"MCTransOutPath", ""},
    {"MCDBPath", ""},
    {"Locale", "0"},
    // live borrower load: none
    {"LiveBorrowerPath", ""},
    {"LiveBorrowerComponentID", ""},
    {"LiveBorrowerLoanCategory", ""},
    {"LiveBorrowerType", "D"},
    // the foreign-system import: the ODBC driver and its own attributes
    // (the server, database, user and password are typed at each import)
    {"ForeignSQLDriver", "DRIVER={FreeTDS};Port=1433;TDS_Version=7.4"},
    // devices and site
    {"PlesconPort", "NUL:"},
    {"SchoolNum", ""},
    {"BadSite", ""},
    // returns
    {"PreventSameDayReturn", "F"},
    {"AutoRetBox", "F"},
    {"ReturnWithResBox", ""},
    {"ReturnWithoutResBox", ""},
    // fines
    {"FineDescOD", "Overdue fine"},
    {"FeeFormula", ""},
    // borrowers
    {"BIPath", ""},
    // resource category
    {"RestLoan", "0"},
    // printing
    {"DispBin", "0"},
    {"PrintFace", ""},
    {"FixedFace", ""},
    // plug-in update: the reference site (an empty server reaches none; a
    // password the library sets is kept protected), the maker's signer name
    // and the bundle of the maker's CA certificates (none: nothing passes)
    {"PluginRefServer", ""},
    {"PluginRefPort", "21"},
    {"PluginRefUser", "kelauto"},
    {"PluginRefPassword", "Vmq_73946152"},
    {"PluginSigner", "Kel Library Systems"},
    {"PluginCABundle", ""},
    // version level of the base library
    {"VersionMajor", "5"},
    {"VersionMinor", "0"},
};

// The settings table: one record per setting.
const STableDef& SettingsTable()
{
    static const STableDef def{
        "L9Appl",
        {
            {"NAME", 'C', 30},
            {"VALUE", 'C', 254},
        },
        {
            {"NAME"},
        },
        {},
    };
    return def;
}

// A view of the settings table in name order.
class CSettingsView : public CDBViewOuter
{
public:
    CSettingsView() : CDBViewOuter(SettingsTable()) { SetOrderTo(1); }
};

// Whether the library has been made in the data directory. Settings are
// read only from a library that exists, so that asking for them (a menu
// listing, the first start of a new home) makes none.
bool LibraryExists()
{
    std::string strDir = CPath::GetDataDirectory();
    if (!strDir.empty() && strDir.back() != '/')
        strDir += '/';
    struct stat st;
    return ::stat((strDir + qordb::kLibraryFile).c_str(), &st) == 0;
}

std::string KeyOf(const char* pszName)
{
    std::string str = pszName ? pszName : "";
    std::transform(str.begin(), str.end(), str.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return str;
}

bool IsTrue(const CText& strValue)
{
    const CText str = strValue.AllTrim().Upper();
    return str == "T" || str == "Y" || str == "1" || str == ".T." || str == "TRUE" || str == "YES";
}

// Writes one setting into the open settings view.
void WriteSetting(CSettingsView& view, const std::string& strKey, const std::string& strValue)
{
    if (!view.Seek(view.Key(strKey.c_str())))
    {
        if (!view.AppendBlank())
            throw CQorException(4, ("Unable to add the setting " + strKey).c_str(), "System parameters");
        view.Replace("NAME", strKey.c_str());
    }
    view.Replace("VALUE", strValue.c_str());
    view.ReplaceRecord();
}

CText IndexedName(const char* pszStem, int n)
{
    CText str(pszStem);
    CText strNumber;
    strNumber.FromInt(n);
    return str + strNumber;
}

}  // namespace

CText CSystemParameters::GetDefault(const char* pszName)
{
    for (const SDefault& def : kDefaults)
        if (strcasecmp(def.pszName, pszName) == 0)
            return def.pszValue;
    return CText();
}

void CSystemParameters::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bLoaded = false;
    m_mapValues.clear();
    m_mapChanged.clear();
    m_mapMemory.clear();
}

bool CSystemParameters::LoadL9Appl()
{
    // No library yet: nothing is stored, as in an empty table.
    if (!LibraryExists())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<std::string, std::string> mapValues;
        for (const auto& [strKey, bChanged] : m_mapChanged)
            if (bChanged)
                mapValues[strKey] = m_mapValues[strKey];
        m_mapValues = std::move(mapValues);
        m_bLoaded = true;
        return true;
    }
    CSettingsView view;
    if (!view.Use(1, 1) && !view.Use(0, 1))
        return false;
    std::map<std::string, std::string> mapValues;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip())
        mapValues[KeyOf(view.GetString("NAME"))] = view.GetString("VALUE").str();
    view.Close();

    std::lock_guard<std::mutex> lock(m_mutex);
    // Values set but not yet saved stay: a reload must not undo a setter.
    for (const auto& [strKey, bChanged] : m_mapChanged)
        if (bChanged)
            mapValues[strKey] = m_mapValues[strKey];
    m_mapValues = std::move(mapValues);
    m_bLoaded = true;
    return true;
}

bool CSystemParameters::SaveL2Appl(SSaveFailure* pFailure)
{
    std::map<std::string, std::string> mapToWrite;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [strKey, bChanged] : m_mapChanged)
            if (bChanged)
                mapToWrite[strKey] = m_mapValues[strKey];
    }
    if (mapToWrite.empty())
        return true;
    auto Fail = [pFailure](const char* pszReason, bool bDiskFull) {
        if (pFailure)
        {
            pFailure->strReason = pszReason;
            pFailure->bDiskFull = bDiskFull;
        }
        return false;
    };
    try
    {
        CSettingsView view;
        // MustUse: a table that cannot be made on a full disk says so.
        view.MustUse(1, 1);
        // Settings that belong together (a path and its switch) are kept
        // together or not at all.
        CDBTransaction transaction("save the system parameters");
        {
            CLogFileScope log(view, "System parameters");
            if (!log.IsOpen())
                return Fail("Unable to record the system parameters", false);
            for (const auto& [strKey, strValue] : mapToWrite)
                WriteSetting(view, strKey, strValue);
            log.Close();
        }
        transaction.Commit();
        view.Close();
    }
    catch (CException* pEx)
    {
        const bool bDiskFull = IsDiskFull(*pEx);
        const std::string strReason = pEx->what();
        pEx->Delete();
        return Fail(strReason.c_str(), bDiskFull);
    }
    catch (const CException& e)
    {
        return Fail(e.what(), IsDiskFull(e));
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [strKey, strValue] : mapToWrite)
        if (m_mapValues[strKey] == strValue)
            m_mapChanged.erase(strKey);
    return true;
}

void CSystemParameters::EnsureLoadedLocked()
{
    if (m_bLoaded)
        return;
    // No library yet: nothing is stored, as in an empty table.
    if (!LibraryExists())
    {
        m_bLoaded = true;
        return;
    }
    CSettingsView view;
    if (!view.Use(0, 1))
        return;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip())
    {
        const std::string strKey = KeyOf(view.GetString("NAME"));
        if (!m_mapChanged.count(strKey))
            m_mapValues[strKey] = view.GetString("VALUE").str();
    }
    m_bLoaded = true;
}

CText CSystemParameters::ValueLocked(const std::string& strKey)
{
    EnsureLoadedLocked();
    auto it = m_mapValues.find(strKey);
    if (it != m_mapValues.end())
        return it->second;
    return GetDefault(strKey.c_str());
}

CText CSystemParameters::GetText(const char* pszName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ValueLocked(KeyOf(pszName));
}

long CSystemParameters::GetNumber(const char* pszName)
{
    return GetText(pszName).AsLong();
}

double CSystemParameters::GetReal(const char* pszName)
{
    return GetText(pszName).AsDouble();
}

bool CSystemParameters::GetFlag(const char* pszName)
{
    return IsTrue(GetText(pszName));
}

void CSystemParameters::SetText(const char* pszName, const char* pszValue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    EnsureLoadedLocked();
    const std::string strKey = KeyOf(pszName);
    m_mapValues[strKey] = pszValue ? pszValue : "";
    m_mapChanged[strKey] = true;
}

void CSystemParameters::SetNumber(const char* pszName, long nValue)
{
    CText str;
    str.FromLong(nValue);
    SetText(pszName, str);
}

void CSystemParameters::SetFlag(const char* pszName, bool bValue)
{
    SetText(pszName, bValue ? "T" : "F");
}

CText CSystemParameters::Rearrange(const char* pszBarcode) const
{
    return CText(pszBarcode).AllTrim().Upper();
}

CText CSystemParameters::TakeNumber(const char* pszName)
{
    const std::string strKey = KeyOf(pszName);
    CSettingsView view;
    if (!view.Use(1, 1))
        return CText();
    // The logical lock keeps two desks from taking the same number; the
    // stored value is read again under it, never the one loaded earlier.
    if (!view.LogicalLock(1))
        throw CQorException(4, ("The setting " + strKey + " is in use elsewhere").c_str(), "System parameters");
    // Let go on every way out: a write that fails (a full disk) throws.
    struct SLogicalUnlock
    {
        CDBView& view;
        ~SLogicalUnlock() { view.LogicalUnlock(); }
    } unlock{view};
    CText strTaken;
    bool bUnsaved = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bUnsaved = m_mapChanged.count(strKey) > 0;
        if (bUnsaved)
            strTaken = m_mapValues[strKey];
    }
    if (!bUnsaved)
        strTaken = view.Seek(view.Key(strKey.c_str())) ? view.GetString("VALUE") : GetDefault(pszName);
    if (strTaken.IsEmpty())
        return strTaken;
    CText strNext = strTaken;
    strNext.Inc(strTaken.GetLength(), 1);
    {
        CLogFileScope log(view, "System parameters");
        if (!log.IsOpen())
            throw CQorException(4, ("Unable to record the setting " + strKey).c_str(), "System parameters");
        WriteSetting(view, strKey, strNext.str());
        log.Close();
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapValues[strKey] = strNext.str();
    m_mapChanged.erase(strKey);
    return strTaken;
}

bool CSystemParameters::GrabNextBorrower(CText& strBarcode)
{
    CText strTaken = TakeNumber("NextBorr");
    if (strTaken.IsEmpty())
        return false;
    strBarcode = strTaken;
    return true;
}

CText CSystemParameters::GrabNextAccession()
{
    return TakeNumber("NextAccNum");
}

bool CSystemParameters::StuffNextAccession()
{
    return SaveL2Appl();
}

CText CSystemParameters::GetSpecTerm(int i)
{
    if (i < 0 || i > 4)
        return CText();
    return GetText(IndexedName("SpecTerm", i + 1));
}

void CSystemParameters::SetSpecTerm(int i, const char* pszName)
{
    if (i >= 0 && i <= 4)
        SetText(IndexedName("SpecTerm", i + 1), pszName);
}

CText CSystemParameters::GetSlotName(int nSlot)
{
    CText strName = GetText(IndexedName("SlotName", nSlot));
    if (!strName.IsEmpty())
        return strName;
    CText strNumber;
    strNumber.FromInt(nSlot);
    return GetSlotName() + " " + strNumber;
}

CText CSystemParameters::GetUDBorrPrompt(int i)
{
    if (i < 0 || i > 19)
        return CText();
    CText strCaption = GetText(IndexedName("UDBorrPrompt", i + 1));
    return strCaption.IsEmpty() ? IndexedName("Field ", i + 1) : strCaption;
}

void CSystemParameters::SetUDBorrPrompt(int i, const char* pszCaption)
{
    if (i >= 0 && i <= 19)
        SetText(IndexedName("UDBorrPrompt", i + 1), pszCaption);
}

long CSystemParameters::GetMemLong(const char* pszName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapMemory.find(KeyOf(pszName));
    return it == m_mapMemory.end() ? 0 : it->second;
}

void CSystemParameters::SetMemLong(const char* pszName, long nValue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapMemory[KeyOf(pszName)] = nValue;
}

CDate CSystemParameters::GetStartTerm(int n)
{
    CDate date;
    if (n >= 1 && n <= 4 && !date.Import(GetText(IndexedName("StartTerm", n)), -1))
        date.Clear();
    return date;
}

CDate CSystemParameters::GetStartTerm1() { return GetStartTerm(1); }
CDate CSystemParameters::GetStartTerm2() { return GetStartTerm(2); }
CDate CSystemParameters::GetStartTerm3() { return GetStartTerm(3); }
CDate CSystemParameters::GetStartTerm4() { return GetStartTerm(4); }

CText CSystemParameters::GetTermDesc(int n)
{
    if (n < 1 || n > 4)
        return CText();
    CText strDesc = GetText(IndexedName("Term", n) + "Desc");
    return strDesc.IsEmpty() ? IndexedName("Term ", n) : strDesc;
}
