// C406Component: the component, the choice of printer and the run of one
// report (see 406Component.h).
#include "406Component.h"

#include "Kel406Texts.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorImage.h"
#include "QORDB32/SystemParameters.h"
#include "win/PrintService.h"
#include "win/User.h"

#include <cstring>

namespace
{
constexpr const char* kAliasOutput = "IReportOutput";
// Outside the positions in use, so the answer for an unknown or null alias, or for an index above
// 0, cannot be taken for a real position such as 10.
constexpr unsigned kNoPosition = 0xFFFFFFFF;
// Reasons are cut here, as the framework keeps them.
constexpr unsigned kMaxReason = 256;

// The length is tested first, so an empty string gives false and the index never becomes -1.
bool EndsWith(const CText& str, char c)
{
    return str.GetLength() > 0 && str.c_str()[str.GetLength() - 1] == c;
}
} // namespace

C406Component::C406Component(const char* pszNumber) : CQorComponent(pszNumber, 1, false)
{
    m_nDialog = 0;
}

// Run deletes these copies itself and sets the pointers to null, so after a finished run there is
// nothing left to delete here.
C406Component::~C406Component()
{
    delete m_pHeading;
    delete m_pFooter;
    delete m_pPreviousFooter;
}

CText C406Component::GetAliasPart(const char*, unsigned nIndex, unsigned nPart)
{
    if (nIndex == 0 && nPart == 0)
        return CText(IDS_406_NAME, true);
    return CText();
}

unsigned C406Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    if (pszAlias && std::strcmp(pszAlias, kAliasOutput) == 0 && nIndex == 0)
        return 10;
    return kNoPosition;
}

// The casts to the interface must come before the conversion to void*: with several base classes
// an interface can lie at another address than the object. A caller has to cast the result back to
// exactly the interface it named.
void* C406Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IReportOutput") == 0)
        return static_cast<IReportOutput*>(this);
    if (pszName && std::strcmp(pszName, "IReadReportBuffer") == 0)
        return static_cast<IReadReportBuffer*>(this);
    return CQorComponent::ConvertTo(pszName);
}

int C406Component::GetInputType()
{
    return 0;
}

void C406Component::SetPrefix(const char* pszPrefix)
{
    // A null prefix becomes an empty one, which Pre then refuses.
    m_sPrefix = pszPrefix ? pszPrefix : "";
}

void C406Component::SetReadBuffer(CReportBuffer* pBuffer)
{
    m_pReadBuffer = pBuffer;
}

// Run uses m_pReadBuffer without testing it, so both the buffer and the prefix must have been set
// by the time Pre is called.
bool C406Component::Pre()
{
    if (!CQorComponent::Pre())
        return false;
    return m_pReadBuffer != nullptr && m_sPrefix.GetLength() > 0;
}

void C406Component::Post()
{
    CQorComponent::Post();
}

CText C406Component::GetFontFace()
{
    CText strFace = GetPrinterService().GetProfileString("font", "variable");
    if (strFace.GetLength() == 0)
        strFace = CQorControl::m_sParams.GetPrintFace();
    if (strFace.GetLength() == 0)
    {
        // Only the window's face is replaced here; a "MS Sans Serif" that comes from the profile
        // string or the system parameter is kept.
        strFace = GetPrinterService().GetMainWindowFontFace();
        if (strFace == "MS Sans Serif")
            strFace = "Arial";
    }
    if (strFace.GetLength() == 0)
        strFace = "Arial";
    return strFace;
}

bool C406Component::CreateDCA()
{
    IPrinterService& service = GetPrinterService();
    CPrinterSettings settings;
    bool bDefault = service.GetDefaultPrinter(settings);
    CPrintSetupOptions options;
    options.bRightToLeft = m_bRTL;
    options.strDocument = DocumentName().str();

    auto copies = []() {
        // An unset, zero or negative count prints one copy.
        long nCopies = CQorControl::m_sParams.GetMemLong("PrintCopies");
        return nCopies <= 0 ? 1 : static_cast<int>(nCopies);
    };

    bool bChosen = false;
    // ADLABD and RECPTD also end in D, so they are tested before the general case, which would
    // take the default printer without setting the paper bin or the copies. The comparisons are
    // exact and rely on Run having put the prefix in upper case.
    if (m_sPrefix == "ADLABD")
    {
        settings.nPaperSource = CQorControl::m_sParams.GetDispBin();
        bChosen = bDefault;
    }
    else if (m_sPrefix == "RECPTD")
    {
        settings.nCopies = copies();
        bChosen = bDefault;
    }
    else if (m_sPrefix == "RECPTN")
    {
        settings.nCopies = copies();
        bChosen = service.PrintSetup(settings, options);
    }
    else if (EndsWith(m_sPrefix, 'D'))
        bChosen = bDefault;
    else
        bChosen = service.PrintSetup(settings, options);
    if (!bChosen)
        return false;

    m_pDC = service.CreateDC(settings);
    if (!m_pDC)
        return false;
    m_pDC->SetPrinting(true);
    InitialiseDC();
    return true;
}

void C406Component::DestroyDC()
{
    m_pDC.reset();
}

CText C406Component::DocumentName() const
{
    return m_sPrefix + ": " + CText(IDS_406_DOCUMENT, true);
}

bool C406Component::BeginPrintJob()
{
    return m_pDC->StartDoc(DocumentName()) > 0;
}

// Run calls this after a failure as well as after success, with m_bSucceeded already set. An abort
// replaces whatever result and reason were there.
void C406Component::EndPrintJob()
{
    // A report stopped half way leaves no half-printed file or job behind.
    if (IsAborting())
    {
        m_pDC->AbortDoc();
        m_bSucceeded = 2;
        SetReason(CText(IDS_406_CANCELLED, true));
        return;
    }
    if (m_pDC->EndDoc() <= 0)
    {
        // A document the device could not finish (a sheet refused, a page
        // not drawn, the file not written) is no printed report.
        if (m_bSucceeded == 1)
        {
            // Only a result of 1 is turned into a failure, so a reason given earlier, such as a
            // bad barcode, is not overwritten.
            m_bSucceeded = 0;
            SetReason(CText(IDS_406_REFUSED, true) + ": " + DocumentName());
        }
        return;
    }
    // Without a printer the report is a file: the operator is told where.
    const std::string strFile = m_pDC->GetDocumentFile();
    if (!strFile.empty())
        NotifyUser(CText(IDS_406_WRITTEN_TO, true) + " " + CText(strFile.c_str()), DocumentName());
}

void C406Component::InitialiseDC()
{
    m_pDC->SetMapMode(MM_HIMETRIC);
}

void C406Component::Run()
{
    CQorComponent::Run();
    // Must come before CreateDCA, which compares the prefix with upper-case names and looks for a
    // final "D".
    m_sPrefix.MakeUpper();
    m_bRTL = CQorControl::m_sParams.GetRTLReading();
    m_nLastBorderX = -1;
    m_vecBadBarcodes.clear();
    m_setCutLines.clear();
    m_setUnfitFonts.clear();
    m_mapPictures.clear();

    if (!CreateDCA())
    {
        m_bSucceeded = 2;
        SetReason(CText(IDS_406_CANCELLED, true));
    }
    else if (!BeginPrintJob())
    {
        // Printing nothing without a word would let the caller believe the
        // report went out.
        m_bSucceeded = 0;
        SetReason(CText(IDS_406_REFUSED, true) + ": " + m_sPrefix + ": " + CText(IDS_406_DOCUMENT, true));
        DestroyDC();
    }
    else
    {
        // Shared by the normal end and by fail. The pointers are set to null as well as deleted,
        // because IsFooter and the destructor still look at them later.
        auto endReport = [this]() {
            delete m_pHeading;
            m_pHeading = nullptr;
            delete m_pFooter;
            m_pFooter = nullptr;
            delete m_pPreviousFooter;
            m_pPreviousFooter = nullptr;
            EndLogicalPage();
            // m_nPhysicalPage is -1 until a sheet is begun, so a report that fails before its
            // first sheet has none to end.
            if (m_nPhysicalPage >= 0)
                EndPhysicalPage();
            DestroyFonts();
        };
        auto fail = [&](const char* pszMessage) {
            endReport();
            m_bSucceeded = 0;
            char szReason[kMaxReason];
            std::strncpy(szReason, pszMessage ? pszMessage : "", kMaxReason - 1);
            // strncpy writes no terminator when the message has 255 characters or more, so the
            // last byte is set by hand; at most 255 characters are kept.
            szReason[kMaxReason - 1] = 0;
            SetReason(szReason);
        };
        try
        {
            if (CReportUnit* pFirst = m_pReadBuffer->GetNext(m_posRead))
            {
                // The first unit carries the report's geometry, so it is kept before the paper
                // size and font are worked out. It is a copy because the component deletes it,
                // while the queue keeps its own unit.
                m_pHeading = new CReportUnit(*pFirst);
                m_nHeadingRule = 1;
                DeterminePaperSize();
                CreateFontTemplate();
                // Cancel stops the report between units; the document is
                // then abandoned (EndPrintJob).
                while (!IsAborting())
                {
                    CReportUnit* pNext = m_pReadBuffer->GetNext(m_posRead);
                    if (!pNext)
                        break;
                    PrefetchUnitsAhead();
                    PrintUnit(*pNext);
                }
                // The footer of the last page is drawn after the loop, when no more units can
                // follow, and before endReport deletes it.
                if (m_pFooter && m_nPhysicalPage >= 0)
                    DrawUnit(m_pFooter, true, false);
            }
            endReport();
            m_bSucceeded = 1;
            if (!m_vecBadBarcodes.empty())
            {
                // The rest of the report has been printed, but the run counts as failed. For bad
                // texts A, B and C the reason reads: first message "A". second message "B", "C".
                m_bSucceeded = 0;
                CText strReason = CText(IDS_406_BAD_BARCODE, true) + " \"" + m_vecBadBarcodes.front() + "\"";
                if (m_vecBadBarcodes.size() > 1)
                {
                    strReason += CText(". ") + CText(IDS_406_MORE_BAD_BARCODES, true);
                    for (size_t i = 1; i < m_vecBadBarcodes.size(); ++i)
                        strReason += CText(i == 1 ? " \"" : ", \"") + m_vecBadBarcodes[i] + "\"";
                }
                SetReason(strReason);
            }
        }
        catch (CException* pException)
        {
            // An exception thrown as a pointer belongs to the catcher: its message is copied out
            // first, then it is deleted. One caught by reference below needs no deleting.
            char szMessage[kMaxReason] = {};
            pException->GetErrorMessage(szMessage, kMaxReason);
            pException->Delete();
            fail(szMessage);
        }
        catch (CException& exception)
        {
            fail(exception.what());
        }
        // Reached after success and failure alike, since the document was started in both cases.
        // It needs m_pDC, so the device context is destroyed only afterwards.
        EndPrintJob();
        DestroyDC();
    }
    m_pReadBuffer->ReleaseReader(m_posRead);
}
