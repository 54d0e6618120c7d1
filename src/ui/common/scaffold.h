#pragma once

#include <QWidget>

#include "ui/common/buttons.h"

class QHBoxLayout;
class QVBoxLayout;

namespace lettora::ui {

class SceneBackground;

// The page title drawn on the scenery: one line, shrunk (never grown) to fit, with a soft
// shadow except in high contrast; announced as a heading.
class SceneTitle : public QWidget {
    Q_OBJECT
public:
    explicit SceneTitle(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// The frame of every page: scenery with a veil, a top bar (Back, title, actions) and the body.
class GameScaffold : public QWidget {
    Q_OBJECT
public:
    GameScaffold(const QString& title, bool showBack, qreal sceneDim, QWidget* parent = nullptr);

    void setBody(QWidget* body);
    void addAction(QWidget* action);
    void setTitle(const QString& title);
    QWidget* body() const { return body_; }
    RoundButton* backButton() const { return back_; }
    SceneBackground* scene() const { return scene_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SceneBackground* scene_;
    QVBoxLayout* column_;
    QHBoxLayout* bar_;
    SceneTitle* title_ = nullptr;
    RoundButton* back_ = nullptr;
    QWidget* body_ = nullptr;
};

// A page of long text: the title, Back, and the text on one selectable panel.
class TextPage : public GameScaffold {
    Q_OBJECT
public:
    TextPage(const QString& title, const QString& body, QWidget* parent = nullptr);
};

}  // namespace lettora::ui
