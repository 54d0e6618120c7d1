#pragma once

#include <QString>
#include <vector>

#include "ui/common/scaffold.h"

namespace lettora::ui {

// One key of the play screen and what it does there.
struct KeyHelp {
    QString key;
    QString meaning;
};

// The keys the play screen answers, in the order the help lists them.
const std::vector<KeyHelp>& keyboardHelp();

// How to play, hint prices, game modes, the keyboard and which words count.
class HelpScreen : public GameScaffold {
    Q_OBJECT
public:
    explicit HelpScreen(QWidget* parent = nullptr);
};

}  // namespace lettora::ui
