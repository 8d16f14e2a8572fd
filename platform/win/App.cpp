// The program's application object; see App.h.
#include "win/App.h"

#include <QApplication>

#include <filesystem>

int CWinApp::Run(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The QApplication exists by now, so InitInstance can already open windows and dialogs.
    if (!InitInstance())
        return m_nExitCode;
    return QApplication::exec();
}

std::string GetProgramFolder()
{
    std::error_code ec;
    // The link names the executable itself, whatever the current folder; if it cannot be read, the
    // answer is ".".
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : path.parent_path().string();
}
