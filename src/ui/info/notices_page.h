#pragma once

#include <vector>

#include "ui/app/notices.h"
#include "ui/common/scaffold.h"

namespace lettora::ui {

// The notices of the libraries the game ships with: Qt, SQLite, nlohmann/json, tsl
// ordered-map and fmt.
std::vector<Notice> libraryNotices();

// Adds libraryNotices() to the registry; only the first call does anything.
void registerLibraryNotices();

// Every registered notice, listed by package name; choosing one opens its full text.
class NoticesPage : public GameScaffold {
    Q_OBJECT
public:
    explicit NoticesPage(QWidget* parent = nullptr);
};

}  // namespace lettora::ui
