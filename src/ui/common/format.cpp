#include "ui/common/format.h"

#include <QLocale>

#include "game/share.h"

namespace lettora::ui {

QString formatNumber(std::int64_t value) {
    QLocale locale;
    // The bare C locale (a desktop with no language set) groups nothing: such a player reads
    // the game's own English grouping instead.
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(value));
}

QString formatCount(std::int64_t count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(formatNumber(count), count == 1 ? one : many);
}

QString formatDuration(std::int64_t ms) {
    // One wording for the screens and the results players share.
    return QString::fromStdString(durationText(ms));
}

}  // namespace lettora::ui
