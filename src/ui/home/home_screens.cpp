// Page frames for the screens of this area; each is replaced by the finished screen.
#include "ui/common/scaffold.h"
#include "ui/screens.h"

namespace lettora::ui {

QWidget* createHomeScreen() { return new GameScaffold(QStringLiteral("Lettora"), false, 0.35); }

QWidget* createLevelSelectScreen() { return new GameScaffold(QStringLiteral("Levels"), true, 0.35); }

}  // namespace lettora::ui
