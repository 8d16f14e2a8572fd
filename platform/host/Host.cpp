// The host's own part: the command line, the modules and the listing of the
// menu, on the platform's core. The rest is its windowed part
// (HostWindowed.cpp), loaded when a command needs it.
#include "host/Host.h"

#include "host/MenuBuilder.h"
#include "QORDB32/QorControl.h"

#include <dlfcn.h>
#include <limits.h>

#include <filesystem>

namespace
{

// The windowed part is built beside the platform's core: found in the
// folder the core was loaded from, also by a program copied elsewhere (and
// without relying on whose search path dlopen takes, which a sanitizer's
// interception changes).
std::string WindowedPath()
{
    std::string strPath = CHost::WindowedLibrary;
    if (void* hCore = dlopen("libkelcore.so", RTLD_NOW | RTLD_NOLOAD))
    {
        char szOrigin[PATH_MAX] = {};
        if (dlinfo(hCore, RTLD_DI_ORIGIN, szOrigin) == 0 && szOrigin[0])
            strPath = std::string(szOrigin) + "/" + CHost::WindowedLibrary;
        dlclose(hCore);
    }
    return strPath;
}

} // namespace

CHost::CHost(std::string strModuleFolder) : m_strModuleFolder(std::move(strModuleFolder)) {}

std::string CHost::ProgramFolder()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : path.parent_path().string();
}

int CHost::Main(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    const std::string strCommand = argc > 1 ? argv[1] : "";
    // The build writes each module's menu manifest with the host's own
    // loader (ModuleLoader.h): kel --write-menu LIBRARY MANIFEST.
    if (strCommand == "--write-menu")
    {
        if (argc < 4)
        {
            err << "kel: --write-menu needs a module library and the manifest to write\n";
            return 2;
        }
        CQorControl::Initialise();
        return CModuleLoader::WriteManifest(argv[2], argv[3], err) ? 0 : 1;
    }
    if (!strCommand.empty() && strCommand != "--list" && strCommand != "--run" && strCommand != "--demo")
    {
        err << "kel: unknown option " << strCommand << " (use --list, --run NUMBER or --demo)\n";
        return 2;
    }
    if (strCommand == "--run" && argc < 3)
    {
        err << "kel: --run needs a component number\n";
        return 2;
    }

    // The operator and the rights come from the environment, not the library.
    CQorControl::Initialise();
    // A listing runs no process: the modules that only have processes to
    // run at start or shutdown stay unloaded.
    m_loader.LoadFolder(m_strModuleFolder, err, strCommand != "--list");
    if (strCommand == "--list")
        return List(out, err);

    // Loaded after the modules: a module folder that holds its own copy of
    // the windowed platform has it mapped by then, and the windowed part
    // binds that one rather than a second.
    const std::string strWindowed = WindowedPath();
    void* hWindowed = dlopen(strWindowed.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto pfnWindowed =
        hWindowed ? reinterpret_cast<WindowedEntry>(dlsym(hWindowed, WindowedEntryName)) : nullptr;
    if (!pfnWindowed)
    {
        const char* pszWhy = dlerror();
        err << "kel: cannot load the program's windows (" << strWindowed << "): " << (pszWhy ? pszWhy : "unknown error")
            << '\n';
        return 1;
    }
    // The library stays loaded: its code runs until the process ends.
    return pfnWindowed(*this, strCommand, argc, argv, err);
}

int CHost::List(std::ostream& out, std::ostream& err)
{
    const auto vecMenu = CMenuBuilder::Build(m_loader.GetComponents());
    WarnWhenNothingIsGranted(vecMenu, err);
    CMenuBuilder::Print(vecMenu, out);
    return 0;
}

void CHost::WarnWhenNothingIsGranted(const std::vector<CMenuEntry>& vecMenu, std::ostream& err) const
{
    if (vecMenu.empty() && !CMenuBuilder::Build(m_loader.GetComponents(), false).empty())
        err << "kel: the operator may view no component; KEL_OPERATOR_RIGHTS grants the rights\n";
}
