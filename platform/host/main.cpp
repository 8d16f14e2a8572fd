// kel: the host program. Everything lives in CHost; see host/Host.h.
#include "host/Host.h"

#include <iostream>

int main(int argc, char** argv)
{
    CHost host(CHost::ProgramFolder());
    return host.Main(argc, argv, std::cout, std::cerr);
}
