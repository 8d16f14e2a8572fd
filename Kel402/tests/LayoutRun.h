// Test support for the layout processor: a temporary folder for layout
// files, a report database a test fills with views and values, and a run
// of a layout through a real report queue read on the test thread, with
// each unit written in a compact form:
//
//   marks ':' lines          marks: heading footer newpage firstpage
//                             physicalpage thispage hmode=N, ',' between
//   lines ' / ' between      a text line: its columns '|' between, each the
//                             texts of its fields '+' between; "<blank>",
//                             "<solid>", "<dashed>"; ">N " before a line
//                             indented N; "~" before a hidden line
#pragma once

#include "KelRept/ReportDatabase.h"
#include "KelRept/ReportUnit.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CDBViewOuter;

class CLayoutFolder
{
public:
    CLayoutFolder();
    ~CLayoutFolder();
    CLayoutFolder(const CLayoutFolder&) = delete;
    CLayoutFolder& operator=(const CLayoutFolder&) = delete;

    // Writes strBody after a title line (none when bTitle is false) into a
    // new file; returns its path.
    std::string Write(const std::string& strBody, const char* pszName = "TESTRP01.ZMT", bool bTitle = true);
    const std::string& GetPath() const { return m_strPath; }

private:
    std::string m_strPath;
};

// A dialog's report database: views by name, Retrieve answers by name, and
// a record of every question.
class CTestReportDatabase : public IReportDatabase
{
public:
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool OpenViews() override { return true; }

    std::map<std::string, CDBViewOuter*> m_mapViews;
    std::map<std::string, CText> m_mapValues;
    // Called with the name and the view before the view is answered.
    std::function<void(const std::string&, CDBViewOuter*)> m_pfnOnGetDBFile;
    std::vector<std::string> m_vecAsked;      // GetDBFile names, in order
    std::vector<std::string> m_vecRetrieved;  // Retrieve names, in order
};

// The outcome of a layout run.
struct SLayoutRun
{
    std::vector<std::string> vecUnits;  // compact forms, in queue order
    std::vector<CReportUnit> vecRaw;    // copies of the units
    bool bFailed = false;
    int nCode = 0;
    std::string strMessage;  // of the exception that ended the run
    std::string strCaption;
};

// Loads and runs the layout at strPath with CZMTFile; the run happens on a
// worker thread while this thread reads the queue. pfnOnUnit is called on
// this thread with the number of units read so far.
// nInsertWorkers, nInsertBatch: CZMTFile::SetInsertWorkers and
// SetInsertBatch (-1, 0: as a report runs).
SLayoutRun RunLayoutFile(const std::string& strPath, IReportDatabase* pDB = nullptr, bool* pAbort = nullptr,
                         const std::function<void(int)>& pfnOnUnit = {}, int nInsertWorkers = -1,
                         size_t nInsertBatch = 0);
// Writes strBody (after a title line) and runs it.
SLayoutRun RunLayout(const std::string& strBody, IReportDatabase* pDB = nullptr);

// The compact form of a unit (see the file header).
std::string DescribeUnit(const CReportUnit& unit);
