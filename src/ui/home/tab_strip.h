#pragma once

#include <QVariantAnimation>
#include <vector>

#include "ui/common/key_button.h"

namespace lettora::ui {

class TabStrip;

// One tab: a label over a small caption. Announced as a page tab "{label}, {spoken caption}",
// selected while it is the strip's current tab.
class TabStripTab : public KeyButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 58;

    TabStripTab(const QString& label, TabStrip* strip);

    const QString& label() const { return label_; }
    const QString& caption() const { return caption_; }
    bool isCurrent() const { return current_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TabStrip;
    void setCaption(const QString& caption, const QString& spoken);
    void setCurrent(bool current);

    TabStrip* strip_;
    QString label_;
    QString caption_;
    QString spoken_;
    bool current_ = false;
};

// A row of tabs on a panel, centred when it fits. On a narrow panel the tabs first close up,
// then their text gets smaller (down to kMinFit of its size); only when even that is too wide
// does the row scroll sideways, with faded ends and chevrons where more tabs lie beyond. The
// current tab carries a sliding indicator; arrow keys move between tabs. Announced as a page
// tab list.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    int addTab(const QString& label);
    // `spoken` is what assistive technology hears for the caption.
    void setCaption(int index, const QString& caption, const QString& spoken);
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }
    int count() const { return static_cast<int>(tabs_.size()); }
    TabStripTab* tab(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }
    // The share of the tabs' text size in use (1 when the row fits at full size).
    qreal textFit() const { return fit_; }
    // Whether the row is wider than the strip, so that it scrolls.
    bool overflows() const;

    static constexpr qreal kMinFit = 0.75;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class TabStripTab;
    int naturalWidth() const;
    // Width of the tab's widest text at `fit` of the text size.
    qreal textWidth(const TabStripTab* tab, qreal fit) const;
    int tabWidth(const TabStripTab* tab) const;
    // The tabs' height: kHeight, or more where a large text needs it (label, caption and the
    // indicator's room below them).
    int tabHeight() const;
    int rowWidth() const;
    void chooseFit();
    void placeTabs();
    void scrollTo(qreal offset);
    void revealCurrent();
    QRectF indicatorFor(int index) const;

    std::vector<TabStripTab*> tabs_;
    QWidget* fadeLeft_;
    QWidget* fadeRight_;
    int current_ = -1;
    int previous_ = -1;
    qreal offset_ = 0;
    qreal slide_ = 1;  // 0 at the previous tab, 1 at the current one
    qreal fit_ = 1;
    int height_ = TabStripTab::kHeight;  // the tabs' height last placed
    qreal padding_;
    QVariantAnimation indicator_;
};

}  // namespace lettora::ui
