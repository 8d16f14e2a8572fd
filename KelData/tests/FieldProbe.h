// Field probes: one line per field of an entity class, naming its getter
// and setter, a value to set and the value the field holds after default
// construction. The checks below run a whole class's table at once, so a
// field left out of a copy, given the wrong default or set through the
// wrong member shows up by name.
#pragma once

#include "QORDB32/Barcode.h"
#include "QORDB32/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Values as the tests compare them: a barcode by its text.
template <class T>
T Comparable(const T& value)
{
    return value;
}
inline CText Comparable(const CBarcode& barcode)
{
    return barcode.GetText();
}

template <class E>
struct SFieldProbe
{
    std::string strName;
    // Sets the probe's value; true when the setter gave back the default,
    // which is what the field held before.
    std::function<bool(E&)> fill;
    std::function<bool(const E&)> isDefault;
    std::function<bool(const E&)> isFilled;
};

template <class E, class G, class R, class A, class V, class D>
SFieldProbe<E> Field(const char* pszName, G (E::*get)() const, R (E::*set)(A), V value, D def)
{
    const G valueAsGot = G(value);
    const G defAsGot = G(def);
    return {pszName,
            [=](E& entity) { return Comparable(R((entity.*set)(value))) == Comparable(defAsGot); },
            [=](const E& entity) { return Comparable((entity.*get)()) == Comparable(defAsGot); },
            [=](const E& entity) { return Comparable((entity.*get)()) == Comparable(valueAsGot); }};
}

// Every field of a default-constructed entity holds its default.
template <class E>
void ExpectDefaults(const E& entity, const std::vector<SFieldProbe<E>>& probes)
{
    for (const auto& probe : probes)
        EXPECT_TRUE(probe.isDefault(entity)) << probe.strName;
}

// Fills every field of pEntity, checking that each setter gives back the
// default it replaces and that the value then reads back.
template <class E>
void FillAll(E& entity, const std::vector<SFieldProbe<E>>& probes)
{
    for (const auto& probe : probes)
    {
        EXPECT_TRUE(probe.fill(entity)) << probe.strName << ": the setter did not give back the previous value";
        EXPECT_TRUE(probe.isFilled(entity)) << probe.strName;
    }
}

// Every field of the copy holds the source's value.
template <class E>
void ExpectFilled(const E& entity, const std::vector<SFieldProbe<E>>& probes)
{
    for (const auto& probe : probes)
        EXPECT_TRUE(probe.isFilled(entity)) << probe.strName;
}
