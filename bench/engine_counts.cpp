// Instruction counts of the engine's hot calls, for callgrind (bench/callgrind_counts.sh runs it):
// parsing the word list, and generate over a fixed range of seeds in every band at steps 0, 50
// and 99. Each case is one callgrind dump named after it, so the counts leave out the program's
// own reading and setup. Outside valgrind it only prints how many seeds gave a puzzle.
//
//   lettora_engine_counts [--words FILE] [--seeds N]
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/generator.h"
#include "read_file.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

int main(int argc, char** argv) {
    std::string path = LETTORA_ASSET_DIR "/dict/words.txt";
    int seeds = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--words") == 0) {
            path = argv[i + 1];
        } else if (std::strcmp(argv[i], "--seeds") == 0) {
            seeds = std::atoi(argv[i + 1]);
        }
    }
    const std::string text = lettora::bench::readFile(path);
    if (text.empty() || seeds < 1) {
        std::cerr << "usage: lettora_engine_counts [--words FILE] [--seeds N]\n";
        return 2;
    }
    using namespace lettora;

    CALLGRIND_ZERO_STATS;
    auto dict = std::make_shared<const Dictionary>(Dictionary::parse(text));
    CALLGRIND_DUMP_STATS_AT("parse 1");
    std::cout << "parse: " << dict->size() << " words\n";

    const PuzzleGenerator generator(dict, PuzzleValidator(dict));
    for (int band = 0; band < kBandCount; ++band) {
        for (int step : {0, 50, 99}) {
            const DifficultyProfile profile = DifficultyProfile::of(static_cast<Band>(band), step);
            // The length lists are cached after the first call of a run; fill them outside the
            // count, as a running game has long done.
            (void)dict->requiredOfLength(profile.wheelSize, profile.maxTier);
            int made = 0;
            CALLGRIND_ZERO_STATS;
            for (int seed = 0; seed < seeds; ++seed) {
                made += generator.generate(seed, profile).puzzle ? 1 : 0;
            }
            const std::string name = "generate " + std::string(bandName(static_cast<Band>(band))) +
                                     " " + std::to_string(step) + " " + std::to_string(seeds);
            CALLGRIND_DUMP_STATS_AT(name.c_str());
            std::cout << name << ": " << made << " made\n";
        }
    }
    return 0;
}
