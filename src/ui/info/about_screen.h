#pragma once

#include <QString>

#include "ui/common/scaffold.h"
#include "ui/info/desktop.h"

namespace lettora::ui {

// Opens a web address, or starts an e-mail to an address with "@", outside the game with
// `opener`. When the address cannot be understood or the platform cannot open it, and `screen`
// is still open, a short message gives the address to use by hand.
void openAddress(QWidget* screen, const QString& address, const LinkOpener& opener);

// What the game is, who made it, how big it is, how to reach the maker, and the credits.
class AboutScreen : public GameScaffold {
    Q_OBJECT
public:
    // The website and contact rows open their addresses with `opener`.
    explicit AboutScreen(LinkOpener opener, QWidget* parent = nullptr);
};

}  // namespace lettora::ui
