// The base of the catalogue report tests' fixtures: a library on 1 May 2024
// with the module's shipped layouts in its layout folder, the material
// "B" (Book) and the loan category "A" (Standard), and the scripted user
// the dialogs ask. The derived fixture adds its own headings, titles,
// copies and links.
#pragma once

#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

class CDBViewOuter;

class CCatalogueFixture : public ::testing::Test
{
protected:
    CCatalogueFixture(const std::string& strLayoutFolder, std::initializer_list<const char*> layouts);

    // A field of the records a view lets through, in order, joined by "|".
    static std::string Names(CDBViewOuter& view, const char* pszField);

    CTestLibrary m_library;
    CScriptedUser m_user;
};
