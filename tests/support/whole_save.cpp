#include "whole_save.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/sqlite_repository.h"
#include "wait_until.h"

namespace lettora::test {

SaveSnapshot readWholeSave(const std::string& path) {
    std::optional<Outcome<OpenedDatabase>> opened;
    SqliteGameRepository::open(path, systemMillisecondClock(),
                               [&](Outcome<OpenedDatabase> r) { opened.emplace(std::move(r)); });
    EXPECT_TRUE(waitUntil([&] { return opened.has_value(); }, 10000));
    if (!opened || !opened->ok()) {
        ADD_FAILURE() << "the save does not open";
        return {};
    }
    EXPECT_FALSE(opened->value().damagedPath.has_value());
    std::optional<Outcome<SaveSnapshot>> read;
    opened->value().repository->readAll(
        [&](Outcome<SaveSnapshot> r) { read.emplace(std::move(r)); });
    EXPECT_TRUE(waitUntil([&] { return read.has_value(); }, 10000));
    return read && read->ok() ? read->value() : SaveSnapshot{};
}

}  // namespace lettora::test
