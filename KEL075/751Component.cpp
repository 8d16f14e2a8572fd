/*
 * Drives one unattended plug-in update and turns its outcome into a result code, a reason text and
 * lines in the system report. Run hands the progress object and itself, as the source of abort
 * requests, to an updater, and writes the updater's log before it launches the applier. A failure
 * takes another path, which adds one error entry to the log gathered so far.
 */
#include "751Component.h"

#include "ApplierLaunch.h"
#include "Kel075Ids.h"
#include "PluginException.h"
#include "PluginUpdater.h"
#include "TimeStamp.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/OArcappl.h"
#include "VUMAX32/OSysrep.h"
#include "win/User.h"

#include <cstring>
#include <string>

namespace
{
constexpr unsigned ShutdownPosition = 320;
constexpr size_t ReportLineBytes = 128;
constexpr unsigned MessageBytes = 128;

bool Is(const char* psz, const char* pszName) { return psz && std::strcmp(psz, pszName) == 0; }

void AppendLine(COSysrep& report, const std::string& strLine)
{
    if (!report.AppendBlank())
        throw CQorException(4, "The system report table could not take a line", "Automatic Plugin Update");
    if (report.Lock(1, -1))
    {
        report.Replace("LINE", strLine.c_str());
        report.ReplaceRecord();
        report.Unlock(-1);
    }
}
} // namespace

C751Component::C751Component() : CQorComponent("751", 1, false) {}

C751Component::~C751Component() = default;

void* C751Component::ConvertTo(const char* pszName)
{
    // IShutdown is a second base class, so its address can differ from this object's. The cast
    // must happen here, because a void pointer can't be adjusted later.
    if (Is(pszName, "IShutdown"))
        return static_cast<IShutdown*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C751Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (Is(pszAlias, "IShutdown") && nIndex == 0 && nPart == 0)
        return CText(IDS_751_NAME, true);
    return CText();
}

unsigned C751Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    return Is(pszAlias, "IShutdown") && nIndex == 0 ? ShutdownPosition : 0xFFFFFFFF;
}

bool C751Component::GetRunByDefault()
{
    COArcappl appl;
    appl.MustUse(1, 1);
    // An empty table counts as a flag that is not set, so the update then runs by default.
    const bool bAutoPlugin = appl.GoTop() && appl.GetBool("AUTOPLUGIN");
    appl.Close();
    return !bAutoPlugin;
}

void C751Component::WriteReport(const CText& strLog)
{
    if (strLog.IsEmpty())
        return;
    const std::string& str = strLog.str();
    COSysrep report;
    report.MustUse(1, 1);
    CDBTransaction tx("copy the plug-in update log");
    size_t nPos = 0;
    // The bound is inclusive: "A" plus a line break has size 3 and gives "A", then an empty record
    // from position 3, where the search finds nothing and the loop ends.
    while (nPos <= str.size())
    {
        size_t nEnd = str.find("\r\n", nPos);
        if (nEnd == std::string::npos)
            nEnd = str.size();
        std::string strLine = str.substr(nPos, nEnd - nPos);
        while (strLine.size() > ReportLineBytes)
        {
            // Never inside a character: back off over continuation bytes.
            size_t nCut = ReportLineBytes;
            // UTF-8 continuation bytes match 10xxxxxx. If a two-byte character fills bytes 127 and
            // 128, the cut moves from 128 to 127.
            while (nCut > 0 && (static_cast<unsigned char>(strLine[nCut]) & 0xC0) == 0x80)
                --nCut;
            // Without a character boundary the full length is cut, so that the loop still shortens
            // the line.
            if (nCut == 0)
                nCut = ReportLineBytes;
            // A record reads back trimmed of blanks at either end: a cut
            // falls between two letters, so the records join whole again.
            size_t nText = nCut;
            // A blank at index 127, for example, moves the cut from 128 to 126, so neither record
            // has a blank at the join.
            while (nText > 0 && (strLine[nText - 1] == ' ' || strLine[nText] == ' ' ||
                                 (static_cast<unsigned char>(strLine[nText]) & 0xC0) == 0x80))
                --nText;
            if (nText > 0)
                nCut = nText;
            AppendLine(report, strLine.substr(0, nCut));
            strLine.erase(0, nCut);
        }
        AppendLine(report, strLine);
        if (nEnd == str.size())
            break;
        nPos = nEnd + 2;
    }
    tx.Commit();
    report.Close();
}

void C751Component::Run()
{
    CQorComponent::Run();
    // The result is 1 for a finished run, 2 for one that was cancelled or overtaken by the
    // session's end, and 0 for a failure.
    m_bSucceeded = 1;
    CPluginUpdater updater;
    updater.SetProgress(m_pProgress);
    updater.SetAbort(this);

    // The log, then the error entry after it, as one piece of the report.
    auto reportFailure = [&](const CException& ex) {
        char szMessage[MessageBytes] = {};
        (void)ex.GetErrorMessage(szMessage, sizeof szMessage);
        CText strText = updater.GetUpdateLog();
        if (!strText.IsEmpty())
            strText += "\r\n";
        strText += PluginTimeStamp() + " " + CText(IDS_AUTO_ERROR, true) + ": " + updater.GetStatus() + " " + szMessage;
        m_bSucceeded = 0;
        SetReason(szMessage);
        // This runs inside the catch handlers of Run, so a report that can't be written must not
        // throw out of them.
        try
        {
            WriteReport(strText);
        }
        catch (CException* pEx)
        {
            pEx->Delete();
        }
        catch (const CException&)
        {
        }
    };
    try
    {
        updater.Update();
        (void)updater.DownloadPlugins();
        WriteReport(updater.GetUpdateLog());
        const int nResult = LaunchApplier();
        if (nResult <= 32)
            WriteReport(PluginTimeStamp() + " " + CText(IDS_LAUNCH_ERROR, true) + std::to_string(nResult) +
                        LaunchReason(nResult) + ")");
        // An abort doesn't make DownloadPlugins throw, so the run still gets here and only its
        // result changes.
        if (IsAborting() || IsUserSessionEnded())
            m_bSucceeded = 2;
    }
    catch (CPluginException* pEx)
    {
        // A thrown pointer belongs to the handler, which deletes it after its last use. An
        // exception caught by reference must not be deleted.
        reportFailure(*pEx);
        pEx->Delete();
    }
    catch (CException* pEx)
    {
        reportFailure(*pEx);
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        reportFailure(ex);
    }
    catch (...)
    {
        m_bSucceeded = 0;
    }
}
