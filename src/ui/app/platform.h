#pragma once

#include <QObject>
#include <QVariant>

namespace lettora::ui {

// What the desktop asks of applications: dark or light, high contrast, fewer animations and a
// text scale. Read from the XDG desktop portal; light, normal contrast, animations on and
// scale 1.0 where the desktop says nothing. The palette's lightness stands in for a missing
// colour-scheme answer.
struct PlatformWishes {
    bool dark = false;
    bool highContrast = false;
    bool reduceMotion = false;
    qreal textScale = 1.0;

    friend bool operator==(const PlatformWishes&, const PlatformWishes&) = default;
};

class PlatformSettings : public QObject {
    Q_OBJECT
public:
    explicit PlatformSettings(QObject* parent = nullptr);
    const PlatformWishes& wishes() const { return wishes_; }

signals:
    void changed();

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QVariant& value);

private:
    void read(const QString& group, const QString& key);
    void apply(const QString& group, const QString& key, const QVariant& value);
    void update(const PlatformWishes& next);

    PlatformWishes wishes_;
    bool portalColorScheme_ = false;
};

}  // namespace lettora::ui
