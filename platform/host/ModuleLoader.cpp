#include "host/ModuleLoader.h"

#include "KELCPNT/QorComponent.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>

CModuleLoader::~CModuleLoader()
{
    for (auto& pModule : m_vecModules)
    {
        pModule->vecComponents.clear();
        if (pModule->pfnEntry)
            CMenuComponents::UnregisterModule(pModule->pfnEntry);
    }
}

int CModuleLoader::LoadFolder(const std::string& strFolder, std::ostream& err)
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
        if (LoadFile(path.string(), err))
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

std::vector<CQorComponent*> CModuleLoader::GetComponents() const
{
    std::vector<CQorComponent*> vec;
    for (const auto& pModule : m_vecModules)
        for (const auto& pComp : pModule->vecComponents)
            vec.push_back(pComp.get());
    return vec;
}
