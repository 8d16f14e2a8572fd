// CProcessRunner: the host's process lists. At start every component that
// answers "ISTAProcess" runs as a maintenance process, at exit every one
// that answers "IShutdown" runs as a shutdown process, each list in order of
// the positions its members give under that alias (index 0, 1 ... until
// 0xFFFFFFFF; ties in the order the components came). A process gets the
// host's progress object, then runs to the end: on the calling thread (Do),
// or, given the host's progress window, on a framework thread while the
// calling (UI) thread handles the window, which is made then if it waits
// for the first process (CProcessProgressDlg::OpenWithFirstProcess). A
// shutdown process that does not run by default is left out. A failing
// process is reported and the list goes on.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class CQorComponent;
class IProgress;

class CProcessRunner
{
public:
    static constexpr const char* StartAlias = "ISTAProcess";
    static constexpr const char* ShutdownAlias = "IShutdown";

    struct Process
    {
        CQorComponent* pComponent; // not owned
        unsigned nPosition;
    };

    // The members of the list pszAlias among vecComponents, in run order.
    static std::vector<Process> List(const std::vector<CQorComponent*>& vecComponents, const char* pszAlias);

    // Runs the list; returns the numbers of the processes that ran, in order.
    // pProgress may be null.
    static std::vector<std::string> RunStart(const std::vector<CQorComponent*>& vecComponents,
                                             IProgress* pProgress, std::ostream& err);
    static std::vector<std::string> RunShutdown(const std::vector<CQorComponent*>& vecComponents,
                                                IProgress* pProgress, std::ostream& err);
};
