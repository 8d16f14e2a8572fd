// The reports printed with Liberation and with URW's faces, each in runs of
// their own (see FontComparison.h).
#include "FontComparison.h"
#include "ScaleLibrary.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

// Declared outside the namespace, where it names the C library's variable; inside scale it would
// be a different one.
extern char** environ;

namespace fs = std::filesystem;

namespace scale
{

namespace
{

// Where a run started by CompareFonts writes its figures.
constexpr const char* kFiguresVariable = "KEL_BENCH_FIGURES";
// The reports compared unless KEL_BENCH_REPORTS names others: the one made
// of figures (dates and counts in every column) and the one made of words.
constexpr const char* kComparedReports = "642,178";

// Goes through the text once, character by character, so the ampersand that begins an escape is
// not escaped again.
std::string XmlEscaped(const std::string& str)
{
    std::string strOut;
    for (const char c : str)
        switch (c)
        {
        case '&':
            strOut += "&amp;";
            break;
        case '<':
            strOut += "&lt;";
            break;
        case '>':
            strOut += "&gt;";
            break;
        case '"':
            strOut += "&quot;";
            break;
        default:
            strOut += c;
        }
    return strOut;
}

// A figures file's field: no tab or line end inside.
std::string Field(std::string str)
{
    // WriteFontRunFigures separates fields by tabs and records by line ends, so one of these
    // inside a report's name or problem would shift the fields ReadRunFigures finds.
    std::replace_if(str.begin(), str.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return str;
}

// The machine's load over the last minute (-1: unknown).
double Load()
{
    // getloadavg answers how many samples it filled in; anything but the one asked for counts as
    // unknown.
    double adLoad[1] = {-1};
    return ::getloadavg(adLoad, 1) == 1 ? adLoad[0] : -1;
}

// Sorts its own copy, so the caller's figures stay in round order. An even count takes the mean of
// the middle two: 4, 1, 3, 2 gives 2.5. No figures give 0, which CompareFonts takes as no
// measurement.
double Median(std::vector<double> vec)
{
    if (vec.empty())
        return 0;
    std::sort(vec.begin(), vec.end());
    const size_t n = vec.size();
    return n % 2 ? vec[n / 2] : (vec[n / 2 - 1] + vec[n / 2]) / 2;
}

// One font set's runs.
struct SFontSet
{
    const char* pszName;   // as the table prints it
    // The only difference between the two sets' runs: whether FONTCONFIG_FILE points at the file
    // written by WriteFontsWithoutLiberation.
    bool bWithoutLiberation = false;
    std::string strFace;   // what "Arial" was printed in
    std::map<std::string, std::vector<SRunFigures>> mapRuns;  // by report, round by round
};

// Starts this program again with the environment changed (each of
// vecSet's "NAME=value" replaces NAME; each of vecUnset is dropped) and
// waits for it. Its exit code; -1 where it did not end by itself.
int RunAgain(char** argv, const std::vector<std::string>& vecSet, const std::vector<std::string>& vecUnset)
{
    std::vector<std::string> vecEnvironment;
    for (char** p = environ; *p; ++p)
    {
        const std::string_view sv(*p);
        const std::string_view svName = sv.substr(0, sv.find('='));
        // Compares up to the equals sign, so an entry of vecSet matches by its name alone. An
        // entry of vecUnset has no equals sign and is compared whole.
        const auto Names = [&](const std::string& str) { return str.substr(0, str.find('=')) == svName; };
        if (std::none_of(vecSet.begin(), vecSet.end(), Names) && std::none_of(vecUnset.begin(), vecUnset.end(), Names))
            vecEnvironment.emplace_back(sv);
    }
    vecEnvironment.insert(vecEnvironment.end(), vecSet.begin(), vecSet.end());
    std::vector<char*> vecPointers;
    // The pointers are taken only once the vector is complete: adding a string could move the
    // others and leave earlier pointers dangling.
    for (std::string& str : vecEnvironment)
        vecPointers.push_back(str.data());
    // posix_spawn finds the end of the environment by this null pointer.
    vecPointers.push_back(nullptr);
    pid_t pid = 0;
    // /proc/self/exe starts the same program whatever argv[0] says or the working folder is, and
    // the unchanged argv passes on the benchmark's own options.
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, vecPointers.data()) != 0)
        return -1;
    int nStatus = 0;
    // A signal can interrupt the wait while the child still runs; only other errors give up.
    while (::waitpid(pid, &nStatus, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Reads what a run wrote with WriteFontRunFigures.
bool ReadRunFigures(const fs::path& path, std::string& strFace, std::vector<SRunFigures>& vecFigures)
{
    // A file that is not there yields no lines, so the answer is false, just as for a run that
    // wrote no face.
    std::ifstream in(path);
    std::string strLine;
    bool bFace = false;
    while (std::getline(in, strLine))
    {
        std::vector<std::string> vecFields;
        std::stringstream line(strLine);
        // getline yields no field after a trailing tab, so a report without a problem arrives as
        // five fields, not six. That is why five are enough below and the problem is read only if
        // present.
        for (std::string str; std::getline(line, str, '\t');)
            vecFields.push_back(str);
        if (vecFields.size() == 2 && vecFields[0] == "face")
        {
            strFace = vecFields[1];
            bFace = true;
        }
        else if (vecFields.size() >= 5 && vecFields[0] == "report")
        {
            SRunFigures f;
            f.strName = vecFields[1];
            f.dSeconds = std::atof(vecFields[2].c_str());
            f.dCpuSeconds = std::atof(vecFields[3].c_str());
            f.nPages = std::atol(vecFields[4].c_str());
            f.strProblem = vecFields.size() > 5 ? vecFields[5] : "";
            vecFigures.push_back(f);
        }
    }
    return bFace;
}

}  // namespace

// Builds on the configuration in force, FONTCONFIG_FILE if set and the system's otherwise, and
// adds rejections to it. Files are rejected by path and again by family name, which also catches a
// Liberation font stored under another file name.
bool WriteFontsWithoutLiberation(const fs::path& path)
{
    const char* pszBase = std::getenv("FONTCONFIG_FILE");
    const std::string strBase = pszBase && *pszBase ? pszBase : "/etc/fonts/fonts.conf";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<!-- The machine's fonts without Liberation: URW's faces (or DejaVu) stand in. -->\n"
           "<fontconfig>\n"
           "  <include>"
        << XmlEscaped(strBase)
        << "</include>\n"
           "  <selectfont>\n"
           "    <rejectfont>\n"
           "      <glob>*/liberation*</glob>\n"
           "      <glob>*/Liberation*</glob>\n";
    for (const char* pszFamily : {"Liberation Sans", "Liberation Sans Narrow", "Liberation Serif", "Liberation Mono"})
        out << "      <pattern><patelt name=\"family\"><string>" << pszFamily << "</string></patelt></pattern>\n";
    out << "    </rejectfont>\n"
           "  </selectfont>\n"
           "</fontconfig>\n";
    // Closing flushes what is still buffered, so a full disk shows in the stream's state before it
    // is tested.
    out.close();
    return static_cast<bool>(out);
}

// Runs the program once per font set and round, gathers each run's figures through a file, then
// prints the table. Answers 0 when all went well, 1 when a run, a face or a ratio failed, and 2
// for an unknown font set. A failed run does not stop the comparison; it only decides the exit
// code.
int CompareFonts(const char* pszFonts, char** argv)
{
    if (std::strcmp(pszFonts, "urw") != 0)
    {
        std::fprintf(stderr, "KEL_BENCH_FONTS=%s: the font set to compare with is urw\n", pszFonts);
        return 2;
    }
    const char* pszRounds = std::getenv("KEL_BENCH_ROUNDS");
    // Unset, empty or unreadable text means one round, and 50 is cut to 20.
    const int nRounds = std::clamp(pszRounds && *pszRounds ? std::atoi(pszRounds) : 1, 1, 20);
    const char* pszReports = std::getenv("KEL_BENCH_REPORTS");
    const std::string strReports = pszReports && *pszReports ? pszReports : kComparedReports;
    char szFolder[] = "/tmp/kel-bench-fonts-XXXXXX";
    if (!::mkdtemp(szFolder))
    {
        std::perror("a folder for the font comparison");
        return 1;
    }
    const fs::path folder = szFolder;
    const fs::path config = folder / "fonts-without-liberation.conf";
    if (!WriteFontsWithoutLiberation(config))
    {
        std::fprintf(stderr, "cannot write %s\n", config.c_str());
        fs::remove_all(folder);
        return 1;
    }

    SFontSet aSets[2] = {{"machine's own", false, {}, {}}, {"without Liberation", true, {}, {}}};
    std::vector<std::string> vecRuns;  // each run's line: its set, round and the machine's load
    bool bFailed = false;
    for (int nRound = 0; nRound < nRounds; ++nRound)
        for (int nTurn = 0; nTurn < 2; ++nTurn)
        {
            // The order turns round by round: own then without in the first, without then own in
            // the second. With several rounds, a load that rises or falls meanwhile does not
            // always weigh on the same set.
            SFontSet& set = aSets[nRound % 2 == 0 ? nTurn : 1 - nTurn];
            const fs::path figures = folder / "figures.txt";
            // Figures left from the run before would otherwise be read as this run's if it ended
            // without writing any.
            fs::remove(figures);
            // Both sets get the same list of reports by name, so their rows can be matched later.
            std::vector<std::string> vecSet = {std::string(kFiguresVariable) + "=" + figures.string(),
                                               "KEL_BENCH_REPORTS=" + strReports};
            if (set.bWithoutLiberation)
                vecSet.push_back("FONTCONFIG_FILE=" + config.string());
            std::fprintf(stderr, "round %d, fonts %s\n", nRound + 1, set.pszName);
            const double dLoadBefore = Load();
            // KEL_BENCH_FONTS is dropped so that the child prints its reports instead of starting
            // a comparison of its own.
            const int nExit = RunAgain(argv, vecSet, {"KEL_BENCH_FONTS"});
            char szRun[160];
            std::snprintf(szRun, sizeof szRun, "round %d, %-20s load %.1f to %.1f, exit %d", nRound + 1,
                          set.pszName, dLoadBefore, Load(), nExit);
            vecRuns.emplace_back(szRun);
            std::vector<SRunFigures> vecFigures;
            if (!ReadRunFigures(figures, set.strFace, vecFigures))
                bFailed = true;
            bFailed = bFailed || nExit != 0;
            // The map copies the name as its key before push_back moves the figures out of f.
            for (SRunFigures& f : vecFigures)
                set.mapRuns[f.strName].push_back(std::move(f));
        }
    // Only after the last round, as each run without Liberation reads its font configuration from
    // this folder.
    fs::remove_all(folder);

    std::printf("\nfonts: %s: Arial is %s; %s: Arial is %s\n", aSets[0].pszName, aSets[0].strFace.c_str(),
                aSets[1].pszName, aSets[1].strFace.c_str());
    for (const std::string& str : vecRuns)
        std::printf("  %s\n", str.c_str());
    // The run without Liberation proves nothing where Liberation still
    // printed, or where no URW face stood in for it.
    if (aSets[1].strFace.find("Liberation") != std::string::npos)
    {
        std::printf("  ! Liberation was not hidden\n");
        bFailed = true;
    }
    else if (aSets[1].strFace.find("Nimbus") == std::string::npos)
    {
        std::printf("  ! URW's faces are not installed (fonts-urw-base35)\n");
        bFailed = true;
    }
    // The ratio is judged at a big school's size: a small library's run is
    // mostly what every run costs once (the faces read, their glyphs
    // written).
    const bool bJudged = Sizes().nCopies == SSizes().nCopies;
    std::printf("\n%-44s %-22s %10s %10s %7s   %s\n", "report", "fonts", "seconds", "cpu s", "pages", "cpu s each round");
    for (const auto& [strName, vecOwn] : aSets[0].mapRuns)
    {
        // Stays 0 for a set that has no run of this report, which makes the ratio below 0 as well.
        double adCpu[2] = {};
        for (int nSet = 0; nSet < 2; ++nSet)
        {
            const auto it = aSets[nSet].mapRuns.find(strName);
            if (it == aSets[nSet].mapRuns.end())
            {
                bFailed = true;
                continue;
            }
            std::vector<double> vecSeconds, vecCpu;
            std::string strRounds, strProblem;
            for (const SRunFigures& f : it->second)
            {
                vecSeconds.push_back(f.dSeconds);
                vecCpu.push_back(f.dCpuSeconds);
                char sz[32];
                std::snprintf(sz, sizeof sz, " %.2f", f.dCpuSeconds);
                strRounds += sz;
                if (!f.strProblem.empty())
                    strProblem = f.strProblem;
            }
            // The median keeps one disturbed round from deciding the ratio, and processor time
            // depends less than wall time on what else the machine is doing.
            adCpu[nSet] = Median(vecCpu);
            // The page count is that of the last round, and the problem shown is the latest one
            // any round reported.
            std::printf("%-44s %-22s %10.2f %10.2f %7ld  %s%s%s\n", nSet == 0 ? strName.c_str() : "",
                        aSets[nSet].pszName, Median(vecSeconds), adCpu[nSet], it->second.back().nPages,
                        strRounds.c_str(), strProblem.empty() ? "" : "  ! ", strProblem.c_str());
            bFailed = bFailed || !strProblem.empty();
        }
        // The second set's processor time over the first's: 2.00 s with the machine's own fonts
        // and 2.50 s without Liberation give 1.25.
        const double dRatio = adCpu[0] > 0 ? adCpu[1] / adCpu[0] : 0;
        // A ratio of 0 means one side was not measured, so it fails like one above kMostFontRatio.
        // At other library sizes the ratio is printed but does not affect the exit code.
        const bool bOver = bJudged && !(dRatio > 0 && dRatio <= kMostFontRatio);
        std::printf("%-44s %-22s %21.2f%s\n", "", "ratio of cpu s", dRatio,
                    bOver ? "  ! over the most allowed" : bJudged ? "" : "  (judged at full size only)");
        bFailed = bFailed || bOver;
    }
    return bFailed ? 1 : 0;
}

// True in a run that CompareFonts started, which names the figures file in the environment. An
// empty value counts as unset.
bool IsFontRun()
{
    const char* psz = std::getenv(kFiguresVariable);
    return psz && *psz;
}

// The child's half of the exchange: the order of the fields here is the order ReadRunFigures takes
// them in. Outside a font run it writes nothing and answers false.
bool WriteFontRunFigures(const std::string& strFace, const std::vector<SRunFigures>& vecFigures)
{
    if (!IsFontRun())
        return false;
    std::ofstream out(std::getenv(kFiguresVariable));
    out << "face\t" << Field(strFace) << "\n";
    // The numbers go out with the stream's usual six significant digits, enough for the two
    // decimals of the table.
    for (const SRunFigures& f : vecFigures)
        out << "report\t" << Field(f.strName) << "\t" << f.dSeconds << "\t" << f.dCpuSeconds << "\t" << f.nPages
            << "\t" << Field(f.strProblem) << "\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace scale
