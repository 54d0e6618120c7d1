#include "ui/app/bootstrap.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "base/shipped_files.h"
#include "data/assets.h"
#include "data/sqlite_repository.h"
#include "ui/app/lettora_app.h"
#include "ui/app/paths.h"
#include "ui/app/platform.h"
#include "ui/app/qt_audio.h"
#include "ui/app/qt_speech.h"
#include "ui/app/splash.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

Loader gameLoader(bool withSound) {
    return [withSound](Callback<std::shared_ptr<const Services>> done) {
        const AppPaths paths = appPaths();
        LoadEnvironment env;
        if (paths.problem.isEmpty()) {
            env.assets = std::make_shared<FileAssetReader>(paths.assets.toStdString());
        } else {
            env.assets = std::make_shared<MissingAssetReader>(paths.problem.toStdString());
        }
        if (withSound) {
            env.audioBackend = [root = paths.audioRoot] { return makeQtAudioBackend(root); };
        }
        env.speechBackend = [] { return makeQtSpeechBackend(); };
        for (const ShippedFileStamp& file : kShippedFiles) {
            env.shippedFiles[file.path] = ShippedFile{file.sha256, file.size};
        }
        loadServices(std::move(env), std::move(done));
    };
}

MainWindow::MainWindow(Loader loader, PlatformSettings& platform, QWidget* parent)
    : QWidget(parent), loader_(std::move(loader)), platform_(platform) {
    setWindowTitle(QStringLiteral("Lettora"));
    setMinimumSize(kMinimumSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Until the save is read, the desktop alone chooses light or dark, in normal contrast.
    const PlatformWishes& wishes = platform_.wishes();
    ThemeContext::instance().setTheme(
        buildTheme(wishes.dark ? Brightness::dark : Brightness::light, false));
    ThemeContext::instance().setAccessibility(qMin(wishes.textScale, 2.0), wishes.reduceMotion);
    splash_ = new SplashScreen([this] { start(); });
    layout->addWidget(splash_);
}

MainWindow::~MainWindow() {
    // The game's pages go before the services they read.
    delete app_;
    app_ = nullptr;
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        start();
    }
}

void MainWindow::start() {
    if (app_ != nullptr || stopping_) {
        return;
    }
    const int attempt = ++attempt_;
    waited_ = false;
    result_.reset();
    splash_->setError(std::nullopt);
    QTimer::singleShot(kMinimumSplashMs, this, [this, attempt] {
        if (attempt == attempt_) {
            waited_ = true;
            finishIfReady();
        }
    });
    loadPending_ = true;
    QPointer<MainWindow> self(this);
    loader_([self, attempt](Outcome<std::shared_ptr<const Services>> outcome) {
        if (!self || attempt != self->attempt_) {
            return;
        }
        self->result_ = std::move(outcome);
        self->loadPending_ = false;
        self->finishIfReady();
        emit self->loadSettled();
    });
}

void MainWindow::stopStarting() {
    stopping_ = true;
}

std::shared_ptr<const Services> MainWindow::loadedServices() const {
    if (scope_) {
        return servicesProvider();
    }
    if (result_ && result_->ok()) {
        return result_->value();
    }
    return nullptr;
}

void MainWindow::finishIfReady() {
    if (!waited_ || !result_ || stopping_) {
        return;
    }
    Outcome<std::shared_ptr<const Services>> outcome = std::move(*result_);
    result_.reset();
    if (!outcome.ok()) {
        // The load wrote its diagnostic line already; the player gets its sentence.
        splash_->setError(outcome.error().empty() ? QString::fromLatin1(kFailureText)
                                                  : QString::fromStdString(outcome.error()));
        if (outcome.code() == kSaveHeldByAnotherCopy) {
            emit anotherCopyHoldsTheSave();
        }
        return;
    }
    scope_ = std::make_unique<ServicesScope>(outcome.value());
    app_ = new LettoraApp(platform_);
    layout()->replaceWidget(splash_, app_);
    splash_->hide();
    splash_->deleteLater();
    splash_ = nullptr;
    app_->show();
}

}  // namespace lettora::ui
