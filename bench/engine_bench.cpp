// Engine benchmarks. The word list is LETTORA_BENCH_WORDS when set, else the shipped list,
// else the test fixture. Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only
// to get medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "engine/generator.h"
#include "engine/level_store.h"
#include "engine/unlimited.h"
#include "read_file.h"

namespace lettora {
namespace {

const std::string& wordText() {
    static const std::string text = [] {
        std::vector<std::string> paths;
        if (const char* env = std::getenv("LETTORA_BENCH_WORDS")) {
            paths.emplace_back(env);
        }
        paths.emplace_back(LETTORA_ASSET_DIR "/dict/words.txt");
        paths.emplace_back(LETTORA_TEST_DATA_DIR "/words.txt");
        for (const std::string& path : paths) {
            std::string t = bench::readFile(path);
            if (!t.empty()) {
                std::cerr << "word list: " << path << "\n";
                return t;
            }
        }
        std::cerr << "no word list found\n";
        std::exit(2);
    }();
    return text;
}

DictionaryPtr dictionary() {
    static const DictionaryPtr dict =
        std::make_shared<const Dictionary>(Dictionary::parse(wordText()));
    return dict;
}

const PuzzleGenerator& generator() {
    static const PuzzleGenerator g(dictionary(), PuzzleValidator(dictionary()));
    return g;
}

void BM_DictionaryParse(benchmark::State& state) {
    const std::string& text = wordText();
    for (auto _ : state) {
        Dictionary d = Dictionary::parse(text);
        benchmark::DoNotOptimize(d);
    }
    state.counters["words"] = static_cast<double>(dictionary()->size());
}
BENCHMARK(BM_DictionaryParse)->Unit(benchmark::kMillisecond);

void BM_Subwords(benchmark::State& state) {
    const auto& wheels = dictionary()->requiredOfLength(static_cast<int>(state.range(0)), 3);
    std::size_t i = 0;
    for (auto _ : state) {
        auto words = dictionary()->subwords(wheels[i++ % wheels.size()]);
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_Subwords)->Arg(5)->Arg(8)->Unit(benchmark::kMicrosecond);

// One generation per iteration, a new seed each time; `made` is the share that gave a puzzle.
void BM_Generate(benchmark::State& state) {
    const auto band = static_cast<Band>(state.range(0));
    const DifficultyProfile profile = DifficultyProfile::of(band, state.range(1));
    std::int64_t seed = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        GenerationResult r = generator().generate(seed++, profile);
        made += r.puzzle ? 1 : 0;
        benchmark::DoNotOptimize(r);
    }
    state.counters["made"] = static_cast<double>(made) / static_cast<double>(seed);
}
BENCHMARK(BM_Generate)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 50, 99}})
    ->ArgNames({"band", "step"})
    ->Unit(benchmark::kMillisecond);

void BM_Validate(benchmark::State& state) {
    const auto band = static_cast<Band>(state.range(0));
    const DifficultyProfile profile = DifficultyProfile::of(band, 50);
    std::vector<PuzzlePtr> puzzles;
    for (std::int64_t seed = 0; puzzles.size() < 64 && seed < 2000; ++seed) {
        if (auto p = generator().generate(seed, profile).puzzle) {
            puzzles.push_back(p);
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto issues = generator().validator().validate(*puzzles[i++ % puzzles.size()]);
        benchmark::DoNotOptimize(issues);
    }
}
BENCHMARK(BM_Validate)->DenseRange(0, 4)->ArgName("band")->Unit(benchmark::kMicrosecond);

void BM_UnlimitedNext(benchmark::State& state) {
    const auto band = static_cast<Band>(state.range(0));
    std::string campaign;
    std::string fallback;
    for (std::int64_t seed = 0; seed < 50; ++seed) {
        if (auto p = generator().generate(seed + 900000, DifficultyProfile::of(band, 50)).puzzle) {
            fallback += p->encode() + "\n";
        }
    }
    const LevelStore store(campaign, fallback);
    std::int64_t counter = 0;
    const auto clock = [] { return std::int64_t{0}; };
    for (auto _ : state) {
        auto next = Unlimited::next(band, counter++, generator(), store, {}, 50, clock);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_UnlimitedNext)->DenseRange(0, 4)->ArgName("band")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lettora

BENCHMARK_MAIN();
