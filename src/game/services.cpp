/*
 * Builds the app-wide Services record at start-up and hands it out to the rest of the game.
 * loadServices starts a LoadRun from the event loop, and the run takes its steps one after
 * another: support folder, word list, level files, a SQLite check, the save database and the
 * save's contents, each starting the next from its completion callback or worker result. The first
 * failure writes the steps taken to the diagnostics and ends the run with one sentence for the
 * player. A ServicesScope places the finished record in a process-wide slot that servicesProvider
 * reads, playerProvider builds one PlayerNotifier from it on first use, and ending the scope
 * clears both.
 */
#include "game/services.h"

#include <fmt/format.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/user_folder.h"
#include "data/sqlite.h"
#include "data/sqlite_repository.h"
#include "engine/campaign.h"
#include "engine/validator.h"
#include "game/player.h"

namespace lettora {

LocalClock deviceClock() {
    // Reads the device's local date and time afresh on each call.
    return [] { return QDateTime::currentDateTime(); };
}

// generator is built from the member dictionary, not the parameter, so that member must be
// declared, and thus initialised, before generator.
Services::Services(DictionaryPtr dictionary_, std::shared_ptr<const LevelStore> levelStore_,
                   std::optional<std::string> damagedPath_,
                   std::shared_ptr<GameRepository> repository_, SaveSnapshot snapshot_,
                   std::shared_ptr<AudioSound> sound_, LocalClock clock_,
                   std::shared_ptr<DefinitionLibrary> definitions_)
    : dictionary(std::move(dictionary_)),
      levelStore(std::move(levelStore_)),
      repository(std::move(repository_)),
      sound(std::move(sound_)),
      snapshot(std::move(snapshot_)),
      clock(std::move(clock_)),
      generator(std::make_shared<const PuzzleGenerator>(dictionary, PuzzleValidator(dictionary))),
      damagedPath(std::move(damagedPath_)),
      definitions(std::move(definitions_)) {}

// The per-user data folder named after the application; findSupportDirectory treats an empty
// result as a failure.
QString defaultSupportDirectory() {
    return QFile::decodeName(
        userDataFolder(QCoreApplication::applicationName().toStdString()).c_str());
}

// ---- app-wide lookups ----

namespace {

std::shared_ptr<const Services>& suppliedServices() {
    // Empty until a ServicesScope fills it, and emptied again when that scope ends.
    static std::shared_ptr<const Services> services;
    return services;
}

std::unique_ptr<PlayerNotifier>& theNotifier() {
    static std::unique_ptr<PlayerNotifier> notifier;
    return notifier;
}

}  // namespace

// Throws rather than returning null when no ServicesScope has supplied a record.
std::shared_ptr<const Services> servicesProvider() {
    const auto& services = suppliedServices();
    if (!services) {
        throw std::logic_error("servicesProvider must be overridden");
    }
    return services;
}

// Builds the notifier on first use from the current record, so this throws if no scope is active;
// later calls return the same notifier until the scope ends.
PlayerNotifier& playerProvider() {
    auto& notifier = theNotifier();
    if (!notifier) {
        notifier = std::make_unique<PlayerNotifier>(servicesProvider());
    }
    return *notifier;
}

// Only one scope may fill the slot at a time: a null record or a second scope throws and leaves
// the slot as it was.
ServicesScope::ServicesScope(std::shared_ptr<const Services> services) {
    if (!services) {
        throw std::logic_error("ServicesScope needs a services record");
    }
    if (suppliedServices()) {
        throw std::logic_error("The services record is already supplied");
    }
    suppliedServices() = std::move(services);
}

ServicesScope::~ServicesScope() {
    // The notifier is dropped first, since it was built from the record; the first playerProvider
    // call under a new scope builds a fresh one.
    theNotifier().reset();
    suppliedServices().reset();
}

// ---- the load sequence ----

namespace {

// Why start-up stopped, for the console and for the player.
struct Failure {
    std::string error;   // technical, for the diagnostics
    std::string player;  // one sentence for the splash
    // Carried into the failure outcome handed to done; 0 when there is none.
    int code = 0;
};

Failure generic(std::string error, int code = 0) {
    // kStartFailedText is the player's sentence when no more particular cause is known.
    return {std::move(error), kStartFailedText, code};
}

Failure gameFilesProblem(std::string error, const std::string& file) {
    std::string player = fmt::format(
        "Lettora could not start: a file it comes with is missing or damaged ({}). "
        "Reinstalling Lettora repairs it.",
        file);
    return {std::move(error), std::move(player)};
}

Failure folderProblem(std::string error, const QString& folder) {
    std::string player = fmt::format(
        "Lettora could not start: it cannot write in its folder {}. Check that the folder "
        "exists and that you may change it, then try again.",
        folder.toStdString());
    return {std::move(error), std::move(player)};
}

// What keeps the save from opening, in the player's words.
Failure saveProblem(std::string error, int code, const QString& path) {
    // The causes are tried in order: another copy holding the save, a folder at the save's path, a
    // busy database, then a folder that cannot be written; anything else is reported generically.
    const QFileInfo file(path);
    if (code == kSaveHeldByAnotherCopy) {
        return {std::move(error), "Lettora is already open.", code};
    }
    if (file.isDir()) {
        std::string player = fmt::format(
            "Lettora could not start: its save {} is a folder, not a file. Move the folder "
            "away, then try again.",
            path.toStdString());
        return {std::move(error), std::move(player), code};
    }
    if (sqlite::busyCode(code)) {
        std::string player = fmt::format(
            "Lettora could not start: its save {} is in use by another program. Close that "
            "program, then try again.",
            path.toStdString());
        return {std::move(error), std::move(player), code};
    }
    // Only the low byte, the primary SQLite result code, is compared; a full disk is left to the
    // generic message even when the folder check would also fail.
    if ((code & 0xFF) != sqlite::fullDiskCode() && !QFileInfo(file.absolutePath()).isWritable()) {
        Failure failure = folderProblem(std::move(error), file.absolutePath());
        failure.code = code;
        return failure;
    }
    return generic(std::move(error), code);
}

std::string sha256Of(std::string_view bytes) {
    // Lower-case hex, compared as text with ShippedFile::sha256.
    return QCryptographicHash::hash(
               QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Empty when `bytes` are the shipped file as built; otherwise what differs.
std::string differenceFrom(const ShippedFile& shipped, std::string_view bytes) {
    // Size is checked before the hash, so a shortened or grown file is named by its byte counts
    // and only a file of the right size is hashed: 900 bytes against 1000 shipped reads "cut
    // short: 900 of 1000 bytes".
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (size < shipped.size) {
        return fmt::format("cut short: {} of {} bytes", size, shipped.size);
    }
    if (size != shipped.size) {
        return fmt::format("{} bytes where {} were shipped", size, shipped.size);
    }
    if (sha256Of(bytes) != shipped.sha256) {
        return "its contents differ from the shipped file";
    }
    return {};
}

// What checkLevels found: a store with any damaged files, or an error when no store could be
// built.
struct CheckedLevels {
    std::shared_ptr<const LevelStore> store;
    std::vector<std::string> damaged;  // asset paths
    std::string details;               // what was wrong, for the console
    std::string error;                 // the store could not be built at all
};

// The level files split into the store, and held to their shipped form. A file that differs
// (or is not listed) is checked line by line: every line decodes, and a listed campaign file
// has a line for every level of the campaign. Runs on a worker: decoding every line of both
// files takes a few tens of milliseconds.
CheckedLevels checkLevels(const std::string& campaignText, const std::string& fallbackText,
                          const std::map<std::string, ShippedFile>& shipped) {
    CheckedLevels checked;
    try {
        // A store that cannot be built ends the check at once; the caller turns the error into a
        // start-up failure.
        checked.store = std::make_shared<const LevelStore>(campaignText, fallbackText);
    } catch (const std::exception& e) {
        checked.error = e.what();
        return checked;
    }
    const auto inspect = [&](const std::string& path, const std::string& text,
                             const std::vector<std::string>& lines, std::int64_t wantLines) {
        const auto listed = shipped.find(path);
        // A listed file that matches its shipped size and hash is accepted without decoding a
        // single line.
        if (listed != shipped.end() && differenceFrom(listed->second, text).empty()) {
            return;
        }
        std::vector<std::string> problems;
        if (listed != shipped.end()) {
            problems.push_back(differenceFrom(listed->second, text));
        }
        // wantLines 0 means no count is required; the campaign asks for kCampaignLevels only when
        // it is listed.
        if (wantLines > 0 && static_cast<std::int64_t>(lines.size()) != wantLines) {
            problems.push_back(
                fmt::format("{} lines where {} were expected", lines.size(), wantLines));
        }
        if (lines.empty()) {
            problems.emplace_back("no puzzles");
        }
        std::size_t bad = 0;
        std::size_t firstBad = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            try {
                (void)Puzzle::decode(lines[i]);
            } catch (const std::exception&) {
                if (bad++ == 0) {
                    firstBad = i + 1;
                }
            }
        }
        if (bad > 0) {
            problems.push_back(
                fmt::format("{} lines do not decode (the first is line {})", bad, firstBad));
        }
        // A listed file whose every line decodes and counts right differs only where the
        // game cannot tell (an edited puzzle, say): still not the shipped file.
        if (!problems.empty()) {
            checked.damaged.push_back(path);
            // Each damaged file adds one line to details, its problems joined by "; ".
            checked.details += path + ": ";
            for (std::size_t i = 0; i < problems.size(); ++i) {
                checked.details += (i == 0 ? "" : "; ") + problems[i];
            }
            checked.details += "\n";
        }
    };
    const bool campaignListed = shipped.count("levels/campaign.txt") > 0;
    inspect("levels/campaign.txt", campaignText, checked.store->campaignLines(),
            campaignListed ? kCampaignLevels : 0);
    inspect("levels/fallback.txt", fallbackText, checked.store->fallbackLines(), 0);
    return checked;
}

// One attempt at loading. Each step starts the next from its completion; the first failure
// ends the attempt.
class LoadRun : public std::enable_shared_from_this<LoadRun> {
public:
    // Holds the environment and the done callback; nothing runs until begin.
    LoadRun(LoadEnvironment env, Callback<std::shared_ptr<const Services>> done)
        : env_(std::move(env)), done_(std::move(done)) {}

    // The run keeps itself alive until it has ended. Callbacks handed to other threads' work
    // hold it only weakly: whatever thread drops them, the run and the repository it holds are
    // released here, on the thread that loads.
    void begin(std::shared_ptr<LoadRun> self) {
        self_ = std::move(self);
        // The first step runs inside guarded, so a throw there still ends in a failure outcome.
        guarded([&] { findSupportDirectory(); });
    }

private:
    // Runs one step and turns any exception into a failure, so done is still called exactly once
    // through fail.
    template <typename F>
    void guarded(F&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            fail(generic(e.what()));
        } catch (...) {
            fail(generic("unknown error"));
        }
    }

    // Built in place: GCC 12 warns falsely (-Warray-bounds) at -O3 about a temporary string
    // made from a long literal and moved in.
    void enter(std::string_view step) { steps_.emplace_back(step); }

    // The asset reader's full path for a file, named in the player's message when that file fails.
    std::string assetPath(const std::string& path) const { return env_.assets->fullPath(path); }

    void findSupportDirectory() {
        enter("find the application-support directory");
        QString dir = env_.supportDirectory;
        // An empty configured directory means the platform default is used.
        if (dir.isEmpty()) {
            dir = defaultSupportDirectory();
        }
        if (dir.isEmpty()) {
            return fail(generic("The application-support directory is not available"));
        }
        if (!QDir().mkpath(dir)) {
            return fail(folderProblem("Cannot create " + dir.toStdString(), dir));
        }
        supportDir_ = dir;
        // The folder is appended to this step's entry for the diagnostics.
        steps_.back() += " (" + dir.toStdString() + ")";
        readWordList();
    }

    void readWordList() {
        enter("read the word list dict/words.txt");
        if (!env_.assets) {
            return fail(generic("No asset reader"));
        }
        // If the run has already ended when the text arrives, the callback does nothing.
        env_.assets->readText("dict/words.txt", [weak = weak()](Outcome<std::string> r) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!r.ok()) {
                return self->fail(gameFilesProblem(r.error(), self->assetPath("dict/words.txt")));
            }
            self->guarded([&] { self->parseWordList(std::move(r).value()); });
        });
    }

    struct Parsed {
        DictionaryPtr dictionary;
        std::string error;
    };

    void parseWordList(std::string text) {
        enter("parse the word list");
        // The watcher is read once and then deleted with deleteLater from its own finished
        // handler.
        auto* watcher = new QFutureWatcher<Parsed>();
        QObject::connect(watcher, &QFutureWatcher<Parsed>::finished, [weak = weak(), watcher] {
            Parsed parsed = watcher->result();
            watcher->deleteLater();
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!parsed.dictionary) {
                return self->fail(
                    gameFilesProblem(parsed.error, self->assetPath("dict/words.txt")));
            }
            self->dictionary_ = std::move(parsed.dictionary);
            self->guarded([&] { self->loadLevels(); });
        });
        // The shipped size and hash, when listed, are copied into the worker so it reads nothing
        // of the run.
        std::optional<ShippedFile> shipped;
        if (const auto it = env_.shippedFiles.find("dict/words.txt");
            it != env_.shippedFiles.end()) {
            shipped = it->second;
        }
        watcher->setFuture(QtConcurrent::run([text = std::move(text), shipped]() -> Parsed {
            // The parser skips lines it cannot read, so an empty, cut or garbled word list
            // would start a game that accepts no words: it must be the file that was built.
            if (shipped) {
                if (std::string difference = differenceFrom(*shipped, text); !difference.empty()) {
                    return {nullptr, "The word list is damaged: " + difference};
                }
            }
            try {
                return {std::make_shared<const Dictionary>(Dictionary::parse(text)), {}};
            } catch (const std::exception& e) {
                return {nullptr, e.what()};
            }
        }));
    }

    void loadLevels() {
        enter("read the level files");
        // The campaign text is read first and carried into the fallback read's callback, so both
        // texts reach checkLevelFiles together.
        env_.assets->readText("levels/campaign.txt", [weak = weak()](Outcome<std::string> c) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!c.ok()) {
                return self->fail(
                    gameFilesProblem(c.error(), self->assetPath("levels/campaign.txt")));
            }
            self->env_.assets->readText(
                "levels/fallback.txt",
                [weak = self->weak(), campaign = std::move(c).value()](Outcome<std::string> f) {
                    const auto run = weak.lock();
                    if (!run) {
                        return;
                    }
                    if (!f.ok()) {
                        return run->fail(
                            gameFilesProblem(f.error(), run->assetPath("levels/fallback.txt")));
                    }
                    run->guarded([&] { run->checkLevelFiles(campaign, std::move(f).value()); });
                });
        });
    }

    void checkLevelFiles(std::string campaign, std::string fallback) {
        enter("check the level files");
        auto* watcher = new QFutureWatcher<CheckedLevels>();
        QObject::connect(
            watcher, &QFutureWatcher<CheckedLevels>::finished, [weak = weak(), watcher] {
                CheckedLevels checked = watcher->result();
                watcher->deleteLater();
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                // Only a store that could not be built stops start-up; damaged files alone are
                // reported and loading goes on.
                if (!checked.store) {
                    return self->fail(
                        gameFilesProblem(checked.error, self->assetPath("levels/campaign.txt")));
                }
                self->levelStore_ = std::move(checked.store);
                self->damagedFiles_ = std::move(checked.damaged);
                if (!checked.details.empty()) {
                    // The game runs on (a level that cannot be read gets a stand-in); the player
                    // is told once on the home screen, the console gets the particulars.
                    self->report("Damaged game files:\n" + checked.details);
                }
                self->guarded([&] { self->prepareSqlite(); });
            });
        // The worker gets its own copies of both texts and of the shipped list.
        watcher->setFuture(QtConcurrent::run(
            [campaign = std::move(campaign), fallback = std::move(fallback),
             shipped = env_.shippedFiles] { return checkLevels(campaign, fallback, shipped); }));
    }

    // Loading the library up front turns a missing or broken SQLite into a start-up failure
    // of its own rather than a damaged-save recovery.
    void prepareSqlite() {
        enter("prepare the SQLite library");
        try {
            // An in-memory database loads the library without touching any file.
            sqlite::Database::open(":memory:");
        } catch (const sqlite::Error& e) {
            return fail(gameFilesProblem(e.what(), "the SQLite library"));
        }
        openDatabase();
    }

    void openDatabase() {
        // The save is lettora.db inside the folder found by the first step.
        const QString path = QDir(supportDir_).filePath("lettora.db");
        enter("open the save database " + path.toStdString());
        // The repository gets a clock reporting milliseconds since the epoch from the
        // environment's clock.
        SqliteGameRepository::open(
            path.toStdString(), [clock = env_.clock] { return clock().toMSecsSinceEpoch(); },
            [weak = weak(), path](Outcome<OpenedDatabase> r) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                if (!r.ok()) {
                    return self->fail(saveProblem(r.error(), r.code(), path));
                }
                // The damaged path and the not-writable note come with a successful open and are
                // passed on to Services.
                OpenedDatabase opened = std::move(r).value();
                self->repository_ = std::move(opened.repository);
                self->damagedPath_ = std::move(opened.damagedPath);
                self->notWritable_ = std::move(opened.notWritable);
                self->guarded([&] { self->readSave(path); });
            });
    }

    void readSave(const QString& path) {
        enter("read the save");
        repository_->readAll([weak = weak(), path](Outcome<SaveSnapshot> r) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!r.ok()) {
                // A read failure is described like an open failure, from its code and the save's
                // path.
                return self->fail(saveProblem(r.error(), r.code(), path));
            }
            self->guarded([&] { self->finish(std::move(r).value()); });
        });
    }

    void finish(SaveSnapshot snapshot) {
        enter("create the sound player");
        // With no audio backend factory the sound player is given null.
        auto sound =
            std::make_shared<AudioSound>(env_.audioBackend ? env_.audioBackend() : nullptr);
        enter("build the services");
        // Built from everything the earlier steps gathered; the snapshot is moved in whole.
        auto services = std::make_shared<Services>(
            dictionary_, levelStore_, damagedPath_, repository_, std::move(snapshot),
            std::move(sound), env_.clock, DefinitionLibrary::fromAssets(env_.assets));
        services->saveNotWritable = notWritable_;
        services->damagedFiles = damagedFiles_;
        services->speech =
            std::make_shared<Speech>(env_.speechBackend ? env_.speechBackend() : nullptr);
        // Set before done_, so if done_ throws, guarded's call to fail returns without a second
        // outcome.
        finished_ = true;
        done_(Outcome<std::shared_ptr<const Services>>::success(std::move(services)));
        end();
    }

    std::weak_ptr<LoadRun> weak() { return weak_from_this(); }
    // Callers hold their own reference, so the run outlives this call.
    void end() { self_.reset(); }

    // Goes to the environment's diagnostics sink when one is set, otherwise to standard error.
    void report(const std::string& text) {
        if (env_.diagnostics) {
            env_.diagnostics(text);
        } else {
            std::fputs(text.c_str(), stderr);
        }
    }

    void fail(const Failure& failure) {
        // Only the first ending counts: a failure after success, or a second failure, is dropped.
        if (finished_) {
            return;
        }
        finished_ = true;
        std::string text = "Start-up failed: " + failure.error + "\n";
        // Lists the steps newest first, the last as "in:" and the earlier ones as "after:": steps
        // A, B, C read in: C, after: B, after: A.
        for (std::size_t i = steps_.size(); i-- > 0;) {
            text += (i + 1 == steps_.size() ? "    in: " : "    after: ") + steps_[i] + "\n";
        }
        report(text);
        // A repository opened before the failure goes with the run, letting go of the save.
        done_(Outcome<std::shared_ptr<const Services>>::failure(failure.player, failure.code));
        end();
    }

    // The run's own reference, set in begin and cleared in end.
    std::shared_ptr<LoadRun> self_;
    LoadEnvironment env_;
    Callback<std::shared_ptr<const Services>> done_;
    std::vector<std::string> steps_;
    // True once done_ has been called, by finish or by fail.
    bool finished_ = false;
    QString supportDir_;
    DictionaryPtr dictionary_;
    std::shared_ptr<const LevelStore> levelStore_;
    std::vector<std::string> damagedFiles_;
    std::shared_ptr<GameRepository> repository_;
    std::optional<std::string> damagedPath_;
    std::optional<std::string> notWritable_;
};

}  // namespace

// The timer lambda's copy of run keeps it alive until begin takes its own reference.
void loadServices(LoadEnvironment environment, Callback<std::shared_ptr<const Services>> done) {
    auto run = std::make_shared<LoadRun>(std::move(environment), std::move(done));
    // Every outcome, even an immediate failure, reaches `done` from the event loop.
    QTimer::singleShot(0, [run] { run->begin(run); });
}

}  // namespace lettora
