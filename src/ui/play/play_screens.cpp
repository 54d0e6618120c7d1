// Page frames for the screens of this area; each is replaced by the finished screen.
#include "ui/common/scaffold.h"
#include "ui/screens.h"

namespace lettora::ui {

QWidget* createPlayScreen(const PlayTarget& target) { return new GameScaffold(QString::fromStdString(target.title()), true, 0.35); }

}  // namespace lettora::ui
