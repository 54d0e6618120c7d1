#include "data/save_schema.h"

#include <fmt/format.h>

#include <filesystem>

namespace lettora::schema {

namespace fs = std::filesystem;

const Migrations& migrations() {
    static const Migrations table{
        {1,
         {
             "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
             "CREATE TABLE levels (level INTEGER PRIMARY KEY, completed_at INTEGER NOT NULL, "
             "time_ms INTEGER NOT NULL, hints INTEGER NOT NULL)",
             "CREATE TABLE daily (day INTEGER PRIMARY KEY, completed_at INTEGER NOT NULL, "
             "time_ms INTEGER NOT NULL)",
             "CREATE TABLE achievements (id TEXT PRIMARY KEY, unlocked_at INTEGER NOT NULL)",
             "CREATE TABLE rewards (id TEXT PRIMARY KEY, amount INTEGER NOT NULL, "
             "at INTEGER NOT NULL)",
             "CREATE TABLE unlimited (signature TEXT PRIMARY KEY, seed INTEGER NOT NULL, "
             "band INTEGER NOT NULL, step INTEGER NOT NULL, completed_at INTEGER NOT NULL)",
             "CREATE TABLE sessions (key TEXT PRIMARY KEY, json TEXT NOT NULL, "
             "updated_at INTEGER NOT NULL)",
         }},
    };
    return table;
}

void runMigrations(sqlite::Database& db, std::int64_t from, std::int64_t to,
                   const Migrations& table) {
    for (std::int64_t n = from + 1; n <= to; ++n) {
        const auto it = table.find(n);
        if (it == table.end() || it->second.empty()) {
            throw sqlite::Error(fmt::format("No migration to schema version {}", n));
        }
        for (const char* statement : it->second) {
            db.exec(statement);
        }
    }
}

sqlite::Database openSaveFile(const std::string& path) {
    sqlite::Database db = sqlite::Database::open(path);

    const std::int64_t stored = db.queryInteger("PRAGMA user_version").value_or(0);
    if (stored != kCurrentVersion) {
        sqlite::Transaction transaction(db, sqlite::Transaction::Kind::Exclusive);
        if (stored > kCurrentVersion) {
            throw sqlite::Error(
                fmt::format("Save is from a newer version ({} > {})", stored, kCurrentVersion));
        }
        runMigrations(db, stored, kCurrentVersion);
        db.exec("PRAGMA user_version = 1");
        transaction.commit();
    }

    // Runs on every open, a freshly created file included: a check that cannot fail on a new
    // file costs little, and one code path is easier to trust.
    sqlite::Statement check = db.prepare("PRAGMA quick_check");
    if (!check.step() || check.text(0) != std::optional<std::string>("ok")) {
        throw sqlite::Error("Save database failed its integrity check");
    }
    return db;
}

sqlite::Database openOrRecover(const std::string& path, const std::function<std::int64_t()>& clock,
                               std::optional<std::string>& damagedPath) {
    damagedPath.reset();
    try {
        return openSaveFile(path);
    } catch (const sqlite::Error& e) {
        // A file locked by another running copy of the game is in use, not damaged; moving
        // it aside would strand that copy's progress in the moved file. Start-up fails
        // instead and can be tried again.
        if (e.busy()) {
            throw;
        }
    } catch (const std::exception&) {
        // The first error is deliberately dropped: the player is told about the new save,
        // not about why the old one could not be used.
    }

    if (path != ":memory:" && fs::exists(fs::path(path))) {
        const std::string moved = fmt::format("{}.damaged-{}", path, clock());
        // rename() silently replaces an existing target; a save moved aside earlier at the
        // same stamp is the player's only copy of that progress, so refuse instead.
        if (fs::exists(fs::symlink_status(fs::path(moved)))) {
            throw sqlite::Error(
                fmt::format("Cannot move the damaged save aside: {} already exists", moved));
        }
        fs::rename(fs::path(path), fs::path(moved));
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const fs::path companion(path + suffix);
            if (fs::exists(fs::symlink_status(companion))) {
                fs::remove(companion);
            }
        }
        damagedPath = moved;
    }
    return openSaveFile(path);
}

}  // namespace lettora::schema
