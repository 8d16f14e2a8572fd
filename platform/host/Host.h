// CHost: the host program. Loads the module libraries beside the program,
// keeps the components they give, and then either prints the menu
// (--list), runs one component (--run NUMBER) or shows the main window with
// the menu, running the maintenance processes before and the shutdown
// processes after it. The current directory is the library home; opening it
// (everything but --list, which opens no library) makes its data folder
// LZEMAR on first start and copies in the shipped layouts and sounds the
// library lacks. --demo makes the home the demo library first when it holds
// no library yet, and opens at the loans desk. The menu and --run leave out what the operator's rights
// ban. The listing needs no window: the program answers it with the
// platform's core alone, and loads its windowed part (HostWindowed.cpp, the
// library kelwindow.so) for everything else. Main thread.
#pragma once

#include "host/MenuBuilder.h"
#include "host/ModuleLoader.h"

#include <ostream>
#include <string>
#include <vector>

class CHost
{
public:
    // strModuleFolder: where the module libraries are (the program's folder).
    explicit CHost(std::string strModuleFolder);

    // The whole program; returns the exit code. out and err take what the
    // command-line forms print.
    int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

    // The folder the running program lives in.
    static std::string ProgramFolder();

    // Everything but the listing, once the modules are loaded: opens the
    // library home, then runs one component or the main window. The
    // windowed part defines it (HostWindowed.cpp).
    int RunWindowed(const std::string& strCommand, int argc, char** argv, std::ostream& err);

    // The windowed part's entry: RunWindowed of the host given. The
    // program finds it by this name in kelwindow.so.
    using WindowedEntry = int (*)(CHost& host, const std::string& strCommand, int argc, char** argv,
                                  std::ostream& err);
    static constexpr const char* WindowedLibrary = "kelwindow.so";
    static constexpr const char* WindowedEntryName = "KelHostRunWindowed";

private:
    int List(std::ostream& out, std::ostream& err);
    // One line on err when the rights leave the operator an empty menu.
    void WarnWhenNothingIsGranted(const std::vector<CMenuEntry>& vecMenu, std::ostream& err) const;
    // Makes the data folder, copies the shipped files, builds the demo
    // library when asked; false (reported on err) when the home is unusable.
    bool OpenLibraryHome(bool bDemo, std::ostream& err);
    int RunOne(const std::string& strNumber, int argc, char** argv, std::ostream& err);
    // pszStartNumber: the component to open once the window is up, or null.
    int RunWindow(int argc, char** argv, const char* pszStartNumber, std::ostream& err);
    // The start (bStart) or shutdown processes, with the progress window.
    void RunProcesses(const std::vector<CQorComponent*>& vecComponents, bool bStart, std::ostream& err);

    std::string m_strModuleFolder;
    CModuleLoader m_loader;
};
