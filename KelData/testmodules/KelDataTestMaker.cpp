/*
 * Builds a sample entity for a class name by testing it against a chain of literals; the matching
 * branch allocates the object, fills a few fields and returns it. The caller receives a raw
 * pointer and has to delete it.
 */
#include "TestModules.h"

#include "KelAreaResourceXRef500.h"
#include "KelArticle500.h"
#include "KelBibjnl500.h"
#include "KelBorrower500.h"
#include "KelGMDResourceLookup500.h"
#include "KelPartResourceXRef500.h"
#include "KelResource500.h"
#include "KelSubject500.h"
#include "KelSubjectResourceXRef500.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"
#include "KelTransaction500.h"

#include <cstring>

// The name goes straight to strcmp, so it must not be null, and it has to match in full and in
// case.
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
    if (std::strcmp(pszClassName, "CKelResource500") == 0)
    {
        auto* pResource = new CKelResource500;
        pResource->SetTitle("Made elsewhere");
        // A copy of this title lists three entities: this lookup, the area and the part. The
        // subject link below is the part's own.
        pResource->SetGMDResourceLookup(new CKelGMDResourceLookup500);
        pResource->GetAreaResourceXRef().push_back(new CKelAreaResourceXRef500);
        // The part gets a link of its own so that deleting the title has to reach two levels down.
        auto* pPart = new CKelPartResourceXRef500;
        pPart->GetSubjectResourceXRef().push_back(new CKelSubjectResourceXRef500);
        pResource->GetPartResourceXRef().push_back(pPart);
        return pResource;
    }
    if (std::strcmp(pszClassName, "CKelArticle500") == 0)
    {
        auto* pArticle = new CKelArticle500;
        pArticle->SetName("Made elsewhere");
        pArticle->SetBibjnl(new CKelBibjnl500);
        pArticle->GetSubject().push_back(new CKelSubject500);
        return pArticle;
    }
    return nullptr;
}
