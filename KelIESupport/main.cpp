// KelIESupport: the browser cataloguing extension's native host.
// Everything lives in CKelIESupportApp.
#include "KelIESupportApp.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> vecArgs(argv + 1, argv + argc);
    if (!CKelIESupportApp::IsStartedByBrowser(vecArgs))
        return CKelIESupportApp::RunCommand(vecArgs);
    CKelIESupportApp app(vecArgs);
    return app.Run(argc, argv);
}
