#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/speech.h"

namespace lettora::test {

// What a fake speech engine was asked to do, kept by the test after the engine is handed over.
struct SpeechLog {
    // Whether the system "has" an engine; false plays a machine without any speech plugin.
    bool hasEngine = true;
    // Whether the engine comes up as soon as it is started; false leaves it starting until the
    // test calls ready() or fail().
    bool readyAtStart = true;
    int starts = 0;
    int stops = 0;
    // Everything said, in order, with the rate asked for.
    std::vector<std::string> said;
    std::vector<double> rates;
    SpeechEvents events;

    void ready() const { events.ready(); }
    void fail() const { events.failed(); }
};

class FakeSpeechBackend : public SpeechBackend {
public:
    explicit FakeSpeechBackend(std::shared_ptr<SpeechLog> log) : log_(std::move(log)) {}

    bool hasEngine() override { return log_->hasEngine; }
    void start(SpeechEvents events) override {
        ++log_->starts;
        log_->events = std::move(events);
        if (log_->readyAtStart) {
            log_->ready();
        }
    }
    void say(const std::string& text, double rate) override {
        log_->said.push_back(text);
        log_->rates.push_back(rate);
    }
    void stop() override { ++log_->stops; }

private:
    std::shared_ptr<SpeechLog> log_;
};

}  // namespace lettora::test
