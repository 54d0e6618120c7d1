#pragma once

#include <QSlider>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "ui/common/key_button.h"

class QVariantAnimation;

namespace lettora::ui {

class Label;

// A full-width row of mutually exclusive segments in a rounded outline; the chosen one is
// filled with gold. Each segment is a radio button named by its label; arrow keys move the
// choice, Tab enters the group on the chosen segment. `chosen` fires for the player's choices
// only, never for setSelected.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    SegmentedControl(const QString& name, const QStringList& labels, QWidget* parent = nullptr);

    void setSelected(int index);
    int selected() const;
    QAbstractButton* segment(int index) const;
    int count() const { return static_cast<int>(segments_.size()); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTabStops();
    std::vector<QAbstractButton*> segments_;
    // Set while the control shows a value it was given, so that only the player's choices
    // (click, key or an assistive technology's toggle) are reported.
    bool syncing_ = false;
};

// A setting that is on or off: the title, an optional subtitle under it, and a painted switch
// at the end. The whole row is one check box for assistive technology, named by its title
// and described by its subtitle; a click anywhere on it or Space toggles it. `toggled`
// reports the player's changes only; setOn never emits.
class SwitchRow : public KeyButton {
    Q_OBJECT
public:
    explicit SwitchRow(const QString& title, const QString& subtitle = {},
                       QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void switched(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF track() const;
    void animateTo(bool on);

    Label* title_;
    Label* subtitle_ = nullptr;
    QWidget* slot_;
    QVariantAnimation* motion_;
    qreal position_ = 0;  // 0 off, 1 on: where the thumb is drawn
};

// A volume from 0 to 100 % in steps of 10. While it is dragged a bubble above the thumb shows
// "{p}%"; assistive technology reads "{name} {p} percent". `committed` fires when the player
// lets go of it or has moved it with a key, the moment to play a sample at the new volume.
// The mouse wheel scrolls the page instead of changing the volume.
class VolumeSlider : public QSlider {
    Q_OBJECT
public:
    explicit VolumeSlider(const QString& name, QWidget* parent = nullptr);

    // 0.0 to 1.0, shown to the nearest percent; dragging and the keys move in steps of 10 %.
    void setVolume(double volume);
    double volume() const { return value() / 100.0; }
    // Whether the "{p}%" bubble is showing.
    bool indicatorShown() const { return isSliderDown(); }
    QString indicatorText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void committed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF groove() const;
    int valueAt(qreal x) const;
    void refreshName();

    QString name_;
};

// The volume row: a quiet-speaker icon, the slider, a loud-speaker icon.
class VolumeRow : public QWidget {
    Q_OBJECT
public:
    explicit VolumeRow(const QString& name, QWidget* parent = nullptr);
    VolumeSlider* slider() const { return slider_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    VolumeSlider* slider_;
};

}  // namespace lettora::ui
