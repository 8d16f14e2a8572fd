/*
 * Moves a barcode on in place, using CText's own increment.
 */
#include "QORDB32/Barcode.h"

CBarcode& CBarcode::Inc()
{
    m_strBarcode.Inc(m_strBarcode.GetLength(), 1);
    return *this;
}
