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

class IBorrowerLoadSource
{
public:
    // Text setters return the previous value.
    virtual CText SetComponentID(const char* pszNumber) = 0;
    virtual CText SetFileName(const char* pszPath) = 0;
    // After a prepare run: the file the source wrote, to become the header.
    virtual CText GetFileName() = 0;
    virtual CText SetLoanCategory(const char* pszLoanCat) = 0;
    // The barcode to load (or ".NEXT." for the next automatic number).
    virtual CText SetNextBarcode(const char* pszBarcode) = 0;
    virtual char SetBorrowerType(char cType) = 0;
    virtual int SetLoadType(int nLoadType) = 0;
    virtual bool SetFromDesk(bool bFromDesk) = 0;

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

// A reader of borrower records: reads to the end and releases its place.
class IReadBorrowerBuffer
{
public:
    virtual void SetReadBuffer(CBorrowerBuffer* pBuffer) = 0;

protected:
    ~IReadBorrowerBuffer() = default;
};
