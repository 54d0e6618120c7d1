#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "ui/common/scaffold.h"

namespace lettora::ui {

// The platform's way of opening an address outside the game (the browser, the mail program);
// true when it could.
using LinkOpener = std::function<bool(const QUrl& url)>;

// The desktop's opener (QDesktopServices).
LinkOpener platformLinkOpener();
// Replaces the opener in use and gives back the previous one.
LinkOpener setLinkOpener(LinkOpener opener);

// Opens a web address, or starts an e-mail to an address with "@", outside the game. When the
// address cannot be understood or the platform cannot open it, and `screen` is still open,
// a short message gives the address to use by hand.
void openAddress(QWidget* screen, const QString& address);

// What the game is, who made it, how big it is, how to reach the maker, and the credits.
class AboutScreen : public GameScaffold {
    Q_OBJECT
public:
    explicit AboutScreen(QWidget* parent = nullptr);
};

}  // namespace lettora::ui
