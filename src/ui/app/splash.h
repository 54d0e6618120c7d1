#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace lettora::ui {

class SceneBackground;

// The screen shown while the game loads: the icon, the logo and a running bar; or, when the
// load failed, the message with "Try again".
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(std::function<void()> onRetry, QWidget* parent = nullptr);

    void setError(std::optional<QString> error);
    const std::optional<QString>& error() const { return error_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildFoot();
    void applyProgress(qreal t);

    std::function<void()> onRetry_;
    std::optional<QString> error_;
    SceneBackground* scene_;
    QWidget* column_;
    QWidget* icon_;
    QWidget* logo_;
    QWidget* foot_ = nullptr;
    QVBoxLayout* layout_;
    QVariantAnimation intro_;
    bool started_ = false;
};

}  // namespace lettora::ui
