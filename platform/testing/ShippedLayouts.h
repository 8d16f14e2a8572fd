// The shipped report layouts a test prints with, copied from the module's
// layout folder in the source tree into the test library's layout folder.
#pragma once

#include <initializer_list>
#include <string>

class CTestLibrary;

void CopyShippedLayouts(const std::string& strSourceFolder, const CTestLibrary& library,
                        std::initializer_list<const char*> layouts);
