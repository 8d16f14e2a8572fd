// The stand-in borrower load source; file formats in LiveBorrowerSource.h.
#include "outside/LiveBorrowerSource.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "win/Path.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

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
    std::vector<std::string> parts;
    std::stringstream in(str);
    std::string strPart;
    while (std::getline(in, strPart, cSeparator))
        parts.push_back(Trim(strPart));
    if (!str.empty() && str.back() == cSeparator)
        parts.emplace_back();
    return parts;
}

// "FIELD=value": false for a line without '='.
bool ParseField(const std::string& strLine, std::string& strName, std::string& strValue)
{
    size_t n = strLine.find('=');
    if (n == std::string::npos)
        return false;
    strName = Trim(strLine.substr(0, n));
    strValue = Trim(strLine.substr(n + 1));
    return !strName.empty();
}

[[noreturn]] void Fail(const std::string& strWhat)
{
    throw CQorException(4, strWhat.c_str(), "Borrower Loader Error");
}

} // namespace

CLiveBorrowerSource::CLiveBorrowerSource(const char* pszNumber, bool bUserDefined)
    : CQorComponent(pszNumber, 1, false), m_bUserDefined(bUserDefined)
{
}

CLiveBorrowerSource::~CLiveBorrowerSource() = default;

void CLiveBorrowerSource::Register(const char* pszNumber, bool bUserDefined)
{
    std::string strNumber = pszNumber ? pszNumber : "";
    CMenuComponents::RegisterFactory(strNumber.c_str(), [strNumber, bUserDefined]() -> CQorComponent* {
        return new CLiveBorrowerSource(strNumber.c_str(), bUserDefined);
    });
}

void* CLiveBorrowerSource::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IBorrowerLoadSource") == 0)
        return static_cast<IBorrowerLoadSource*>(this);
    if (pszName && std::strcmp(pszName, "IWriteBorrowerBuffer") == 0)
        return static_cast<IWriteBorrowerBuffer*>(this);
    if (pszName && m_bUserDefined && std::strcmp(pszName, "IBorrowerLoadSourceUserDefined") == 0)
        return static_cast<IBorrowerLoadSourceUserDefined*>(this);
    return CQorComponent::ConvertTo(pszName);
}

namespace {
CText Swap(CText& strField, const char* pszValue)
{
    CText strOld = strField;
    strField = pszValue;
    return strOld;
}
} // namespace

CText CLiveBorrowerSource::SetComponentID(const char* psz) { return Swap(m_strComponentID, psz); }
CText CLiveBorrowerSource::SetFileName(const char* psz) { return Swap(m_strFileName, psz); }
CText CLiveBorrowerSource::GetFileName() { return m_strFileName; }
CText CLiveBorrowerSource::SetLoanCategory(const char* psz) { return Swap(m_strLoanCat, psz); }
CText CLiveBorrowerSource::SetNextBarcode(const char* psz) { return Swap(m_strBarcode, psz); }
CText CLiveBorrowerSource::SetFieldOrder(const char* psz) { return Swap(m_strFieldOrder, psz); }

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

void CLiveBorrowerSource::SetWriteBuffer(CBorrowerBuffer* pBuffer) { m_pBuffer = pBuffer; }

void CLiveBorrowerSource::Run()
{
    CQorComponent::Run();
    if (m_nLoadType == BORROWER_LOAD_RECORDS)
    {
        // The writer place is released whatever happens, so the saver ends.
        struct CRelease
        {
            CBorrowerBuffer* pBuffer;
            ~CRelease()
            {
                if (pBuffer)
                    pBuffer->ReleaseWriter();
            }
        } release{m_pBuffer};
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
            Prepare();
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
    const std::string strDropped = CPath::MapPath(m_strFileName);
    std::ifstream in(strDropped, std::ios::binary);
    if (!in)
        Fail("The borrower file " + std::string(m_strFileName) + " cannot be read");
    CBorrowerRecord record;
    std::string strWarning;
    std::string strLine;
    if (m_bUserDefined)
    {
        std::getline(in, strLine);
        std::vector<std::string> names = Split(Trim(m_strFieldOrder.str()), ',');
        std::vector<std::string> values = Split(Trim(strLine), ',');
        for (size_t i = 0; i < names.size() && i < values.size(); ++i)
            if (!names[i].empty())
                record.Set(names[i].c_str(), values[i].c_str());
    }
    else
    {
        std::string strName, strValue;
        while (std::getline(in, strLine))
        {
            if (!ParseField(strLine, strName, strValue))
                continue;
            if (CText(strName).CompareNoCase("WARNING") == 0)
                strWarning = strValue;
            else
                record.Set(strName.c_str(), strValue.c_str());
        }
    }
    in.close();
    if (record.Get("BARCODE").IsEmpty())
        record.Set("BARCODE", m_strBarcode);
    if (record.Get("BORRCAT").IsEmpty() && !m_strLoanCat.IsEmpty())
        record.Set("BORRCAT", m_strLoanCat);
    if (record.Get("INTEXT").IsEmpty() && m_cBorrowerType != ' ' && m_cBorrowerType != '\0')
        record.Set("INTEXT", CText(m_cBorrowerType));

    // The load file and its data, under a name of our own in the load
    // directory; the desk renames them into place.
    const std::string strStem = std::filesystem::path(strDropped).stem().string();
    const std::string strLoad = std::string(CMarcLoadHeader::GetMarcLoadDirectory()) + "/LIVE_" + strStem + ".LIV";
    const std::string strData = CMarcLoadHeader::GetDataFile('B', strLoad.c_str(), 'P').str();
    {
        std::ofstream header(strLoad, std::ios::binary | std::ios::trunc);
        header << "TYPE=B\nCOMPONENT=" << m_strComponentID.str() << "\n";
        std::ofstream data(strData, std::ios::binary | std::ios::trunc);
        for (const auto& field : record.m_aFields)
            data << field.first << "=" << field.second << "\n";
        if (!header || !data)
            Fail("The load file " + strLoad + " cannot be written");
    }
    (void)CQorFile::Delete(strDropped.c_str());
    m_strFileName = strLoad;
    m_strWarning = strWarning;
    m_bSucceeded = 1;
}

void CLiveBorrowerSource::LoadRecords()
{
    if (!m_pBuffer)
        Fail("No buffer was given to the borrower load source");
    std::filesystem::path header(CPath::MapPath(m_strFileName));
    std::filesystem::path data = header;
    data.replace_extension(".DAT");
    std::ifstream in(data, std::ios::binary);
    if (!in)
        Fail("The load file " + data.string() + " cannot be read");
    auto* pRecord = new CBorrowerRecord;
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
    flush();
    delete pRecord;
    // A warning of the file is the result of the whole load.
    m_bSucceeded = m_strWarning.IsEmpty() ? 1 : 2;
    if (!m_strWarning.IsEmpty())
        SetReason(m_strWarning);
}
