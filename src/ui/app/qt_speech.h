#pragma once

#include <memory>

#include "game/speech.h"

namespace lettora::ui {

// Speech through Qt TextToSpeech. The flite engine is taken when it is installed (offline, the
// same voice everywhere), otherwise Qt's default. Starting an engine loads its voices, which
// takes a noticeable moment, so the engine is made and lives on a thread of its own; its
// reports come back to the thread that started it. An engine that reports an error has failed
// for good.
std::unique_ptr<SpeechBackend> makeQtSpeechBackend();

}  // namespace lettora::ui
