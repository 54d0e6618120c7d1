#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "await.h"
#include "data/sqlite.h"
#include "data/sqlite_repository.h"

namespace lettora::test {

inline constexpr std::int64_t kStamp = 1700000000123;

// A save folder that disappears with the test, a clock the test sets, and a second connection
// for looking at (or tampering with) the file behind the repository's back.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string path(const std::string& name = "lettora.db") const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    MillisecondClock clock() {
        return [now = now_] { return now->load(); };
    }
    void setNow(std::int64_t ms) { now_->store(ms); }

    OpenedDatabase open(const std::string& file) {
        Outcome<OpenedDatabase> opened = await<OpenedDatabase>([&](Callback<OpenedDatabase> done) {
            SqliteGameRepository::open(file, clock(), done);
        });
        if (!opened.ok()) {
            ADD_FAILURE() << "open failed: " << opened.error();
            return {};
        }
        return std::move(opened).value();
    }

    // Opens the default save and keeps the repository for the test.
    SqliteGameRepository& repo() {
        if (!repository_) {
            OpenedDatabase opened = open(path());
            EXPECT_FALSE(opened.damagedPath.has_value());
            repository_ = opened.repository;
        }
        return *repository_;
    }

    // One write through the repository, waited for.
    Outcome<void> write(const std::function<void(SqliteGameRepository&, Callback<void>)>& op) {
        SqliteGameRepository& r = repo();
        return await<void>([&](Callback<void> done) { op(r, std::move(done)); });
    }

    SaveSnapshot readAll() {
        Outcome<SaveSnapshot> read =
            await<SaveSnapshot>([&](Callback<SaveSnapshot> done) { repo().readAll(done); });
        EXPECT_TRUE(read.ok()) << read.error();
        return read.ok() ? std::move(read).value() : SaveSnapshot{};
    }

    void expectOk(const Outcome<void>& outcome) { EXPECT_TRUE(outcome.ok()) << outcome.error(); }

    // Every row of a query as "a|b" lines, NULL for null, like the sqlite3 shell prints them.
    std::string query(const std::string& sql, const std::string& file = "") {
        sqlite::Database db = sqlite::Database::open(file.empty() ? path() : file);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db.handle());
            return {};
        }
        std::string out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (!out.empty()) {
                out += '\n';
            }
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c > 0) {
                    out += '|';
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                out += sqlite3_column_type(stmt, c) == SQLITE_NULL ? "NULL" : text;
            }
        }
        sqlite3_finalize(stmt);
        return out;
    }

    void exec(const std::string& sql, const std::string& file = "") {
        sqlite::Database db = sqlite::Database::open(file.empty() ? path() : file);
        db.exec(sql.c_str());
    }

    static void writeFile(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir dir_;
    std::shared_ptr<std::atomic<std::int64_t>> now_ =
        std::make_shared<std::atomic<std::int64_t>>(kStamp);
    std::shared_ptr<SqliteGameRepository> repository_;
};

}  // namespace lettora::test
