#include "ui_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThreadPool>

#include "data/assets.h"
#include "game/background_task.h"
#include "ui/theme/theme.h"

namespace lettora::test {

void UiTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    prepareSaveFolder(dir_->path());
    LoadEnvironment env;
    env.assets = std::make_shared<FileAssetReader>(LETTORA_ASSET_DIR);
    env.supportDirectory = dir_->path();
    env.clock = [this] { return now_; };
    env.diagnostics = [](const std::string& text) { ADD_FAILURE() << text; };
    bool done = false;
    loadServices(env, [&](Outcome<std::shared_ptr<const Services>> result) {
        if (result.ok()) {
            services_ = result.value();
        }
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done; }, 20000));
    ASSERT_TRUE(services_ != nullptr);
    scope_ = std::make_unique<ServicesScope>(services_);
    // Tests look at end states; the transitions are tested where they matter.
    ui::ThemeContext::instance().setTheme(ui::buildTheme(ui::Brightness::light, false));
    ui::ThemeContext::instance().setAccessibility(1.0, true);
    window_ = std::make_unique<QWidget>();
    navigator_ = new ui::Navigator(window_.get());
}

void UiTest::TearDown() {
    window_.reset();
    QApplication::processEvents();
    scope_.reset();
    services_.reset();
    // Let the database worker finish what the pages queued before the folder goes.
    QApplication::processEvents();
    dir_.reset();
}

QWidget* UiTest::show(QWidget* page, QSize size) {
    window_->resize(size);
    navigator_->resize(size);
    navigator_->setRoot(page);
    window_->show();
    QApplication::processEvents();
    return page;
}

bool UiTest::waitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

HeldWorkers::HeldWorkers() : gate_(std::make_shared<QSemaphore>(0)) {
    QThreadPool* pool = &backgroundPool();
    pool->waitForDone();
    maxThreads_ = pool->maxThreadCount();
    // One thread, taken by a task that waits at the gate: everything else queues behind it.
    pool->setMaxThreadCount(1);
    pool->start([gate = gate_] { gate->acquire(); });
}

HeldWorkers::~HeldWorkers() {
    release();
}

void HeldWorkers::release() {
    if (released_) {
        return;
    }
    released_ = true;
    gate_->release();
    QThreadPool* pool = &backgroundPool();
    pool->waitForDone();
    pool->setMaxThreadCount(maxThreads_);
}

}  // namespace lettora::test
