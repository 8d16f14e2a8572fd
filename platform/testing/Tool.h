// Runs a command-line tool for a test (pdftotext, pdfinfo, zbarimg ...) and
// returns what it printed; empty when it could not be started.
#pragma once

#include <string>
#include <vector>

std::string RunTool(const std::string& strCommand);

// The lines of a tool's text with tabs, form feeds and carriage returns
// made blanks, runs of blanks made one and blanks at either end taken off;
// empty lines dropped, and ligature characters (U+FB00 to U+FB06, which a
// font may shape "fi" or "ffl" into) read as their letters. For comparing
// the text of a printed PDF by line.
std::vector<std::string> FoldedLines(const std::string& strText);
