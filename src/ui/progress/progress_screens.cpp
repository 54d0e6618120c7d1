// Page frames for the screens of this area; each is replaced by the finished screen.
#include "ui/common/scaffold.h"
#include "ui/screens.h"

namespace lettora::ui {

QWidget* createDailyScreen() { return new GameScaffold(QStringLiteral("Daily Challenge"), true, 0.35); }

QWidget* createUnlimitedScreen() { return new GameScaffold(QStringLiteral("Unlimited"), true, 0.35); }

QWidget* createStatsScreen() { return new GameScaffold(QStringLiteral("Statistics"), true, 0.35); }

QWidget* createCoinsScreen() { return new GameScaffold(QStringLiteral("Coins & Hints"), true, 0.35); }

QWidget* createAchievementsScreen() { return new GameScaffold(QStringLiteral("Achievements"), true, 0.35); }

}  // namespace lettora::ui
