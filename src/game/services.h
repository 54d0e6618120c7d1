#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/assets.h"
#include "data/outcome.h"
#include "data/repository.h"
#include "data/save_snapshot.h"
#include "engine/dictionary.h"
#include "engine/generator.h"
#include "engine/level_store.h"
#include "game/definitions.h"
#include "game/sound.h"
#include "game/speech.h"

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
    // Why the save took no test write at start-up (read-only, a full disk); none when it did.
    // The player notifier warns at once and keeps trying.
    std::optional<std::string> saveNotWritable;
    // Shipped files found damaged at start-up that the game can still run with (the level
    // files), as paths under the asset folder; the player is told once.
    std::vector<std::string> damagedFiles;
    // Words read aloud; none where the caller supplied none (then speech is never offered).
    std::shared_ptr<Speech> speech;
};

// The per-user application-support folder that holds the save, as the platform names it.
QString defaultSupportDirectory();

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

// A shipped file as the build made it: what its bytes must hash to, and their number.
struct ShippedFile {
    std::string sha256;  // lower-case hex
    std::int64_t size = 0;
};

// What the load sequence needs from the platform. Everything but `assets` has a default.
struct LoadEnvironment {
    std::shared_ptr<AssetReader> assets;
    // Creates the audio backend for the sound player; none gives a silent player.
    std::function<std::unique_ptr<AudioBackend>()> audioBackend;
    // Creates the text-to-speech backend (which starts no engine until a word is said); none
    // gives a speech that is never offered.
    std::function<std::unique_ptr<SpeechBackend>()> speechBackend;
    // The per-user application-support directory; when empty, the platform's.
    QString supportDirectory;
    LocalClock clock = deviceClock();
    // Receives the diagnostic text of a failed start-up; standard error when empty.
    std::function<void(const std::string&)> diagnostics;
    // The shipped files to hold to their build-time form, by asset path ("dict/words.txt",
    // "levels/campaign.txt", "levels/fallback.txt"). A word list that differs is a start-up
    // failure; level files that differ are checked line by line and, when damaged, reported
    // in Services::damagedFiles. Files not listed are taken as they are (the level files are
    // still checked line by line).
    std::map<std::string, ShippedFile> shippedFiles;
};

// What the player is told when the game cannot start: one sentence per cause, naming the
// folder or file where that helps. The generic text covers a full disk and whatever has no
// better explanation.
inline constexpr const char* kStartFailedText =
    "Lettora could not start. Check that your device has free storage, then try again.";

// Loads everything the game needs before its first screen: the word list (parsed on a
// worker), the level files (checked on a worker), the save database at
// "{support dir}/lettora.db" and the whole save, and the sound player. A failure ends the
// sequence at its step, writes "Start-up failed: {error}" and the steps that led there to the
// diagnostics, and reaches `done` with the sentence for the player (kStartFailedText or one
// naming the cause) and, when another copy of the game holds the save, the code
// kSaveHeldByAnotherCopy. `done` is always called later, on the calling thread.
void loadServices(LoadEnvironment environment, Callback<std::shared_ptr<const Services>> done);

}  // namespace lettora
