// CKelStartApp: the launcher's application. Its initialisation runs the
// splash (which starts the host beside the launcher) and returns false, so
// that the launcher ends when the splash closes; the host runs on.
#pragma once

#include "win/App.h"

#include <string>
#include <vector>

class CKelStartApp : public CWinApp
{
public:
    // vecArgs: the launcher's arguments, for the host.
    explicit CKelStartApp(std::vector<std::string> vecArgs) : m_vecArgs(std::move(vecArgs)) {}
    BOOL InitInstance() override;

private:
    std::vector<std::string> m_vecArgs;
};
