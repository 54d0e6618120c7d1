#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/assets.h"
#include "data/outcome.h"
#include "data/repository.h"
#include "data/save_snapshot.h"
#include "engine/dictionary.h"
#include "engine/generator.h"
#include "engine/level_store.h"
#include "game/definitions.h"
#include "game/sound.h"

namespace lettora {

class PlayerNotifier;

// The current local date and time of the device.
using LocalClock = std::function<QDateTime()>;
LocalClock deviceClock();

// Everything start-up builds, shared (never copied) by every reader until the program ends.
struct Services {
    Services(DictionaryPtr dictionary, std::shared_ptr<const LevelStore> levelStore,
             std::optional<std::string> damagedPath, std::shared_ptr<GameRepository> repository,
             SaveSnapshot snapshot, std::shared_ptr<AudioSound> sound,
             LocalClock clock = deviceClock(),
             std::shared_ptr<DefinitionLibrary> definitions = nullptr);

    DictionaryPtr dictionary;
    std::shared_ptr<const LevelStore> levelStore;
    std::shared_ptr<GameRepository> repository;
    std::shared_ptr<AudioSound> sound;
    SaveSnapshot snapshot;
    LocalClock clock;
    // Over the same dictionary, with a validator over it too.
    std::shared_ptr<const PuzzleGenerator> generator;
    // Where an unusable save was moved at start-up; none when it opened normally.
    std::optional<std::string> damagedPath;
    // Meanings of words, loaded when first asked for; none where the caller supplied none.
    std::shared_ptr<DefinitionLibrary> definitions;
};

// The app-wide lookup of the services record. Reading it before a ServicesScope supplied it
// is a programming error: std::logic_error "servicesProvider must be overridden".
std::shared_ptr<const Services> servicesProvider();

// The single player notifier, created from servicesProvider() on first use.
PlayerNotifier& playerProvider();

// Supplies the services record (and so the player notifier) while it lives. Start-up holds
// one for the rest of the run; tests hold one per case, so nothing leaks between them.
class ServicesScope {
public:
    explicit ServicesScope(std::shared_ptr<const Services> services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;
};

// What the load sequence needs from the platform. Everything but `assets` has a default.
struct LoadEnvironment {
    std::shared_ptr<AssetReader> assets;
    // Creates the audio backend for the sound player; none gives a silent player.
    std::function<std::unique_ptr<AudioBackend>()> audioBackend;
    // The per-user application-support directory; when empty, the platform's.
    QString supportDirectory;
    LocalClock clock = deviceClock();
    // Receives the diagnostic text of a failed start-up; standard error when empty.
    std::function<void(const std::string&)> diagnostics;
};

// Loads everything the game needs before its first screen: the word list (parsed on a
// worker), the level files, the save database at "{support dir}/lettora.db" and the whole
// save, and the sound player. A failure ends the sequence at its step, writes
// "Start-up failed: {error}" and the steps that led there to the diagnostics, and reaches
// `done` with the error. `done` is always called later, on the calling thread.
void loadServices(LoadEnvironment environment, Callback<std::shared_ptr<const Services>> done);

}  // namespace lettora
