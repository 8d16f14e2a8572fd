// The module loader; see ModuleLoader.h.
//
// The menu manifest ("libX.so.menu"), one record a line, fields separated by
// tabs, texts with '\', tab and line ends escaped as \\, \t and \n:
//
//   KELMENU 1                              format and version
//   library <size> <time>                  the library described: bytes, ns since 1970
//   load                                   (optional) the module loads at start
//   processes                              (optional) it runs processes at start or
//                                          shutdown: it loads where they run (not
//                                          for a listing of the menu)
//   number <index> <number>                every component: its index and number
//   dialog <index> <runnable> <permission> <rights>
//                                          a dialog component: IsRunnable (0/1),
//                                          its permission's number and rights
//   offer <index> <setting> <value>        (optional) the dialog component is
//                                          offered only while the library's flag
//                                          setting has that value (0/1), asked
//                                          when the menu is built
//   device <index> <device>                (optional) the dialog component is
//                                          offered only while the device answers
//                                          (KELCPNT/DeviceProbes.h), asked when
//                                          the menu is built
//   entry <index> <position> <menu> <submenu> <item>
//                                          its menu entries, alias by alias, until
//                                          the one that ends them (not written)
//
// The host reads the manifest only when every line is understood and the
// library is the one it names; anything else loads the module as before.
#include "host/ModuleLoader.h"

#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/LazyModules.h"
#include "KELCPNT/QorComponent.h"
#include "host/ProcessRunner.h"
#include "QORDB32/Language.h"
#include "QORDB32/StringTableRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace {

constexpr const char* kManifestHead = "KELMENU 1";

// The loader that the string-table registry loads every module through
// (the last that read a manifest), while it lives.
std::atomic<CModuleLoader*> g_pLoadsAll{nullptr};
constexpr const char* kManifestSuffix = ".menu";
// More aliases than any component has (as the menu builder's bound).
constexpr unsigned kMaxAliasesModuleLoader = 16;

// The library's size and modification time (ns), for the manifest's stamp.
bool Stamp(const std::string& strPath, long long& nSize, long long& nTime)
{
    struct stat st{};
    if (::stat(strPath.c_str(), &st) != 0)
        return false;
    nSize = static_cast<long long>(st.st_size);
    nTime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

std::string Escape(const std::string& str)
{
    std::string out;
    for (char c : str)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescape(std::string_view str)
{
    if (str.find('\\') == std::string_view::npos)
        return std::string(str);
    std::string out;
    for (size_t i = 0; i < str.size(); ++i)
    {
        if (str[i] != '\\' || i + 1 == str.size())
        {
            out += str[i];
            continue;
        }
        const char c = str[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return out;
}

// The fields of a manifest line, their escapes still in them. A line has at
// most kMaxFields; one with more is given as kMaxFields + 1 (no record has
// that many). The program reads some fifty manifests at every start, so a
// line is cut up in place.
constexpr size_t kMaxFields = 6;
struct SFields
{
    std::array<std::string_view, kMaxFields + 1> a;
    size_t n = 0;

    size_t size() const { return n; }
    std::string_view operator[](size_t i) const { return a[i]; }
};

SFields Fields(std::string_view strLine)
{
    SFields fields;
    for (;;)
    {
        const size_t nTab = strLine.find('\t');
        fields.a[fields.n++] = strLine.substr(0, nTab);
        if (nTab == std::string_view::npos || fields.n == fields.a.size())
            return fields;
        strLine.remove_prefix(nTab + 1);
    }
}

// A whole field as a number; false when it is not one.
template <typename TNumber>
bool ToNumber(std::string_view str, TNumber& n)
{
    const char* pEnd = str.data() + str.size();
    const auto [p, ec] = std::from_chars(str.data(), pEnd, n);
    return ec == std::errc() && p == pEnd && !str.empty();
}

// The whole of a small file; false when it cannot be read.
bool ReadWhole(const std::string& strPath, std::string& strText)
{
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    bool bRead = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (bRead)
    {
        strText.resize(static_cast<size_t>(st.st_size));
        size_t nDone = 0;
        while (bRead && nDone < strText.size())
        {
            const ssize_t n = ::read(fd, strText.data() + nDone, strText.size() - nDone);
            if (n < 0 && errno == EINTR)
                continue;
            bRead = n > 0;
            if (bRead)
                nDone += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return bRead;
}

// The function a component runs for one of its state questions: whether a
// class answers it itself or keeps the framework's answer. (A bound member
// function converted to its address, which GCC offers.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using StateFn = bool (*)(CQorComponent*);
StateFn Answerer(CQorComponent* pComp, bool (CQorComponent::*pfnState)())
{
    return reinterpret_cast<StateFn>(pComp->*pfnState);
}
#pragma GCC diagnostic pop

// True when the component decides at run time whether it is offered: its
// class answers otherwise than the framework's classes do.
bool DecidesAtRunTime(CQorComponent* pComp)
{
    struct CPlain : CQorComponent
    {
        CPlain() : CQorComponent("0", 2, false) {}
    };
    CPlain plain;
    CDlgComponent dialog("0", 2, nullptr, 2, true);
    for (bool (CQorComponent::*pfn)() : {&CQorComponent::IsRunnable, &CQorComponent::IsBanned})
        if (Answerer(pComp, pfn) != Answerer(&plain, pfn) && Answerer(pComp, pfn) != Answerer(&dialog, pfn))
            return true;
    return false;
}

struct SEntry
{
    unsigned nPosition = 0;
    std::string astrParts[3];
};

// A lazy module's dialog component in the menu: answers the menu's
// questions from the manifest, and at its first run loads the module and
// hands the run to the component itself.
class CManifestComponent : public CDlgComponent
{
public:
    CManifestComponent(const std::string& strNumber, CModuleLoader::Module& module, unsigned nIndex,
                       bool bRunnable, std::vector<SEntry> vecEntries,
                       std::function<GetMenuComponentFn(CModuleLoader::Module&)> fnLoad)
        : CDlgComponent(strNumber.c_str(), 2, nullptr, 2, true), m_module(module), m_nIndex(nIndex),
          m_bRunnable(bRunnable), m_vecEntries(std::move(vecEntries)), m_fnLoad(std::move(fnLoad))
    {
    }

    // The texts as the module's string table would give them: in the
    // library's language (the manifest holds them untranslated).
    CText GetAliasPart(unsigned nIndex, unsigned nPart) override
    {
        if (nIndex >= m_vecEntries.size() || nPart >= 3)
            return CText();
        const std::string& strText = m_vecEntries[nIndex].astrParts[nPart];
        std::string strTranslated;
        return CText(CLanguage::Translate(strText.c_str(), strTranslated) ? strTranslated.c_str() : strText.c_str());
    }
    unsigned GetAliasPosition(unsigned nIndex) override
    {
        return nIndex < m_vecEntries.size() ? m_vecEntries[nIndex].nPosition : NoPosition;
    }
    // The module's conditions on a setting and a device, when it has them,
    // are asked as the module's component asks them.
    bool IsRunnable() override { return m_bRunnable && CDlgComponent::IsRunnable(); }

    void UpdateState(HWND hWnd) override
    {
        if (CQorComponent* pReal = Real())
            pReal->UpdateState(hWnd);
    }

    // Runs the module's component; its result and reason become this one's.
    bool Do(bool bWait) override
    {
        CQorComponent* pReal = Real();
        if (!pReal)
        {
            m_bSucceeded = 0;
            return false;
        }
        const bool bRan = pReal->Do(bWait);
        m_bSucceeded = pReal->m_bSucceeded;
        SetReason(pReal->GetReason().c_str());
        return bRan;
    }

private:
    // The module's own component, made at the first run; null when the
    // module cannot be loaded.
    CQorComponent* Real()
    {
        if (!m_pReal)
        {
            GetMenuComponentFn pfnEntry = m_fnLoad(m_module);
            if (pfnEntry)
                m_pReal.reset(pfnEntry(m_nIndex));
        }
        return m_pReal.get();
    }

    CModuleLoader::Module& m_module;
    unsigned m_nIndex;
    bool m_bRunnable;
    std::vector<SEntry> m_vecEntries;
    std::function<GetMenuComponentFn(CModuleLoader::Module&)> m_fnLoad;
    std::unique_ptr<CQorComponent> m_pReal;
};

} // namespace

CModuleLoader::~CModuleLoader()
{
    // Another loader made since may be the registry's way now.
    CModuleLoader* pThis = this;
    if (g_pLoadsAll.compare_exchange_strong(pThis, nullptr))
        CStringTableRegistration::SetLoadAll(nullptr);
    for (auto& pModule : m_vecModules)
    {
        pModule->vecComponents.clear();
        if (pModule->bLazy)
            menucomponents::UnregisterLazyModule(pModule->strPath.c_str());
        else if (pModule->pfnEntry)
            CMenuComponents::UnregisterModule(pModule->pfnEntry);
    }
}

int CModuleLoader::LoadFolder(const std::string& strFolder, std::ostream& err, bool bWithProcesses)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> vecFiles;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(strFolder, ec))
    {
        const std::string strName = entry.path().filename().string();
        std::error_code ecEntry; // a dangling link is for dlopen to report
        if (strName.starts_with("lib") && strName.ends_with(".so") && !entry.is_directory(ecEntry))
            vecFiles.push_back(entry.path());
    }
    if (ec)
        err << "kel: cannot read the module folder " << strFolder << ": " << ec.message() << '\n';
    std::sort(vecFiles.begin(), vecFiles.end());
    int nLoaded = 0;
    for (const auto& path : vecFiles)
        if (LoadFromManifest(path.string(), bWithProcesses) || LoadFile(path.string(), err))
            ++nLoaded;
    return nLoaded;
}

bool CModuleLoader::LoadFile(const std::string& strPath, std::ostream& err)
{
    const std::string strFile = std::filesystem::path(strPath).filename().string();
    void* hLib = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!hLib)
    {
        const char* pszWhy = dlerror();
        err << "kel: cannot load module " << strFile << ": " << (pszWhy ? pszWhy : "unknown error") << '\n';
        return false;
    }
    auto pModule = std::make_unique<Module>();
    pModule->strFile = strFile;
    pModule->strPath = strPath;
    pModule->hLib = hLib;
    pModule->pfnEntry = reinterpret_cast<GetMenuComponentFn>(dlsym(hLib, "GetMenuComponent"));
    if (pModule->pfnEntry)
    {
        for (unsigned nIndex = 0;; ++nIndex)
        {
            CQorComponent* pComp = nullptr;
            try
            {
                pComp = pModule->pfnEntry(nIndex);
            }
            catch (const std::exception& ex)
            {
                err << "kel: module " << strFile << " failed at component index " << nIndex << ": " << ex.what() << '\n';
                break;
            }
            catch (...)
            {
                err << "kel: module " << strFile << " failed at component index " << nIndex << '\n';
                break;
            }
            if (!pComp)
                break;
            pModule->vecComponents.emplace_back(pComp);
        }
        CMenuComponents::RegisterModule(strFile.c_str(), pModule->pfnEntry);
    }
    m_vecModules.push_back(std::move(pModule));
    return true;
}

GetMenuComponentFn CModuleLoader::LoadLazy(Module& module)
{
    std::lock_guard lock(module.mutex);
    if (module.pfnEntry || module.hLib)
        return module.pfnEntry;
    module.hLib = dlopen(module.strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.hLib)
    {
        const char* pszWhy = dlerror();
        std::fprintf(stderr, "kel: cannot load module %s: %s\n", module.strFile.c_str(), pszWhy ? pszWhy : "unknown error");
        return nullptr;
    }
    module.pfnEntry = reinterpret_cast<GetMenuComponentFn>(dlsym(module.hLib, "GetMenuComponent"));
    return module.pfnEntry;
}

bool CModuleLoader::LoadFromManifest(const std::string& strPath, bool bWithProcesses)
{
    std::string strText;
    if (!ReadWhole(strPath + kManifestSuffix, strText))
        return false;
    std::string_view rest = strText;
    // The next line, as getline gives it: a last line without its end too.
    const auto nextLine = [&rest](std::string_view& strLine) {
        if (rest.empty())
            return false;
        const size_t nEnd = rest.find('\n');
        strLine = rest.substr(0, nEnd);
        rest.remove_prefix(nEnd == std::string_view::npos ? rest.size() : nEnd + 1);
        return true;
    };
    std::string_view strLine;
    if (!nextLine(strLine) || strLine != kManifestHead)
        return false;
    long long nSize = 0;
    long long nTime = 0;
    if (!Stamp(strPath, nSize, nTime))
        return false;

    struct SDialog
    {
        bool bRunnable = true;
        std::string strPermission;
        unsigned nRights = 0;
        std::string strOfferSetting; // empty: no condition
        bool bOfferValue = true;
        std::string strDevice; // empty: no condition
        std::vector<SEntry> vecEntries;
    };
    std::vector<std::pair<std::string, unsigned>> vecNumbers;
    std::map<unsigned, SDialog> mapDialogs;
    bool bStamped = false;
    // A number that does not read, or any record not understood: the
    // manifest is not ours.
    while (nextLine(strLine))
    {
        const SFields f = Fields(strLine);
        unsigned nIndex = 0;
        if (f[0] == "library" && f.size() == 3)
        {
            long long nStampSize = 0;
            long long nStampTime = 0;
            if (!ToNumber(f[1], nStampSize) || !ToNumber(f[2], nStampTime))
                return false;
            bStamped = nStampSize == nSize && nStampTime == nTime;
        }
        else if (f[0] == "load" && f.size() == 1)
            return false;
        else if (f[0] == "processes" && f.size() == 1)
        {
            if (bWithProcesses)
                return false;
        }
        else if (f.size() < 2 || !ToNumber(f[1], nIndex))
            return false;
        else if (f[0] == "number" && f.size() == 3)
            vecNumbers.emplace_back(Unescape(f[2]), nIndex);
        else if (f[0] == "dialog" && f.size() == 5)
        {
            SDialog& d = mapDialogs[nIndex];
            d.bRunnable = f[2] == "1";
            d.strPermission = Unescape(f[3]);
            if (!ToNumber(f[4], d.nRights))
                return false;
        }
        else if (f[0] == "offer" && f.size() == 4 && !f[2].empty() && (f[3] == "0" || f[3] == "1"))
        {
            SDialog& d = mapDialogs[nIndex];
            d.strOfferSetting = Unescape(f[2]);
            d.bOfferValue = f[3] == "1";
        }
        else if (f[0] == "device" && f.size() == 3 && !f[2].empty())
            mapDialogs[nIndex].strDevice = Unescape(f[2]);
        else if (f[0] == "entry" && f.size() == 6)
        {
            SEntry entry;
            if (!ToNumber(f[2], entry.nPosition))
                return false;
            for (size_t i = 0; i < 3; ++i)
                entry.astrParts[i] = Unescape(f[3 + i]);
            mapDialogs[nIndex].vecEntries.push_back(std::move(entry));
        }
        else
            return false;
    }
    if (!bStamped)
        return false;

    auto pModule = std::make_unique<Module>();
    pModule->strFile = std::filesystem::path(strPath).filename().string();
    pModule->strPath = strPath;
    pModule->bLazy = true;
    Module& module = *pModule;
    for (auto& [nIndex, d] : mapDialogs)
    {
        std::string strNumber;
        for (const auto& [strNum, nNumIndex] : vecNumbers)
            if (nNumIndex == nIndex)
                strNumber = strNum;
        auto pComp = std::make_unique<CManifestComponent>(strNumber, module, nIndex, d.bRunnable, std::move(d.vecEntries),
                                                          &CModuleLoader::LoadLazy);
        pComp->m_Permission.SetID(d.strPermission.c_str());
        pComp->m_Permission.SetRights(d.nRights);
        if (!d.strOfferSetting.empty())
            pComp->OfferOnlyWhen(d.strOfferSetting.c_str(), d.bOfferValue);
        if (!d.strDevice.empty())
            pComp->OfferOnlyWithDevice(d.strDevice.c_str());
        module.vecComponents.push_back(std::move(pComp));
    }
    menucomponents::RegisterLazyModule(strPath.c_str(), std::move(vecNumbers),
                                       [&module] { return CModuleLoader::LoadLazy(module); });
    m_vecModules.push_back(std::move(pModule));
    // Whoever lists every text there is to translate (the master table)
    // finds this module's texts too.
    if (g_pLoadsAll.exchange(this) != this)
        CStringTableRegistration::SetLoadAll([this] { LoadAllLazy(); });
    return true;
}

bool CModuleLoader::WriteManifest(const std::string& strPath, const std::string& strOut, std::ostream& err)
{
    long long nSize = 0;
    long long nTime = 0;
    CModuleLoader loader;
    if (!Stamp(strPath, nSize, nTime) || !loader.LoadFile(strPath, err))
        return false;
    std::ostringstream out;
    out << kManifestHead << "\nlibrary\t" << nSize << '\t' << nTime << '\n';
    const Module& module = *loader.GetModules().front();
    bool bDecidesAtRunTime = false;
    bool bRunsProcesses = false;
    for (size_t i = 0; i < module.vecComponents.size(); ++i)
    {
        CQorComponent* pComp = module.vecComponents[i].get();
        out << "number\t" << i << '\t' << Escape(pComp->GetID()) << '\n';
        const bool bDecides = DecidesAtRunTime(pComp);
        if (pComp->ConvertTo(CProcessRunner::StartAlias) || pComp->ConvertTo(CProcessRunner::ShutdownAlias))
            bRunsProcesses = true;
        bDecidesAtRunTime = bDecidesAtRunTime || bDecides;
        auto* pDlgComp = dynamic_cast<CDlgComponent*>(pComp);
        if (!pDlgComp)
            continue;
        // What a component decides at run time (a device, the library's
        // settings) is not asked here, at build time: the module loads at
        // start and asks it then. A condition on a setting or a device
        // alone travels in the manifest and is asked by the stand-in.
        std::string strSetting;
        bool bValue = true;
        const bool bOffer = pDlgComp->GetOfferCondition(strSetting, bValue);
        std::string strDevice;
        const bool bDevice = pDlgComp->GetDeviceCondition(strDevice);
        out << "dialog\t" << i << '\t' << (bDecides || bOffer || bDevice || pComp->IsRunnable() ? 1 : 0) << '\t'
            << Escape(pComp->m_Permission.GetID()) << '\t' << pComp->m_Permission.GetRights() << '\n';
        if (bOffer)
            out << "offer\t" << i << '\t' << Escape(strSetting) << '\t' << (bValue ? 1 : 0) << '\n';
        if (bDevice)
            out << "device\t" << i << '\t' << Escape(strDevice) << '\n';
        for (unsigned nAlias = 0; nAlias < kMaxAliasesModuleLoader; ++nAlias)
        {
            const unsigned nPosition = pDlgComp->GetAliasPosition(nAlias);
            const CText strMenu = pDlgComp->GetAliasPart(nAlias, 0);
            if (nPosition == CDlgComponent::NoPosition && strMenu.IsEmpty())
                break;
            out << "entry\t" << i << '\t' << nPosition << '\t' << Escape(strMenu.c_str()) << '\t'
                << Escape(pDlgComp->GetAliasPart(nAlias, 1).c_str()) << '\t'
                << Escape(pDlgComp->GetAliasPart(nAlias, 2).c_str()) << '\n';
        }
    }
    // A library without the export (the entity library) has no components:
    // the modules that link it load it with them.
    if (bDecidesAtRunTime)
        out << "load\n";
    else if (bRunsProcesses)
        out << "processes\n";
    const std::string strTemp = strOut + ".part";
    {
        std::ofstream file(strTemp, std::ios::trunc);
        file << out.str();
        if (!file.flush())
        {
            err << "kel: cannot write " << strOut << '\n';
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(strTemp, strOut, ec);
    if (ec)
        err << "kel: cannot write " << strOut << ": " << ec.message() << '\n';
    return !ec;
}

void CModuleLoader::LoadAllLazy()
{
    for (const auto& pModule : m_vecModules)
        if (pModule->bLazy)
            (void)LoadLazy(*pModule);
}

std::vector<CQorComponent*> CModuleLoader::GetComponents() const
{
    std::vector<CQorComponent*> vec;
    for (const auto& pModule : m_vecModules)
        for (const auto& pComp : pModule->vecComponents)
            vec.push_back(pComp.get());
    return vec;
}
