// The stand-in borrower load source; file formats in LiveBorrowerSource.h.
#include "outside/LiveBorrowerSource.h"
#include "outside/LoadFileApply.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/Date.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "win/CodePage.h"
#include "win/Path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Strips blanks, tabs and line ends from both ends and leaves those inside alone. A string of
// nothing else comes back empty. The trimmed '\r' matters because the files are opened in binary,
// so a line ending in CR LF still carries its CR after getline.
std::string Trim(const std::string& str)
{
    size_t nFirst = str.find_first_not_of(" \t\r\n");
    if (nFirst == std::string::npos)
        return std::string();
    size_t nLast = str.find_last_not_of(" \t\r\n");
    return str.substr(nFirst, nLast - nFirst + 1);
}

std::vector<std::string> Split(const std::string& str, char cSeparator)
{
    // Empty parts keep their place, since Prepare pairs names with values by position: "a,,b"
    // gives "a", "", "b". An empty string gives no parts.
    std::vector<std::string> parts;
    std::stringstream in(str);
    std::string strPart;
    while (std::getline(in, strPart, cSeparator))
        parts.push_back(Trim(strPart));
    // getline reports no empty part after a closing separator, so it is added here: "a,b," gives
    // three parts, the last one empty.
    if (!str.empty() && str.back() == cSeparator)
        parts.emplace_back();
    return parts;
}

// "FIELD=value": false for a line without '='.
bool ParseField(const std::string& strLine, std::string& strName, std::string& strValue)
{
    // The first '=' divides the line, so a value may hold more of them: "NOTE=a=b" gives the name
    // NOTE and the value "a=b".
    size_t n = strLine.find('=');
    if (n == std::string::npos)
        return false;
    strName = Trim(strLine.substr(0, n));
    strValue = Trim(strLine.substr(n + 1));
    // A line such as "=x" has no name and is refused too. By then both output strings have been
    // overwritten, so a caller must not use them after false.
    return !strName.empty();
}

// The common way out for a load that cannot go on. Run catches the exception and turns its text
// into the reason. Since this does not return, the callers carry on after it without an else
// branch, relying on the condition they tested.
[[noreturn]] void LiveBorrowerSourceFail(const std::string& strWhat)
{
    throw CQorException(4, strWhat.c_str(), "Borrower Loader Error");
}

} // namespace

namespace {
// Captions of the borrower file load's two sources.
constexpr unsigned IDS_SOURCE_FIXED = 9700;
constexpr unsigned IDS_SOURCE_USER_DEFINED = 9701;
// Where they stand in the list under the alias.
constexpr unsigned kAliasPosition = 10;

// The constructor of the one static object does the work, so both numbers are registered while the
// program's static objects are being built, before anybody asks for a source.
struct CLiveBorrowerSourceRegistration
{
    CLiveBorrowerSourceRegistration()
    {
        CLiveBorrowerSource::Register(CLiveBorrowerSource::kFixedNumber, false, IDS_SOURCE_FIXED);
        CLiveBorrowerSource::Register(CLiveBorrowerSource::kUserDefinedNumber, true, IDS_SOURCE_USER_DEFINED);
    }
} s_registrationLiveBorrowerSource;
} // namespace

// The order is the file format: PrepareFile pairs the values of a line with these names by
// position, and the number of names is the number of fields a line must have. Changing the list
// changes which files are accepted. The vector is built on the first call and shared afterwards.
const std::vector<std::string>& CLiveBorrowerSource::FixedColumns()
{
    static const std::vector<std::string> columns = {"BARCODE",   "SEX",      "SURNAME", "GIVENNAME",
                                                     "MEMBSTART", "MEMSINCE", "EXPIRY"};
    return columns;
}

CLiveBorrowerSource::CLiveBorrowerSource(const char* pszNumber, bool bUserDefined, unsigned nCaptionID)
    : CQorComponent(pszNumber, 1, false), m_bUserDefined(bUserDefined), m_nCaptionID(nCaptionID)
{
}

CLiveBorrowerSource::~CLiveBorrowerSource() = default;

void CLiveBorrowerSource::Register(const char* pszNumber, bool bUserDefined, unsigned nCaptionID)
{
    // The factory may run long after this call, so the lambda captures its own string and not the
    // caller's pointer. A null number is registered as the empty string.
    std::string strNumber = pszNumber ? pszNumber : "";
    CMenuComponents::RegisterFactory(strNumber.c_str(), [strNumber, bUserDefined, nCaptionID]() -> CQorComponent* {
        return new CLiveBorrowerSource(strNumber.c_str(), bUserDefined, nCaptionID);
    });
}

CText CLiveBorrowerSource::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    // A caption of 0 keeps the source out of the list: the question then goes to the base class,
    // as it does for other aliases. The source has one entry with one part, index 0 and part 0.
    if (m_nCaptionID && pszAlias && std::strcmp(pszAlias, "IBorrowerLoadSource") == 0 && nIndex == 0 && nPart == 0)
        return KelDlgText(m_nCaptionID);
    return CQorComponent::GetAliasPart(pszAlias, nIndex, nPart);
}

unsigned CLiveBorrowerSource::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    // The condition has to match the one in GetAliasPart, so that an entry with a caption also has
    // a position. An index above 0 gets 0xFFFFFFFF, as there is no second entry.
    if (m_nCaptionID && pszAlias && std::strcmp(pszAlias, "IBorrowerLoadSource") == 0)
        return nIndex == 0 ? kAliasPosition : 0xFFFFFFFF;
    return CQorComponent::GetAliasPosition(pszAlias, nIndex);
}

// The class has several interface bases, and each lies at its own address within the object. The
// cast to the named interface must therefore come before the pointer becomes void*, and the caller
// must cast it back to that same interface.
void* CLiveBorrowerSource::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IBorrowerLoadSource") == 0)
        return static_cast<IBorrowerLoadSource*>(this);
    if (pszName && std::strcmp(pszName, "IWriteBorrowerBuffer") == 0)
        return static_cast<IWriteBorrowerBuffer*>(this);
    if (pszName && std::strcmp(pszName, "IProgressSupport") == 0)
        return static_cast<IProgressSupport*>(this);
    // A fixed-format source has the same base class but does not admit to it, so a caller can tell
    // by this name whether a field order applies.
    if (pszName && m_bUserDefined && std::strcmp(pszName, "IBorrowerLoadSourceUserDefined") == 0)
        return static_cast<IBorrowerLoadSourceUserDefined*>(this);
    return CQorComponent::ConvertTo(pszName);
}

namespace {
// Stores the new value and returns the one before it, so that a caller can put the old setting
// back. The copy has to be taken before the assignment.
CText Swap(CText& strField, const char* pszValue)
{
    CText strOld = strField;
    strField = pszValue;
    return strOld;
}
} // namespace

CText CLiveBorrowerSource::SetComponentID(const char* psz) { return Swap(m_strComponentID, psz); }
CText CLiveBorrowerSource::SetFileName(const char* psz) { return Swap(m_strFileName, psz); }
CText CLiveBorrowerSource::SetLoanCategory(const char* psz) { return Swap(m_strLoanCat, psz); }
CText CLiveBorrowerSource::SetNextBarcode(const char* psz) { return Swap(m_strBarcode, psz); }
CText CLiveBorrowerSource::SetBarcodePrefix(const char* psz) { return Swap(m_strPrefix, psz); }
CText CLiveBorrowerSource::SetFieldOrder(const char* psz) { return Swap(m_strFieldOrder, psz); }

bool CLiveBorrowerSource::SetRefresh(bool bRefresh)
{
    bool bOld = m_bRefresh;
    m_bRefresh = bRefresh;
    return bOld;
}

long CLiveBorrowerSource::SetLocale(long nLocale)
{
    long nOld = m_nLocale;
    m_nLocale = nLocale;
    return nOld;
}

char CLiveBorrowerSource::SetBorrowerType(char cType)
{
    char cOld = m_cBorrowerType;
    m_cBorrowerType = cType;
    return cOld;
}

int CLiveBorrowerSource::SetLoadType(int nLoadType)
{
    int nOld = m_nLoadType;
    m_nLoadType = nLoadType;
    return nOld;
}

bool CLiveBorrowerSource::SetFromDesk(bool bFromDesk)
{
    bool bOld = m_bFromDesk;
    m_bFromDesk = bFromDesk;
    return bOld;
}

// The buffer stays the caller's and must live until the load run is over. A load run without one
// fails in LoadRecords with a reason.
void CLiveBorrowerSource::SetWriteBuffer(CBorrowerBuffer* pBuffer) { m_pBuffer = pBuffer; }

void CLiveBorrowerSource::Run()
{
    CQorComponent::Run();
    // The load type picks the half of the work: reading prepared records into the buffer, or, for
    // other types, making the load file. A failure in either becomes success word 0 and a reason
    // instead of leaving Run as an exception.
    if (m_nLoadType == BORROWER_LOAD_RECORDS)
    {
        // The writer place is released whatever happens, so the saver ends.
        struct CRelease
        {
            CBorrowerBuffer* pBuffer;
            ~CRelease()
            {
                // With no buffer set there is no place to release; LoadRecords has then refused
                // the run already.
                if (pBuffer)
                    pBuffer->ReleaseWriter();
            }
        } release{m_pBuffer};
        // The catch stands inside the life of the release object, so the success word and the
        // reason are set before the writer place is given up.
        try
        {
            LoadRecords();
        }
        catch (const CException& ex)
        {
            m_bSucceeded = 0;
            SetReason(ex.what());
        }
    }
    else
    {
        try
        {
            // A desk run reads one dropped borrower, a run from the file load reads a whole file.
            // The two take different formats and write different load files.
            if (m_bFromDesk)
                Prepare();
            else
                PrepareFile();
        }
        catch (const CException& ex)
        {
            m_bSucceeded = 0;
            SetReason(ex.what());
        }
    }
}

void CLiveBorrowerSource::Prepare()
{
    // The mapped path is used for opening, for the stem and for the deletion below, because
    // m_strFileName is given a new value at the end.
    const std::string strDropped = CPath::MapPath(m_strFileName);
    std::ifstream in(strDropped, std::ios::binary);
    if (!in)
        LiveBorrowerSourceFail("The borrower file " + std::string(m_strFileName) + " cannot be read");
    CBorrowerRecord record;
    std::string strWarning;
    std::string strLine;
    if (m_bUserDefined)
    {
        // The user-defined form is one line, and what follows it is not read.
        std::getline(in, strLine);
        std::vector<std::string> names = Split(Trim(m_strFieldOrder.str()), ';');
        std::vector<std::string> values = Split(Trim(strLine), ',');
        // Names and values are paired up to the shorter list. With the order
        // "BARCODE;BLANK;SURNAME" the line "123,x,Smith" sets BARCODE to 123 and SURNAME to Smith,
        // and x is dropped.
        for (size_t i = 0; i < names.size() && i < values.size(); ++i)
            if (!names[i].empty() && names[i] != "BLANK")
                record.Set(names[i].c_str(), values[i].c_str());
    }
    else
    {
        std::string strName, strValue;
        while (std::getline(in, strLine))
        {
            if (!ParseField(strLine, strName, strValue))
                continue;
            // WARNING is a message and not a borrower field, so it is kept out of the record. It
            // is compared without regard to case; if it occurs twice the later one counts.
            if (CText(strName).CompareNoCase("WARNING") == 0)
                strWarning = strValue;
            else
                record.Set(strName.c_str(), strValue.c_str());
        }
    }
    in.close();
    // The settings fill gaps and do not override: a value the file brought stays. The blank and
    // the zero character both mean that no borrower type was chosen.
    if (record.Get("BARCODE").IsEmpty())
        record.Set("BARCODE", m_strBarcode);
    if (record.Get("BORRCAT").IsEmpty() && !m_strLoanCat.IsEmpty())
        record.Set("BORRCAT", m_strLoanCat);
    if (record.Get("INTEXT").IsEmpty() && m_cBorrowerType != ' ' && m_cBorrowerType != '\0')
        record.Set("INTEXT", CText(m_cBorrowerType));

    // The load file and its data, under a name of our own in the load
    // directory; the desk renames them into place.
    const std::string strStem = std::filesystem::path(strDropped).stem().string();
    // A dropped file "abc.txt" becomes "LIVE_abc.LIV" in the load directory. The stem carries
    // over, so two dropped files that differ in nothing but their extension lead to the same name.
    const std::string strLoad = std::string(CMarcLoadHeader::GetMarcLoadDirectory()) + "/LIVE_" + strStem + ".LIV";
    const std::string strData = CMarcLoadHeader::GetDataFile('B', strLoad.c_str(), 'P').str();
    {
        std::ofstream header(strLoad, std::ios::binary | std::ios::trunc);
        header << "TYPE=B\nCOMPONENT=" << m_strComponentID.str() << "\n";
        std::ofstream data(strData, std::ios::binary | std::ios::trunc);
        for (const auto& field : record.m_aFields)
            data << field.first << "=" << field.second << "\n";
        // An error seen here leaves before the dropped file is deleted, so the outside system's
        // data is still there for another attempt.
        if (!header || !data)
            LiveBorrowerSourceFail("The load file " + strLoad + " cannot be written");
    }
    (void)CQorFile::Delete(strDropped.c_str());
    // From here on GetFileName gives the load file and no longer the dropped one. The caller reads
    // it after the run to learn what to rename.
    m_strFileName = strLoad;
    // Kept in the object between the two runs: LoadRecords reports it, so the load run must use
    // the same object as the prepare run. A file without a warning clears an earlier one.
    m_strWarning = strWarning;
    m_bSucceeded = 1;
}

void CLiveBorrowerSource::LoadRecords()
{
    if (!m_pBuffer)
        LiveBorrowerSourceFail("No buffer was given to the borrower load source");
    // The caller names the header, and the data is looked for beside it under the same stem:
    // "X.HDR" leads to "X.DAT". The header itself is not read here.
    std::filesystem::path header(CPath::MapPath(m_strFileName));
    std::filesystem::path data = header;
    data.replace_extension(".DAT");
    std::ifstream in(data, std::ios::binary);
    if (!in)
        LiveBorrowerSourceFail("The load file " + data.string() + " cannot be read");
    auto* pRecord = new CBorrowerRecord;
    // Hands the filled record to the buffer and starts a fresh one; the record just put is not
    // touched again here. An empty record is held back, so several blank lines in a row do not
    // make empty borrowers.
    auto flush = [&] {
        if (!pRecord->m_aFields.empty())
        {
            m_pBuffer->Put(pRecord);
            pRecord = new CBorrowerRecord;
        }
    };
    std::string strLine, strName, strValue;
    while (std::getline(in, strLine))
    {
        if (Trim(strLine).empty())
            flush();
        else if (ParseField(strLine, strName, strValue))
            pRecord->Set(strName.c_str(), strValue.c_str());
    }
    // The last record need not be followed by a blank line, so it is handed over here. What
    // pRecord points to afterwards is an empty record that was not put, and it is still ours to
    // delete.
    flush();
    delete pRecord;
    // A warning of the file is the result of the whole load.
    m_bSucceeded = m_strWarning.IsEmpty() ? 1 : 2;
    if (!m_strWarning.IsEmpty())
        SetReason(m_strWarning);
}

// ---- the borrower file load ---------------------------------------------------------------

namespace {

// Lines read between two reports to the progress object.
constexpr long kProgressLines = 500;

// Each tab ends a field, so n tabs give n + 1 values and empty ones are kept: "12\t\tSmith" gives
// "12", "" and "Smith". PrepareFile relies on that when it compares the number of values with the
// number of columns.
std::vector<std::string> SplitTabs(const std::string& str)
{
    std::vector<std::string> aValues;
    size_t nStart = 0;
    for (;;)
    {
        const size_t nTab = str.find('\t', nStart);
        aValues.push_back(Trim(str.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart)));
        if (nTab == std::string::npos)
            return aValues;
        nStart = nTab + 1;
    }
}

// The whole text must be used up by strtod: "12.5" passes, "12a" stops early and fails, and an
// empty text fails because nothing was read. The forms are those of strtod, so "1e3" passes as
// well.
bool IsNumber(const std::string& str)
{
    char* pEnd = nullptr;
    (void)std::strtod(str.c_str(), &pEnd);
    return pEnd && *pEnd == '\0' && pEnd != str.c_str();
}

// The barcode after strBarcode: its trailing digits counted on, as wide as
// they were (wider when they overflow); a digit added when it has none.
std::string NextBarcode(const std::string& strBarcode)
{
    size_t nDigits = strBarcode.size();
    while (nDigits > 0 && std::isdigit(static_cast<unsigned char>(strBarcode[nDigits - 1])))
        --nDigits;
    std::string strNumber = strBarcode.substr(nDigits);
    // No trailing digits to count on: "AB" becomes "AB1", and the next call then counts to "AB2".
    if (strNumber.empty())
        return strBarcode + "1";
    int i = static_cast<int>(strNumber.size()) - 1;
    // Adds one by hand from the right, so the length of the number is not bound by an integer type
    // and leading zeros stay. For "B1299" the two nines become 0 and the 2 becomes 3, giving
    // "B1300".
    for (; i >= 0; --i)
    {
        if (strNumber[static_cast<size_t>(i)] != '9')
        {
            ++strNumber[static_cast<size_t>(i)];
            break;
        }
        strNumber[static_cast<size_t>(i)] = '0';
    }
    // The loop ran off the front, so there were nothing but nines and they are now zeros: "999"
    // has become "000" and the 1 in front makes it "1000".
    if (i < 0)
        strNumber.insert(strNumber.begin(), '1');
    return strBarcode.substr(0, nDigits) + strNumber;
}

} // namespace

// Works in four steps: settle the columns, turn the file into UTF-8 lines, check the lines while
// building the output in strData, then write data and header. A refusal in the first three steps
// leaves by exception with nothing yet on disk, so new checks belong before the writing.
void CLiveBorrowerSource::PrepareFile()
{
    // Cleared first, so that a failed run does not show the header of an earlier one. The count
    // grows while lines are checked and means something only together with a header.
    m_strHeaderFile = CText();
    m_nPrepared = 0;
    const std::string strPath = CPath::MapPath(m_strFileName);
    const std::string strName = std::filesystem::path(strPath).filename().string();
    auto refuse = [&](long nLine, const std::string& strWhy) {
        std::string strMessage = strName;
        if (nLine > 0)
            strMessage += ", line " + std::to_string(nLine);
        LiveBorrowerSourceFail(strMessage + ": " + strWhy);
    };

    // The columns, as borrower table fields ("" for a column ignored).
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    std::vector<std::string> aColumns;
    if (m_bUserDefined)
    {
        const std::string strOrder = m_strFieldOrder.str();
        size_t nStart = 0;
        while (nStart < strOrder.size())
        {
            size_t nEnd = strOrder.find(';', nStart);
            if (nEnd == std::string::npos)
                nEnd = strOrder.size();
            const std::string strCode = Trim(strOrder.substr(nStart, nEnd - nStart));
            nStart = nEnd + 1;
            // An empty code ends the order, so "BARCODE;SURNAME;" gives two columns. A column to
            // be skipped is written as BLANK, which keeps its place in the count.
            if (strCode.empty())
                break;
            if (strCode == "BLANK")
                aColumns.emplace_back();
            else if (borrowers.GetFieldType(strCode.c_str()) == '\0')
                LiveBorrowerSourceFail("The field order names " + strCode + ", which is not a borrower field");
            else
                aColumns.push_back(strCode);
        }
        if (aColumns.empty())
            LiveBorrowerSourceFail("The field order must be defined for user defined formats");
    }
    else
        aColumns = FixedColumns();
    // Checked before the file is read: without a barcode column every borrower would need a new
    // number, and no starting point for one was given.
    if (std::find(aColumns.begin(), aColumns.end(), "BARCODE") == aColumns.end() && m_strBarcode.IsEmpty())
        LiveBorrowerSourceFail("The file gives no barcodes and no next barcode was given");

    // The whole file, as text.
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        LiveBorrowerSourceFail("The borrower file " + std::string(m_strFileName) + " cannot be read");
    const std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::vector<std::string> aLines;
    if (m_nLocale == -1)
    {
        // A leading FF FE is the byte-order mark and not text. The rest must come in pairs: 12
        // bytes with a mark leave 10, which are 5 units, while 13 bytes are refused.
        const size_t nFrom = strBytes.size() >= 2 && strBytes[0] == '\xFF' && strBytes[1] == '\xFE' ? 2 : 0;
        if ((strBytes.size() - nFrom) % 2 != 0)
            refuse(0, "the file is not UTF-16 text");
        std::u16string strWide((strBytes.size() - nFrom) / 2, u'\0');
        std::memcpy(strWide.data(), strBytes.data() + nFrom, strWide.size() * 2);
        aLines = CLoadFileApply::SplitLines(CCodePage::Utf16ToUtf8(strWide.data(), strWide.size()));
        for (size_t n = 0; n < aLines.size(); ++n)
            if (aLines[n].find('\0') != std::string::npos)
                refuse(static_cast<long>(n + 1), "the line is not UTF-16 text");
    }
    else
    {
        const unsigned nCodePage = CCodePage::GetLocaleAnsiCodePage(static_cast<std::uint32_t>(m_nLocale));
        if (nCodePage == 0)
            refuse(0, "its locale " + std::to_string(m_nLocale) + " is not known here");
        // A UTF-8 file may open with the byte-order mark, which is no text.
        const bool bMark = nCodePage == CCodePage::CP_UTF8 && strBytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        long nLine = 0;
        // The raw bytes are cut into lines before the conversion, so that a failure can name its
        // line. A zero character counts as a failure as well.
        for (const std::string& strRaw : CLoadFileApply::SplitLines(bMark ? strBytes.substr(3) : strBytes))
        {
            ++nLine;
            std::string strLine;
            if (!CCodePage::ToUtf8(nCodePage, strRaw, strLine) || strLine.find('\0') != std::string::npos)
                refuse(nLine, "the line is not text in code page " + std::to_string(nCodePage));
            aLines.push_back(std::move(strLine));
        }
    }

    // Every line checked before anything is written.
    if (m_pProgress)
        m_pProgress->SetRange(static_cast<long>(aLines.size()), 0);
    std::vector<char> aTypes;
    for (const std::string& strColumn : aColumns)
        aTypes.push_back(strColumn.empty() ? '\0' : borrowers.GetFieldType(strColumn.c_str()));
    // ".NEXT." is a request and not a barcode. It leaves strNext empty, and the first borrower
    // without a barcode then starts the search in the table; a file in which all have one does
    // without the search.
    std::string strNext = m_strBarcode == ".NEXT." ? std::string() : m_strBarcode.str();
    bool bNextKnown = !strNext.empty();
    std::string strData;
    long nLine = 0;
    for (const std::string& strLine : aLines)
    {
        ++nLine;
        if (nLine % kProgressLines == 0)
        {
            if (m_pProgress)
                m_pProgress->Step(kProgressLines, 0);
            // The abort flag is looked at once every kProgressLines lines, and once more after the
            // loop for the lines since then.
            if (IsAborting())
                LiveBorrowerSourceFail("The borrower load was cancelled; nothing was loaded");
        }
        // Blank lines, also those made of tabs alone, are passed over but counted, so the line
        // numbers in messages match the file.
        if (Trim(strLine).empty())
            continue;
        const std::vector<std::string> aValues = SplitTabs(strLine);
        if (aValues.size() != aColumns.size())
            refuse(nLine, "the line has " + std::to_string(aValues.size()) + " fields where " +
                              std::to_string(aColumns.size()) + " are expected");
        std::string strBarcode;
        std::string strRecord;
        for (size_t i = 0; i < aColumns.size(); ++i)
        {
            const std::string& strValue = aValues[i];
            // An ignored column is not checked at all, and an empty value is neither checked nor
            // written, so the load file does not mention that field.
            if (aColumns[i].empty() || strValue.empty())
                continue;
            if (aTypes[i] == 'D')
            {
                CDate date;
                // Eight digits are required before the import is tried, so "2024-01-31" is refused
                // for its length and its dashes while "20240131" goes on to Import.
                if (strValue.size() != 8 || !CText(strValue).IsDigit() || !date.Import(strValue.c_str(), -1) ||
                    !date.IsValid())
                    refuse(nLine, aColumns[i] + " \"" + strValue + "\" is not a date");
            }
            else if (aTypes[i] == 'N' && !IsNumber(strValue))
                refuse(nLine, aColumns[i] + " \"" + strValue + "\" is not a number");
            // The output has one "FIELD=value" on a line. A line end inside a value would turn its
            // remainder into a line of its own in the load file.
            if (strValue.find('\n') != std::string::npos || strValue.find('\r') != std::string::npos)
                refuse(nLine, "the line holds a line end");
            // The barcode is held apart because it is written first in the record, wherever its
            // column stands.
            if (aColumns[i] == "BARCODE")
                strBarcode = CQorControl::m_sParams.Rearrange(strValue.c_str()).str();
            else
                strRecord += aColumns[i] + "=" + strValue + "\n";
        }
        if (strBarcode.empty())
        {
            // A new borrower: the next barcode.
            if (!bNextKnown)
            {
                // After the highest barcode of the prefix on file.
                const std::string strPrefix = m_strPrefix.str();
                // The floor for an empty range: with prefix "B" and nothing on file the search
                // ends at "B000000" and the first new barcode is "B000001". It also sets the least
                // width, so a number on file with fewer than six digits is passed over.
                std::string strHighest = strPrefix + "000000";
                for (bool bOn = borrowers.SeekSoft(strPrefix.c_str()) != 0; bOn && !borrowers.IsEof();
                     bOn = borrowers.Skip(1) != 0)
                {
                    const std::string strOnFile = borrowers.GetString("BARCODE").AllTrim().str();
                    // The walk starts at the prefix and ends at the first barcode without it,
                    // which relies on the view being in barcode order.
                    if (strOnFile.compare(0, strPrefix.size(), strPrefix) != 0)
                        break;
                    const std::string strDigits = strOnFile.substr(strPrefix.size());
                    // A longer number is higher, and numbers of equal length compare as text:
                    // after "B000999", "B001000" wins by its digits and "B1000000" by its length.
                    // Barcodes with anything but digits after the prefix do not count.
                    if (!strDigits.empty() && CText(strDigits).IsDigit() &&
                        (strDigits.size() > strHighest.size() - strPrefix.size() ||
                         (strDigits.size() == strHighest.size() - strPrefix.size() &&
                          strDigits > strHighest.substr(strPrefix.size()))))
                        strHighest = strOnFile;
                }
                strNext = NextBarcode(strHighest);
                bNextKnown = true;
            }
            // The counter itself stays in its plain form and a rearranged copy goes into the
            // record, so the counting does not build on what Rearrange returned.
            strBarcode = CQorControl::m_sParams.Rearrange(strNext.c_str()).str();
            strNext = NextBarcode(strNext);
        }
        strData += "BARCODE=" + strBarcode + "\n" + strRecord + "\n";
        ++m_nPrepared;
    }
    // The lines since the last report: 1234 lines give two steps of 500 in the loop and 234 here,
    // which adds up to the range set above.
    if (m_pProgress)
        m_pProgress->Step(nLine % kProgressLines, 0);
    if (IsAborting())
        LiveBorrowerSourceFail("The borrower load was cancelled; nothing was loaded");

    // The data first, the header last: the host applies a load once its
    // header is there.
    CMarcLoadHeader header('B', false, 0);
    header.SetFileType('B');
    const CText strDataFile = header.CreateUniqueDataFile('B');
    if (strDataFile.IsEmpty())
        LiveBorrowerSourceFail("The borrower load file cannot be made in " +
                               CMarcLoadHeader::GetMarcLoadDirectory().str());
    const std::string strHeaderFile = header.GetHeaderFile('P').str();
    bool bWritten = false;
    {
        // The inner block closes the data file before the header is saved. The state is read after
        // the flush, so an error in writing out the buffer is noticed.
        std::ofstream out(strDataFile.str(), std::ios::binary | std::ios::trunc);
        out << strData;
        out.flush();
        bWritten = static_cast<bool>(out);
    }
    header.SetComponentID("389");
    header.SetFormat(kRecordsFormat);
    header.SetLoanCat(m_strLoanCat);
    header.SetBorrowerType(m_cBorrowerType);
    header.SetOption(1, m_bRefresh);
    // The data was converted to UTF-8 above, so the header names locale 0 and not the locale of
    // the file that was read.
    header.SetLocale(0);
    // If the data failed, the header is not even tried, since a header would make the host apply
    // the load.
    if (!bWritten || !header.Save(strHeaderFile.c_str()))
    {
        std::error_code error;
        // The overload with an error code does not throw, so a failed clean-up cannot take the
        // place of the message below. The header goes first, so that it does not stand there
        // without its data.
        std::filesystem::remove(strHeaderFile, error);
        std::filesystem::remove(strDataFile.str(), error);
        LiveBorrowerSourceFail("The borrower load file " + strDataFile.str() + " cannot be written");
    }
    m_strHeaderFile = strHeaderFile;
    m_bSucceeded = 1;
}
