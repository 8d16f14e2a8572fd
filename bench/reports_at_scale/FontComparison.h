// The reports printed with the machine's own fonts and again with the
// printing system's (URW's) faces standing in for Liberation, as on a
// school's machine where Liberation was never installed: their processor
// times side by side, and the ratio.
//
// A process lists its fonts once, so each printing runs in a process of its
// own: this benchmark program started again with KEL_BENCH_FIGURES naming
// a file for its figures (ChildFigures), and, for URW's faces, with
// FONTCONFIG_FILE naming a configuration written here that takes the
// machine's own and rejects Liberation's files. Runs alternate between the
// two (KEL_BENCH_ROUNDS rounds, each in the other order than the one
// before), so that a machine whose load changes weighs on both alike.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scale
{

// The ratio of processor times (URW's faces to Liberation's) a report may
// reach: a school without Liberation waits at most a fifth longer.
constexpr double kMostFontRatio = 1.2;

// Writes a fontconfig file at path: the machine's configuration (the one
// FONTCONFIG_FILE names, else the system's) with Liberation's faces
// rejected. False where it cannot be written.
bool WriteFontsWithoutLiberation(const std::filesystem::path& path);

// Runs the comparison for KEL_BENCH_FONTS=urw (the only set there is): the
// reports KEL_BENCH_REPORTS names (642 and 178 unless it is set), each
// font set in processes of its own; prints their figures and ratios.
// Returns the program's exit code: 0 when every run printed without a
// problem and, at a big school's size (KEL_BENCH_SCALE unset), no ratio is
// above kMostFontRatio.
int CompareFonts(const char* pszFonts, char** argv);

// One report's figures as a run started by CompareFonts hands them back.
struct SRunFigures
{
    std::string strName;
    double dSeconds = 0;
    double dCpuSeconds = 0;  // of every thread of the run's process
    long nPages = 0;
    std::string strProblem;  // empty: none
};

// Whether this run was started by CompareFonts, to hand its figures back.
bool IsFontRun();
// Hands the run's figures back, with the face its reports' sans serif font
// ("Arial") was printed in; false where they cannot be written.
bool WriteFontRunFigures(const std::string& strFace, const std::vector<SRunFigures>& vecFigures);

}  // namespace scale
