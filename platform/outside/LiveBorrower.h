// The live borrower load's outside parts, as the desk reaches them: the
// interfaces of a borrower load source (the component named by the library
// setting LiveBorrowerComponentID) and of the borrower saver "381", and the
// borrower record that the source puts into a CBuffer and the saver reads.
// The desk never looks into a record; only sources and savers do.
//
// Order of a live load (the desk's side is CLiveBorrowerLoad in the main
// library): the source is set up (component number, file, loan category,
// barcode, borrower type, load type 0, from desk) and run with Do(true); it
// turns the found file into a load file and reports its name (GetFileName).
// The desk puts the load file in place (CMarcLoadHeader names), hands both
// components one buffer, starts the saver with Invoke(event), and runs the
// source again with load type 1: it puts every record into the buffer and
// releases its writer; the saver saves them and releases its reader.
#pragma once

#include "KELCPNT/Buffer.h"
#include "QORDB32/Text.h"

#include <string>
#include <utility>
#include <vector>

// One borrower as a load file carries it: field names of the borrower table
// with their values, in file order.
class CBorrowerRecord
{
public:
    virtual ~CBorrowerRecord() = default;

    // The value of a field, empty when the record has none.
    CText Get(const char* pszField) const;
    // Sets a field, replacing an earlier value of the same name.
    void Set(const char* pszField, const char* pszValue);

    std::vector<std::pair<std::string, std::string>> m_aFields;
};

using CBorrowerBuffer = CBuffer<CBorrowerRecord>;

// Load types of SetLoadType.
constexpr int BORROWER_LOAD_PREPARE = 0; // turn the found file into a load file
constexpr int BORROWER_LOAD_RECORDS = 1; // put the load file's records into the buffer

// Slots in this order (the borrower file load counts them): a getter
// beside each setter. Text setters return the previous value.
class IBorrowerLoadSource
{
public:
    virtual CText GetComponentID() = 0;                          // 0
    virtual CText SetComponentID(const char* pszNumber) = 0;     // 1
    // After a prepare run from the desk: the file the source wrote.
    virtual CText GetFileName() = 0;                             // 2
    virtual CText SetFileName(const char* pszPath) = 0;          // 3
    virtual CText GetLoanCategory() = 0;                         // 4
    virtual CText SetLoanCategory(const char* pszLoanCat) = 0;   // 5
    virtual CText GetNextBarcode() = 0;                          // 6
    // The barcode to load or to give first (or ".NEXT.": barcodes built
    // with the prefix).
    virtual CText SetNextBarcode(const char* pszBarcode) = 0;    // 7
    virtual CText GetBarcodePrefix() = 0;                        // 8
    virtual CText SetBarcodePrefix(const char* pszPrefix) = 0;   // 9
    virtual char GetBorrowerType() = 0;                          // 10
    virtual char SetBorrowerType(char cType) = 0;                // 11
    virtual int SetLoadType(int nLoadType) = 0;                  // 12
    virtual int GetLoadType() = 0;                               // 13
    // Remove the borrowers the file does not hold.
    virtual bool SetRefresh(bool bRefresh) = 0;                  // 14
    virtual bool GetRefresh() = 0;                               // 15
    virtual bool SetFromDesk(bool bFromDesk) = 0;                // 16
    virtual bool GetFromDesk() = 0;                              // 17
    // The locale of the file's text; -1 for UTF-16.
    virtual long SetLocale(long nLocale) = 0;                    // 18
    virtual long GetLocale() = 0;                                // 19

protected:
    ~IBorrowerLoadSource() = default;
};

// A source of user-defined files: needs the field order line first.
class IBorrowerLoadSourceUserDefined
{
public:
    virtual CText SetFieldOrder(const char* pszFieldOrder) = 0;

protected:
    ~IBorrowerLoadSourceUserDefined() = default;
};

// A writer of borrower records: releases its writer place when done.
class IWriteBorrowerBuffer
{
public:
    virtual void SetWriteBuffer(CBorrowerBuffer* pBuffer) = 0;

protected:
    ~IWriteBorrowerBuffer() = default;
};

// The borrower saver's fields: codes (borrower table field names) and the
// names shown for them.
class IBorrowerSaver
{
public:
    // Every field the saver takes, in the form of line 1 of the field-order
    // file ("BARCODE;SURNAME;...;").
    virtual CText GetFieldOrder() = 0;                  // 0
    // The code of field n (0 first); empty past the last.
    virtual CText GetFieldCode(int n) = 0;              // 1
    // The display name of a code ("BLANK" included); the code itself for
    // a code the saver does not know.
    virtual CText GetFieldName(const char* pszCode) = 0; // 2

protected:
    ~IBorrowerSaver() = default;
};

// A reader of borrower records: reads to the end and releases its place.
class IReadBorrowerBuffer
{
public:
    virtual void SetReadBuffer(CBorrowerBuffer* pBuffer) = 0;

protected:
    ~IReadBorrowerBuffer() = default;
};
