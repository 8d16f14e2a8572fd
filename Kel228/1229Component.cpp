#include "1229Component.h"

#include "Kel228Ids.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LType.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "SQLData.h"
#include "VUMAX32/LBorrCat.h"
#include "sqldb/DataSource.h"
#include "win/ProgramLog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Overwrites a password's bytes before it is let go.
void Wipe(CText& str)
{
    std::string& s = str.str();
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

// The lines of a text.
std::vector<CText> Lines(const CText& strText)
{
    std::vector<CText> aLines;
    const std::string& str = strText.str();
    for (size_t nFrom = 0; nFrom < str.size();)
    {
        const size_t nEnd = std::min(str.find('\n', nFrom), str.size());
        aLines.emplace_back(str.substr(nFrom, nEnd - nFrom));
        nFrom = nEnd + 1;
    }
    return aLines;
}

// Writes a line of the import into the program's log.
void Log(const CText& strText)
{
    CText strLine;
    strLine.Format(CText(IDS_1229_LOG_LINE, true).c_str(), strText.c_str());
    CProgramLog::Write(strLine.c_str());
}

// Writes each line of a text that is not empty into the program's log.
void LogLines(const CText& strText)
{
    for (const CText& strLine : Lines(strText))
        if (!strLine.IsEmpty())
            Log(strLine);
}

// strText, then a blank line and strMore when strMore is not empty.
void AddParagraph(CText& strText, const CText& strMore)
{
    if (strMore.IsEmpty())
        return;
    if (!strText.IsEmpty())
        strText += "\n\n";
    strText += strMore;
}

}  // namespace

C1229Component::C1229Component(int) : CQorComponent(kComponent1229, 65, false) {}

C1229Component::~C1229Component() { Wipe(m_strPassword); }

void* C1229Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "ISQLImport") == 0)
        return static_cast<ISQLImport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void C1229Component::Default() { m_pProgress = nullptr; }

CText C1229Component::SetUserId(const char* pszUser)
{
    m_strUserId = pszUser ? pszUser : "";
    return m_strUserId;
}

CText C1229Component::SetPassword(const char* pszPassword)
{
    Wipe(m_strPassword);
    m_strPassword = pszPassword ? pszPassword : "";
    return m_strPassword;
}

CText C1229Component::SetCatalog(const char* pszDatabase)
{
    m_strCatalog = pszDatabase ? pszDatabase : "";
    return m_strCatalog;
}

CText C1229Component::SetDataSource(const char* pszServer)
{
    m_strDataSource = pszServer ? pszServer : "";
    return m_strDataSource;
}

void C1229Component::Run()
{
    CQorComponent::Run();
    struct SKind
    {
        bool bDo;
        UINT nStatus;
        const char* pszReader;
        UINT nFailed;  // what a failure of the kind is called
    };
    const SKind aKinds[] = {
        {m_bDoResources, IDS_1228_LOADING, kComponent1228, IDS_1228_FAILED},
        {m_bDoPeriodicals, IDS_1230_LOADING, kComponent1230, IDS_1230_FAILED},
        {m_bDoBorrowers, IDS_1231_LOADING, kComponent1231, IDS_1231_FAILED},
        {m_bDoLoans, IDS_1232_LOADING, kComponent1232, IDS_1232_FAILED},
    };
    long nKinds = 0;
    for (const SKind& kind : aKinds)
        nKinds += kind.bDo ? 1 : 0;
    if (nKinds == 0)
        return;
    if (m_pProgress)
        m_pProgress->SetRange(nKinds, 0);
    m_bSucceeded = 1;

    CDataSource source;
    CSession session;
    const HRESULT hr = source.Open(m_strDataSource, m_strCatalog, m_strUserId, m_strPassword);
    Wipe(m_strPassword);
    if (FAILED(hr) || FAILED(session.Open(source)))
    {
        // The driver's first word is shown; all of them go to the log for
        // whoever sets the connection up.
        m_bSucceeded = 0;
        const std::vector<CText> aMessages = Lines(source.GetError());
        for (const CText& strMessage : aMessages)
            Log(strMessage);
        if (!aMessages.empty())
            Report(aMessages.front());
        ShowEnd(0);
        return;
    }
    long nLoaded = 0;   // readers that succeeded
    CText strNotes;     // what readers that succeeded had to say
    CText strFailures;  // and those that failed
    try
    {
        for (const SKind& kind : aKinds)
        {
            if (!kind.bDo)
                continue;
            if (m_pProgress)
                m_pProgress->SetCaption(CText(kind.nStatus, true), 0);
            std::unique_ptr<CQorComponent> pReader(CMenuComponents().GetComponent(kind.pszReader));
            auto* pData = pReader ? static_cast<ISQLData*>(pReader->ConvertTo("ISQLData")) : nullptr;
            if (!pData)
            {
                m_bSucceeded = 0;
                CText strMissing;
                strMissing.Format(CText(IDS_1229_NO_READER, true).c_str(), kind.pszReader);
                AddParagraph(strFailures, strMissing);
                continue;
            }
            pData->SetDataSource(source);
            pData->SetSession(session);
            if (auto* pSupport = static_cast<IProgressSupport*>(pReader->ConvertTo("IProgressSupport")))
                pSupport->SetProgress(m_pProgress);
            pReader->SetAbortPtr(GetAbortPtr());
            pReader->UpdateState(nullptr);
            (void)pReader->Do(true);
            m_bSucceeded = m_bSucceeded && pReader->m_bSucceeded ? 1 : 0;
            nLoaded += pReader->m_bSucceeded ? 1 : 0;
            if (pReader->m_bSucceeded)
            {
                AddParagraph(strNotes, pReader->GetReason());
                AddParagraph(strNotes, pData->GetSetAside());
            }
            else
            {
                // Never an empty box: a reader that failed without a word is named.
                const CText strReason = pReader->GetReason();
                AddParagraph(strFailures, strReason.IsEmpty() ? CText(kind.nFailed, true) : strReason);
            }
            pReader.reset();
            if (m_pProgress)
                m_pProgress->Step(1, 0);
            if (IsAborting())
            {
                m_bSucceeded = 0;
                Report(CText(IDS_228_CANCELLED, true));
                break;
            }
        }
        if (m_bSucceeded)
        {
            AddParagraph(strNotes, MissingLoanRules(m_bDoResources, m_bDoBorrowers));
            Report(strNotes);
        }
        else if (!IsAborting())
        {
            // A reader that fails says why (its query, its row and the
            // driver's words, or the load already waiting), and the log
            // keeps it. What the readers that succeeded said stands too:
            // their files are applied at the shutdown (the log has it).
            LogLines(strFailures);
            AddParagraph(strFailures, strNotes);
            Report(strFailures);
        }
        else
            LogLines(m_strReport);
    }
    catch (CException* pEx)
    {
        m_bSucceeded = 0;
        Report(pEx->what());
        LogLines(m_strReport);
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        m_bSucceeded = 0;
        Report(ex.what());
        LogLines(m_strReport);
    }
    session.Close();
    source.Close();
    ShowEnd(nLoaded);
}

void C1229Component::Report(const CText& strText)
{
    m_strReport = strText;
    SetReason(strText);
}

void C1229Component::ShowEnd(long nLoaded)
{
    UINT nStatus = IDS_1229_COMPLETE;
    if (!m_bSucceeded)
        nStatus = nLoaded == 0 ? IDS_1229_NOTHING_LOADED : IDS_1229_PART_LOADED;
    const CText strStatus(nStatus, true);
    if (m_pProgress)
    {
        // An empty bar with nothing loaded: a full one read as done.
        if (nLoaded == 0)
            m_pProgress->Reset(0);
        m_pProgress->SetCaption(strStatus, 0);
    }
    if (!m_bSucceeded)
        Log(strStatus);
}

CText C1229Component::MissingLoanRules(bool bResources, bool bBorrowers)
{
    if (!bResources && !bBorrowers)
        return CText();
    const CText strResource = kImportedResourceCategory;
    const CText strBorrower = kImportedBorrowerCategory;
    bool bResourceRule = false;  // a rule for the imported resource category
    bool bBorrowerRule = false;  // and for the imported borrower category
    CLDueDate rules;
    if (rules.Use(0, 1))
        for (int bOn = rules.GoTop(); bOn; bOn = rules.Skip(1))
        {
            const CText strRuleBorrower = rules.GetString("BORRCAT").AllTrim();
            const CText strRuleResource = rules.GetString("LOANTYPE").AllTrim();
            // With both kinds imported, only the rule for the pair lends.
            const bool bBorrowerFits = !bBorrowers || strRuleBorrower == strBorrower;
            const bool bResourceFits = !bResources || strRuleResource == strResource;
            bResourceRule = bResourceRule || (strRuleResource == strResource && bBorrowerFits);
            bBorrowerRule = bBorrowerRule || (strRuleBorrower == strBorrower && bResourceFits);
        }
    // A rule for a category the library does not have lends nothing either.
    CLType types;
    if (bResourceRule && !(types.Use(0, 1) && types.Seek(types.Key(strResource.c_str()))))
        bResourceRule = false;
    CLBorrCat categories;
    if (bBorrowerRule && !(categories.Use(0, 1) && categories.Seek(categories.Key(strBorrower.c_str()))))
        bBorrowerRule = false;

    CText strMissing;
    auto Name = [&strMissing](UINT nText, const CText& strCategory) {
        CText strLine;
        strLine.Format(CText(nText, true).c_str(), strCategory.c_str());
        strMissing += "\n";
        strMissing += strLine;
    };
    if (bResources && !bResourceRule)
        Name(IDS_1229_RESOURCE_CAT, strResource);
    if (bBorrowers && !bBorrowerRule)
        Name(IDS_1229_BORROWER_CAT, strBorrower);
    if (strMissing.IsEmpty())
        return CText();
    return CText(IDS_1229_NO_RULES, true) + strMissing + "\n" + CText(IDS_1229_WHERE_RULES, true);
}
