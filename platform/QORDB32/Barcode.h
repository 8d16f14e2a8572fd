// CBarcode: a copy's barcode as a value, for the runs that give several new
// copies consecutive barcodes (receiving issues, binding). The next barcode
// keeps the width of this one: the number formed by its trailing digits goes
// up by one, zero-filled ("AB09" to "AB10", "0099" to "0100"); a barcode
// without trailing digits gains one ("AB" to "AB1"), and one whose digits
// are all nines grows by a character ("99" to "100"). No I/O; any thread.
#pragma once

#include "QORDB32/Text.h"

class CBarcode
{
public:
    CBarcode() = default;
    explicit CBarcode(const char* pszBarcode) : m_strBarcode(pszBarcode ? pszBarcode : "") {}
    explicit CBarcode(const CText& strBarcode) : m_strBarcode(strBarcode) {}

    // Moves this barcode on to the next one; returns it.
    CBarcode& Inc();

    [[nodiscard]] const CText& GetText() const { return m_strBarcode; }
    [[nodiscard]] const char* c_str() const { return m_strBarcode.c_str(); }

private:
    CText m_strBarcode;
};
