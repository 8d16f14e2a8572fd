// Stand-in of an outside borrower load source. Registered by number with
// Register: the desk's live borrower load asks for the number the library
// setting LiveBorrowerComponentID names; the borrower file load (component
// 307) lists the sources registered with a caption under the alias
// "IBorrowerLoadSource": kFixedNumber (the fixed format) and
// kUserDefinedNumber (the user-defined format), registered at load.
//
// From the desk (SetFromDesk(true)) the file is one borrower dropped into
// the live folder by the outside system:
//   standard format      lines "FIELD=value" (borrower table field names)
//   user-defined format  one line of values separated by ',', in the order
//                        of the field order line (SetFieldOrder)
// A line "WARNING=text" (standard format) makes the run end with success
// word 2 and the text as reason, as a source does when it loads with a
// warning. The prepare run (load type 0) adds the barcode, loan category
// (BORRCAT) and borrower type (INTEXT) where the file has none, writes a
// load file of its own making in the MARC load directory with its data
// beside it (CMarcLoadHeader::GetDataFile kind 'P'), reports the load
// file's name (GetFileName) and removes the dropped file, which it has
// consumed. The load run (load type 1): SetFileName names the header file
// in place; the data file is the header's name with the extension DAT.
// Each record goes into the buffer; the writer place is released on every
// path once the run has begun.
//
// From the borrower file load (not from the desk) the file holds any number
// of borrowers, one a line, values separated by TAB, in the chosen locale
// (SetLocale; -1 UTF-16LE, 0 UTF-8):
//   fixed format         BARCODE, SEX, SURNAME, GIVENNAME, membership start,
//                        current membership, expiry (dates YYYYMMDD)
//   user-defined format  the columns of the field order line: borrower
//                        table field names, "BLANK" for a column ignored
// The prepare run reads and checks the whole file first: a line with
// another number of columns, a date or number that is not one, or text
// that is not valid in the locale refuses the load (success word 0, the
// reason naming the file and the line) and nothing is written. A line
// without a barcode is a new borrower: he gets the next barcode (the one
// given, then counting on in its trailing digits; with ".NEXT.", the prefix
// followed by the number after the highest barcode of that prefix on
// file). Then it writes a borrower load file in the records form (lines
// "FIELD=value", a blank line after each borrower, UTF-8) into the MARC
// load directory with a header naming "389", format kRecordsFormat, the
// loan category and borrower type of new borrowers, and the refresh switch
// as option 1: the borrowers are saved at the next shutdown. The lines read
// go to the progress object given (IProgressSupport); the abort flag
// (IAbortable) stops the run before anything is written.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "outside/LiveBorrower.h"

#include <string>
#include <vector>

class IProgress;

class CLiveBorrowerSource : public CQorComponent,
                            public IBorrowerLoadSource,
                            public IBorrowerLoadSourceUserDefined,
                            public IWriteBorrowerBuffer,
                            public IProgressSupport
{
public:
    // The two sources of the borrower file load.
    static constexpr const char* kFixedNumber = "3071";
    static constexpr const char* kUserDefinedNumber = "3072";
    // The format the header of a prepared load file names.
    static constexpr const char* kRecordsFormat = "RECORDS";
    // Fixed-format columns, in file order: the borrower table's fields.
    static const std::vector<std::string>& FixedColumns();

    // nCaptionID: the string of the caption under "IBorrowerLoadSource"
    // (0: not listed there).
    CLiveBorrowerSource(const char* pszNumber, bool bUserDefined, unsigned nCaptionID = 0);
    ~CLiveBorrowerSource() override;

    // Makes the number give a source of this kind from now on.
    static void Register(const char* pszNumber, bool bUserDefined, unsigned nCaptionID = 0);

    // "IBorrowerLoadSource", "IWriteBorrowerBuffer", "IProgressSupport",
    // and for a user-defined source "IBorrowerLoadSourceUserDefined"; then
    // the framework's names.
    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    void Run() override;

    CText GetComponentID() override { return m_strComponentID; }
    CText SetComponentID(const char* pszNumber) override;
    CText GetFileName() override { return m_strFileName; }
    CText SetFileName(const char* pszPath) override;
    CText GetLoanCategory() override { return m_strLoanCat; }
    CText SetLoanCategory(const char* pszLoanCat) override;
    CText GetNextBarcode() override { return m_strBarcode; }
    CText SetNextBarcode(const char* pszBarcode) override;
    CText GetBarcodePrefix() override { return m_strPrefix; }
    CText SetBarcodePrefix(const char* pszPrefix) override;
    char GetBorrowerType() override { return m_cBorrowerType; }
    char SetBorrowerType(char cType) override;
    int SetLoadType(int nLoadType) override;
    int GetLoadType() override { return m_nLoadType; }
    bool SetRefresh(bool bRefresh) override;
    bool GetRefresh() override { return m_bRefresh; }
    bool SetFromDesk(bool bFromDesk) override;
    bool GetFromDesk() override { return m_bFromDesk; }
    long SetLocale(long nLocale) override;
    long GetLocale() override { return m_nLocale; }
    void SetWriteBuffer(CBorrowerBuffer* pBuffer) override;
    CText SetFieldOrder(const char* pszFieldOrder) override;
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

    CText GetFieldOrder() const { return m_strFieldOrder; }
    // After a prepare run of the borrower file load: the header written,
    // and how many borrowers the load file holds.
    CText GetHeaderFile() const { return m_strHeaderFile; }
    long GetPreparedCount() const { return m_nPrepared; }

private:
    void Prepare();
    void PrepareFile();
    void LoadRecords();

    bool m_bUserDefined;
    unsigned m_nCaptionID;
    CText m_strComponentID;
    CText m_strFileName;
    CText m_strLoanCat;
    CText m_strBarcode;
    CText m_strPrefix;
    char m_cBorrowerType = ' ';
    int m_nLoadType = BORROWER_LOAD_PREPARE;
    bool m_bRefresh = false;
    bool m_bFromDesk = false;
    long m_nLocale = 0;
    IProgress* m_pProgress = nullptr; // not owned
    CText m_strHeaderFile;
    long m_nPrepared = 0;
    CText m_strFieldOrder;
    CText m_strWarning; // from the prepared file, reported by the load run
    CBorrowerBuffer* m_pBuffer = nullptr; // not owned
};
