// The two test modules: KelDataTestMaker makes entities as a load source
// does, KelDataTestDisposer deletes them as the component that holds them
// last does.
#pragma once

class CKelEntity;

// A new entity of the named class, with a few fields set; null for a class
// the maker does not know.
CKelEntity* KelDataTestMake(const char* pszClassName);
// Deletes the entity through its virtual destructor.
void KelDataTestDispose(CKelEntity* pEntity);
