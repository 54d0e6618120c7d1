// "Hear it" to the start of speech with the game's Qt speech backend (flite where installed):
// from the call that says a word to the engine's change to Speaking, as the player's press
// would. Cold: a new speech service each time, so the engine starts on its thread first (the
// first press of a run). Warm: later presses on a started engine. Each iteration waits until
// the engine is done speaking before the next one. Needs a sound device (or a sound server
// with a null sink); without one the engine reports an error and the program says so.
//
//   lettora_speech_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextToSpeech>
#include <iostream>

#include "game/speech.h"
#include "ui/app/qt_speech.h"

namespace lettora {
namespace {

constexpr qint64 kGiveUpMs = 10000;

// Spins the event loop until `done` or the give-up time; false when it gave up.
template <typename F>
bool spinUntil(F done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kGiveUpMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Says "cat" and times it to Speaking; then lets it finish. False when speech failed.
bool timeOnePress(Speech& speech, double& seconds) {
    QElapsedTimer clock;
    clock.start();
    speech.speakWord("cat");
    if (!spinUntil([&] { return speech.speaking() || !speech.available(); }) ||
        !speech.available()) {
        return false;
    }
    seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return spinUntil([&] { return !speech.speaking() || !speech.available(); });
}

void fail(benchmark::State& state) {
    state.SkipWithError(
        "the speech engine reported an error (no sound device or sound server?) or never "
        "started speaking");
}

void BM_HearItCold(benchmark::State& state) {
    for (auto _ : state) {
        Speech speech(ui::makeQtSpeechBackend());
        double seconds = 0;
        if (!speech.available() || !timeOnePress(speech, seconds)) {
            fail(state);
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_HearItCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HearItWarm(benchmark::State& state) {
    Speech speech(ui::makeQtSpeechBackend());
    double seconds = 0;
    if (!speech.available() || !timeOnePress(speech, seconds)) {
        fail(state);
        return;
    }
    for (auto _ : state) {
        if (!timeOnePress(speech, seconds)) {
            fail(state);
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_HearItWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace lettora

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::cout << "speech engines: "
              << QTextToSpeech::availableEngines().join(QStringLiteral(", ")).toStdString() << "\n";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
