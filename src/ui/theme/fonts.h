#pragma once

#include <QString>

namespace lettora::ui {

// Loads the game's Nunito faces (600, 800 and 900) from `fontDir`. Gives false when any file
// is missing or unreadable; text then falls back to the platform's sans-serif face.
bool loadGameFonts(const QString& fontDir);

}  // namespace lettora::ui
