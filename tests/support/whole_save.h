#pragma once

#include <string>

#include "data/save_snapshot.h"

namespace lettora::test {

// Opens the save database at `path` the way the game does and reads all of it, running the
// event loop meanwhile (up to 10 s to open and 10 s to read). The save must open undamaged:
// otherwise the test fails and the snapshot is empty.
SaveSnapshot readWholeSave(const std::string& path);

}  // namespace lettora::test
