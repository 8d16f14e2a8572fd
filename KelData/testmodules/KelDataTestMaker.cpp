#include "TestModules.h"

#include "KelBorrower500.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"
#include "KelTransaction500.h"

#include <cstring>

CKelEntity* KelDataTestMake(const char* pszClassName)
{
    if (std::strcmp(pszClassName, "CKelBorrower500") == 0)
    {
        auto* pBorrower = new CKelBorrower500;
        pBorrower->SetBarcode(CBarcode("B100"));
        pBorrower->SetSurname("Made elsewhere");
        pBorrower->SetUDField(19, "user field");
        return pBorrower;
    }
    if (std::strcmp(pszClassName, "CKelTransaction500") == 0)
    {
        auto* pTransaction = new CKelTransaction500;
        pTransaction->SetItemBarcode(CBarcode("I200"));
        pTransaction->SetComments("Made elsewhere");
        return pTransaction;
    }
    if (std::strcmp(pszClassName, "CKelPeriodical500") == 0)
    {
        auto* pPeriodical = new CKelPeriodical500;
        pPeriodical->SetTitle("Made elsewhere");
        pPeriodical->SetIssues(CText("1,2,3"));
        return pPeriodical;
    }
    if (std::strcmp(pszClassName, "CKelSupplier500") == 0)
    {
        auto* pSupplier = new CKelSupplier500;
        pSupplier->SetSupName("Made elsewhere");
        return pSupplier;
    }
    return nullptr;
}
