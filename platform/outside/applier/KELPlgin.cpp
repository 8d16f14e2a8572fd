// The plug-in applier program KELPlgin.exe; see outside/applier/PluginApplier.h.
#include "outside/applier/PluginApplier.h"

#include <iostream>

int main(int argc, char** argv) { return CPluginApplier::Main(argc, argv, std::cerr); }
