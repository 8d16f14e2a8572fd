/*
 * Runs the delete expression for entities that another module allocated.
 */
#include "TestModules.h"

#include "KelEntity.h"

void KelDataTestDispose(CKelEntity* pEntity)
{
    delete pEntity;
}
