// CLanguage: the active language name and the current language's
// translations held in memory (see Language.h).
#include "QORDB32/Language.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/LangTables.h"
#include "QORDB32/QorException.h"
#include "QORDB32/StringTableRegistry.h"
#include "win/Path.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace
{

std::mutex g_mutex;                   // guards g_strLanguage
std::string g_strLanguage = "English";

// Hash of texts that finds a std::string key by a string_view, so that a
// lookup makes no copy of the text.
struct STextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

struct STranslations
{
    std::shared_mutex mutex;  // guards the members below
    std::unordered_map<std::string, std::string, STextHash, std::equal_to<>> mapPairs;  // text -> translation
    std::string strHome;      // the library home the pairs were read in
    int nMarking = 0;
    // Some pair has a translation: Translate has something to find.
    std::atomic<bool> bAny{false};
};

STranslations& Translations()
{
    static STranslations s;
    return s;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// With the lock held.
void UpdateAny(STranslations& t)
{
    bool bAny = false;
    for (const auto& [strText, strXlat] : t.mapPairs)
        if (!strXlat.empty())
        {
            bAny = true;
            break;
        }
    t.bAny.store(bAny, std::memory_order_release);
}

// The master table's TEXT width: longer texts cannot be stored whole.
constexpr size_t kMaxTextLength = 254;

} // namespace

CText CLanguage::GetActiveLanguage()
{
    std::lock_guard lock(g_mutex);
    return CText(g_strLanguage);
}

bool CLanguage::SetActiveLanguage(const char* pszName)
{
    // The name becomes part of a folder path: it must not climb out of it.
    if (!pszName || !*pszName || std::strpbrk(pszName, "/\\:") || std::strstr(pszName, ".."))
        return false;
    std::lock_guard lock(g_mutex);
    g_strLanguage = pszName;
    return true;
}

void CLanguage::LoadLanguage()
{
    std::unordered_map<std::string, std::string, STextHash, std::equal_to<>> mapPairs;
    CLLangXX table;
    // Reading must not make the table: a library that never translated has
    // none.
    if (CDBViewOuter::TableExists(table.GetName()))
    {
        table.MustUse(0, 1);
        table.SetFieldList({"TEXT", "XLAT"});
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            std::string strText = table.GetString("TEXT").str();
            if (!strText.empty())
                mapPairs[std::move(strText)] = table.GetString("XLAT").str();
        }
        table.Close();
    }
    STranslations& t = Translations();
    std::unique_lock lock(t.mutex);
    t.mapPairs = std::move(mapPairs);
    t.strHome = CPath::GetHome();
    UpdateAny(t);
}

void CLanguage::SetMarking(bool bOn)
{
    STranslations& t = Translations();
    {
        std::unique_lock lock(t.mutex);
        t.nMarking += bOn ? 1 : (t.nMarking > 0 ? -1 : 0);
    }
    if (!bOn)
        return;
    try
    {
        LoadLanguage();
    }
    catch (const CException&)
    {
        // The dialog reads the table itself; the pairs held stay as they were.
    }
}

bool CLanguage::IsMarking()
{
    STranslations& t = Translations();
    std::shared_lock lock(t.mutex);
    return t.nMarking > 0;
}

void CLanguage::Load(const char* pszSource, const char* pszXlat)
{
    const std::string_view strSource = Trimmed(pszSource ? pszSource : "");
    if (strSource.empty())
        return;
    STranslations& t = Translations();
    std::unique_lock lock(t.mutex);
    const std::string strHome = CPath::GetHome();
    if (t.strHome != strHome)
    {
        t.mapPairs.clear();
        t.strHome = strHome;
    }
    std::string strXlat(Trimmed(pszXlat ? pszXlat : ""));
    const bool bTranslated = !strXlat.empty();
    t.mapPairs[std::string(strSource)] = std::move(strXlat);
    if (bTranslated)
        t.bAny.store(true, std::memory_order_release);
    else
        UpdateAny(t);
}

bool CLanguage::TranslateExists(const char* pszText)
{
    const std::string_view strText = Trimmed(pszText ? pszText : "");
    STranslations& t = Translations();
    std::shared_lock lock(t.mutex);
    return t.strHome == CPath::GetHome() && t.mapPairs.find(strText) != t.mapPairs.end();
}

bool CLanguage::Translate(const char* pszText, std::string& strOut)
{
    STranslations& t = Translations();
    if (!pszText || !*pszText || !t.bAny.load(std::memory_order_acquire))
        return false;
    const std::string_view strWhole(pszText);
    const std::string_view strText = Trimmed(strWhole);
    std::shared_lock lock(t.mutex);
    auto it = t.mapPairs.find(strText);
    if (it == t.mapPairs.end() || it->second.empty() || t.strHome != CPath::GetHome())
        return false;
    // Blanks around the text stay around its translation.
    const size_t nLead = static_cast<size_t>(strText.data() - strWhole.data());
    strOut.assign(strWhole.substr(0, nLead));
    strOut += it->second;
    strOut.append(strWhole.substr(nLead + strText.size()));
    return true;
}

void CLanguage::Clear()
{
    STranslations& t = Translations();
    std::unique_lock lock(t.mutex);
    t.mapPairs.clear();
    t.bAny.store(false, std::memory_order_release);
}

std::vector<CText> CLanguage::GetStringTableTexts()
{
    std::set<std::string> aTexts;
    CStringTableRegistration::ForEachText([&](const std::string& strText) {
        const std::string_view s = Trimmed(strText);
        if (!s.empty() && s.size() <= kMaxTextLength)
            aTexts.emplace(s);
    });
    return std::vector<CText>(aTexts.begin(), aTexts.end());
}

int CLanguage::WriteMasterTexts()
{
    CLLangMas master;
    // Looked at inside the write: two desks never both find it empty.
    CDBTransaction tx("write the texts to translate");
    master.MustUse(1, 1);
    if (master.RecCount() > 0)
        return 0;
    int nWritten = 0;
    for (const CText& strText : GetStringTableTexts())
    {
        if (!master.AppendBlank())
            throw CQorException(4, ("Table " + master.GetName().str() + ": a record could not be added").c_str(),
                                "Database");
        master.Replace("TEXT", strText);
        master.ReplaceRecord();
        ++nWritten;
    }
    master.Close();
    tx.Commit();
    return nWritten;
}
