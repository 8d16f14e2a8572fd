// Stand-in of an outside borrower load source, for the desk's live borrower
// load (and, later, the borrower file load). Registered by number with
// Register; the library setting LiveBorrowerComponentID names the number the
// desk asks for.
//
// The live borrower file (dropped into the live folder by the outside
// system) is text, one borrower:
//   standard format      lines "FIELD=value" (borrower table field names)
//   user-defined format  one line of values separated by ',', in the order
//                        of the field order line (SetFieldOrder)
// A line "WARNING=text" (standard format) makes the run end with success
// word 2 and the text as reason, as a source does when it loads with a
// warning.
//
// Prepare run (load type 0): reads the file named by SetFileName, adds the
// barcode, loan category (BORRCAT) and borrower type (INTEXT) where the file
// has none, writes a load file of its own making in the MARC load directory
// with its data beside it (CMarcLoadHeader::GetDataFile kind 'P'), reports
// the load file's name (GetFileName) and removes the dropped file, which it
// has consumed.
// Load run (load type 1): SetFileName names the header file in place; the
// data file is the header's name with the extension DAT. Each record (lines
// "FIELD=value", records separated by a blank line) goes into the buffer;
// the writer place is released on every path once the run has begun.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "outside/LiveBorrower.h"

class CLiveBorrowerSource : public CQorComponent,
                            public IBorrowerLoadSource,
                            public IBorrowerLoadSourceUserDefined,
                            public IWriteBorrowerBuffer
{
public:
    CLiveBorrowerSource(const char* pszNumber, bool bUserDefined);
    ~CLiveBorrowerSource() override;

    // Makes the number give a source of this kind from now on.
    static void Register(const char* pszNumber, bool bUserDefined);

    // "IBorrowerLoadSource", "IWriteBorrowerBuffer", and for a user-defined
    // source "IBorrowerLoadSourceUserDefined"; then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    CText SetComponentID(const char* pszNumber) override;
    CText SetFileName(const char* pszPath) override;
    CText GetFileName() override;
    CText SetLoanCategory(const char* pszLoanCat) override;
    CText SetNextBarcode(const char* pszBarcode) override;
    char SetBorrowerType(char cType) override;
    int SetLoadType(int nLoadType) override;
    bool SetFromDesk(bool bFromDesk) override;
    void SetWriteBuffer(CBorrowerBuffer* pBuffer) override;
    CText SetFieldOrder(const char* pszFieldOrder) override;

    CText GetFieldOrder() const { return m_strFieldOrder; }

private:
    void Prepare();
    void LoadRecords();

    bool m_bUserDefined;
    CText m_strComponentID;
    CText m_strFileName;
    CText m_strLoanCat;
    CText m_strBarcode;
    char m_cBorrowerType = ' ';
    int m_nLoadType = BORROWER_LOAD_PREPARE;
    bool m_bFromDesk = false;
    CText m_strFieldOrder;
    CText m_strWarning; // from the prepared file, reported by the load run
    CBorrowerBuffer* m_pBuffer = nullptr; // not owned
};
