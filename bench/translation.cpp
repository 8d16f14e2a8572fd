// The texts the program shows pass through the language layer: a text of
// a string table read with no translation held, and with the translations
// of a language of 3,000 texts held, beside the bare string-table read.
#include "QORDB32/Language.h"
#include "QORDB32/StringTable.h"
#include "QORDB32/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

constexpr int kTexts = 3000;

const CStringTable& Table()
{
    static const CStringTable table = [] {
        std::string strSource;
        for (int i = 0; i < kTexts; ++i)
            strSource += std::to_string(i + 1) + " Text number " + std::to_string(i) + " of the user interface\n";
        return CStringTable("bench_translation", strSource.c_str());
    }();
    return table;
}

void BM_StringTableFind(benchmark::State& state)
{
    const CStringTable& table = Table();
    unsigned nID = 0;
    size_t nBytes = 0;
    for (auto _ : state)
    {
        const char* psz = table.Find(nID % kTexts + 1);
        nBytes += std::string(psz).size();
        ++nID;
    }
    benchmark::DoNotOptimize(nBytes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringTableFind);

void BM_StringTextUntranslated(benchmark::State& state)
{
    const CStringTable& table = Table();
    CLanguage::Clear();
    unsigned nID = 0;
    size_t nBytes = 0;
    for (auto _ : state)
        nBytes += CText(nID++ % kTexts + 1, true, false, &table).str().size();
    benchmark::DoNotOptimize(nBytes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringTextUntranslated);

void BM_StringTextTranslated(benchmark::State& state)
{
    const CStringTable& table = Table();
    CLanguage::Clear();
    for (int i = 0; i < kTexts; ++i)
        CLanguage::Load(("Text number " + std::to_string(i) + " of the user interface").c_str(),
                        ("Texte numero " + std::to_string(i) + " de l'interface").c_str());
    unsigned nID = 0;
    size_t nTranslated = 0;
    for (auto _ : state)
        // "Texte numero ..." where the source reads "Text number ...".
        nTranslated += CText(nID++ % kTexts + 1, true, false, &table).GetAt(4) == 'e';
    // Every text came back translated.
    if (nTranslated != static_cast<size_t>(state.iterations()))
        state.SkipWithError("a text was not translated");
    state.SetItemsProcessed(state.iterations());
    CLanguage::Clear();
}
BENCHMARK(BM_StringTextTranslated);

} // namespace

BENCHMARK_MAIN();
