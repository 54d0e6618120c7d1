// Page frames for the screens of this area; each is replaced by the finished screen.
#include "ui/common/scaffold.h"
#include "ui/screens.h"

namespace lettora::ui {

QWidget* createSettingsScreen() { return new GameScaffold(QStringLiteral("Settings"), true, 0.35); }

QWidget* createHelpScreen() { return new GameScaffold(QStringLiteral("Help"), true, 0.35); }

QWidget* createAboutScreen() { return new GameScaffold(QStringLiteral("About"), true, 0.35); }

QWidget* createPrivacyPage() { return new GameScaffold(QStringLiteral("Privacy"), true, 0.35); }

QWidget* createTermsPage() { return new GameScaffold(QStringLiteral("Terms of Use"), true, 0.35); }

QWidget* createNoticesPage() { return new GameScaffold(QStringLiteral("Open-source licences"), true, 0.35); }

}  // namespace lettora::ui
