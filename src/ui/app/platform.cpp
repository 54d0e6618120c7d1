#include "ui/app/platform.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace lettora::ui {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");

// Older portals wrap the value in a second variant.
QVariant unwrap(QVariant v) {
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>()) {
        v = v.value<QDBusVariant>().variant();
    }
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        QDBusVariant inner;
        v.value<QDBusArgument>() >> inner;
        v = inner.variant();
    }
    return v;
}

bool paletteIsDark() {
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace

PlatformSettings::PlatformSettings(QObject* parent) : QObject(parent) {
    wishes_.dark = paletteIsDark();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QVariant)));
    read(kAppearance, QStringLiteral("color-scheme"));
    read(kAppearance, QStringLiteral("contrast"));
    read(kGnome, QStringLiteral("enable-animations"));
    read(kGnome, QStringLiteral("text-scaling-factor"));
    read(kGnomeA11y, QStringLiteral("high-contrast"));
}

void PlatformSettings::read(const QString& group, const QString& key) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << group << key;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key] {
        QDBusPendingReply<QVariant> reply = *watcher;
        if (!reply.isError()) {
            apply(group, key, unwrap(reply.value()));
        }
        watcher->deleteLater();
    });
}

void PlatformSettings::onSettingChanged(const QString& group, const QString& key,
                                        const QVariant& value) {
    apply(group, key, unwrap(value));
}

void PlatformSettings::apply(const QString& group, const QString& key, const QVariant& value) {
    PlatformWishes next = wishes_;
    if (group == kAppearance && key == QLatin1String("color-scheme")) {
        // 1 prefers dark, 2 prefers light, 0 says nothing (then the palette decides).
        const uint scheme = value.toUInt();
        portalColorScheme_ = scheme != 0;
        next.dark = scheme == 1 || (scheme == 0 && paletteIsDark());
    } else if (group == kAppearance && key == QLatin1String("contrast")) {
        next.highContrast = value.toUInt() == 1;
    } else if (group == kGnomeA11y && key == QLatin1String("high-contrast")) {
        next.highContrast = next.highContrast || value.toBool();
    } else if (group == kGnome && key == QLatin1String("enable-animations")) {
        next.reduceMotion = !value.toBool();
    } else if (group == kGnome && key == QLatin1String("text-scaling-factor")) {
        const double scale = value.toDouble();
        next.textScale = scale > 0.5 && scale < 4 ? scale : 1.0;
    } else {
        return;
    }
    update(next);
}

void PlatformSettings::update(const PlatformWishes& next) {
    if (!(next == wishes_)) {
        wishes_ = next;
        emit changed();
    }
}

}  // namespace lettora::ui
