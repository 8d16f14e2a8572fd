// The transfer disk: what the system's code writes as drive "A:\" (the MARC
// disk export) is a folder of the library, named by the settings file's
// [disk] folder (relative to the library home, or absolute), by default
// DISK in the library home, as [print] pdffolder names the PDF folder.
// A drive without a folder maps to the root directory (Path.h), so a caller
// about to write to "A:\" prepares the drive first. Any thread.
#pragma once

#include <string>

// Creates the folder when it is missing and maps drive A: to it. Returns the
// folder; throws CQorException when it cannot be created.
std::string PrepareTransferDisk();
