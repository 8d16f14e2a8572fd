// Runs a command-line tool for a test (pdftotext, pdfinfo, zbarimg ...) and
// returns what it printed; empty when it could not be started.
#pragma once

#include <string>

std::string RunTool(const std::string& strCommand);
