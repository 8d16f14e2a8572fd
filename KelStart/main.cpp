// KelStart: the launcher. Everything lives in CKelStartApp.
#include "KelStartApp.h"

int main(int argc, char** argv)
{
    CKelStartApp app(std::vector<std::string>(argv + 1, argv + argc));
    return app.Run(argc, argv);
}
