// Test support for the layout processor; see LayoutRun.h.
#include "LayoutRun.h"

#include "../ZMTFile.h"
#include "QORDB32/QorException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

// Gives layout tests a temporary folder for layout files, a report database answered from maps,
// and a run whose units come back as text. RunLayout writes a body to a file and passes its path
// to RunLayoutFile, which loads and runs it on a writer thread while the calling thread drains the
// queue and describes each unit. The two threads fill different members of one result and join
// before it is returned.
CLayoutFolder::CLayoutFolder()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "kel402-XXXXXX").string();
    // mkdtemp replaces the X's in place, so strTemplate holds the real path afterwards.
    if (!mkdtemp(strTemplate.data()))
        throw std::runtime_error("no temporary folder");
    m_strPath = strTemplate;
}

CLayoutFolder::~CLayoutFolder()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_strPath, ec);
}

std::string CLayoutFolder::Write(const std::string& strBody, const char* pszName, bool bTitle)
{
    const std::string strPath = m_strPath + "/" + pszName;
    // Binary mode keeps the line ends exactly as the test wrote them.
    std::ofstream out(strPath, std::ios::binary);
    if (bTitle)
        out << "Test layout\r\n";
    out << strBody;
    return strPath;
}

CDBViewOuter* CTestReportDatabase::GetDBFile(const char* pszName)
{
    // Noted before the lookup, so names without a view are recorded too.
    m_vecAsked.emplace_back(pszName);
    auto it = m_mapViews.find(pszName);
    CDBViewOuter* pView = it == m_mapViews.end() ? nullptr : it->second;
    if (m_pfnOnGetDBFile)
        m_pfnOnGetDBFile(pszName, pView);
    return pView;
}

CText CTestReportDatabase::Retrieve(const char* pszName)
{
    m_vecRetrieved.emplace_back(pszName);
    auto it = m_mapValues.find(pszName);
    return it == m_mapValues.end() ? CText() : it->second;
}

std::string DescribeUnit(const CReportUnit& unit)
{
    std::string str;
    // Puts a comma only between marks: a heading unit with heading mode 2 starts
    // "heading,hmode=2:", an unmarked one just ":".
    auto mark = [&](bool b, const std::string& strMark) {
        if (!b)
            return;
        if (!str.empty())
            str += ',';
        str += strMark;
    };
    mark(unit.m_bHeading, "heading");
    mark(unit.m_bFooter, "footer");
    mark(unit.m_bNewPage, "newpage");
    mark(unit.m_bFirstPage, "firstpage");
    mark(unit.m_bPhysicalPage, "physicalpage");
    mark(unit.m_bThisPage, "thispage");
    mark(unit.m_nHeadingMode != 0, "hmode=" + std::to_string(unit.m_nHeadingMode));
    str += ':';
    for (int i = 0; i < unit.NumLines(); ++i)
    {
        const CLLineCommand* pLine = unit.GetLLine(i);
        if (i > 0)
            str += " / ";
        if (!pLine->m_bVisible)
            str += '~';
        if (pLine->m_nIndent)
            str += '>' + std::to_string(pLine->m_nIndent) + ' ';
        switch (pLine->m_nType)
        {
        case 0: str += "<blank>"; break;
        case 2: str += "<solid>"; break;
        case 3: str += "<dashed>"; break;
        // Two columns, the first with fields "a" and "b" and the second with "x", give "a+b|x".
        default:
            for (int c = 0; c < pLine->NumColumns(); ++c)
            {
                if (c > 0)
                    str += '|';
                const CLColumnCommand* pColumn = pLine->GetColumn(c);
                for (int f = 0; f < pColumn->NumFields(); ++f)
                {
                    if (f > 0)
                        str += '+';
                    str += pColumn->GetField(f)->GetText().str();
                }
            }
        }
    }
    return str;
}

SLayoutRun RunLayoutFile(const std::string& strPath, IReportDatabase* pDB, bool* pAbort,
                         const std::function<void(int)>& pfnOnUnit, int nInsertWorkers, size_t nInsertBatch)
{
    SLayoutRun result;
    CReportBuffer buffer(1, 1);
    std::thread writer([&] {
        CZMTFile file;
        file.SetAbortPtr(pAbort);
        file.SetInsertWorkers(nInsertWorkers);
        if (nInsertBatch > 0)
            file.SetInsertBatch(nInsertBatch);
        try
        {
            file.Load(strPath.c_str());
            file.Run(pDB, &buffer);
        }
        catch (CException* pEx)
        {
            // The texts are copied into the result before Delete ends the exception's life.
            result.bFailed = true;
            result.strMessage = pEx->what();
            if (auto* pQor = dynamic_cast<CQorException*>(pEx))
            {
                result.nCode = pQor->GetCode();
                result.strCaption = pQor->GetCaption();
            }
            pEx->Delete();
        }
        catch (const CException& ex)
        {
            result.bFailed = true;
            result.strMessage = ex.what();
        }
        // Reached after a failure as well; without it the reading loop below would keep waiting
        // for units.
        buffer.ReleaseWriter();
    });
    CBufferPosition pos;
    while (CReportUnit* pUnit = buffer.GetNext(pos))
    {
        result.vecUnits.push_back(DescribeUnit(*pUnit));
        // Copied because the queue may reuse a unit once the reader has moved on.
        result.vecRaw.push_back(*pUnit);
        if (pfnOnUnit)
            pfnOnUnit(static_cast<int>(result.vecUnits.size()));
    }
    buffer.ReleaseReader(pos);
    // The failure fields are complete only after this join.
    writer.join();
    return result;
}

SLayoutRun RunLayout(const std::string& strBody, IReportDatabase* pDB)
{
    CLayoutFolder folder;
    // The folder outlives the run, since its destructor removes the file only after the result is
    // made.
    return RunLayoutFile(folder.Write(strBody), pDB);
}
