#include "ui/app/qt_speech.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <utility>

namespace lettora::ui {

namespace {

// How long quitting waits for the speech thread; an engine stuck in its sound output must
// not hold the game open.
constexpr unsigned long kJoinMs = 1000;

// Lives on the speech thread and owns the engine there.
class SpeechHome : public QObject {
    Q_OBJECT
public:
    QTextToSpeech* engine = nullptr;

    // On the speech thread: makes the engine, flite first.
    void startEngine() {
        const QStringList engines = QTextToSpeech::availableEngines();
        engine = engines.contains(QStringLiteral("flite"))
                     ? new QTextToSpeech(QStringLiteral("flite"), this)
                     : new QTextToSpeech(this);
        if (engine->state() == QTextToSpeech::Error) {
            emit started(false);
            return;
        }
        // The words are English whatever the desktop's language is.
        if (engine->locale().language() != QLocale::English) {
            for (const QLocale& locale : engine->availableLocales()) {
                if (locale.language() == QLocale::English) {
                    engine->setLocale(locale);
                    break;
                }
            }
        }
        connect(engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Error && spokeOnce_) {
                // Qt 6.4's flite voice reports a streaming error for a few short texts (the
                // word "being" alone) on a working sound device. Once the engine has said
                // something whole, such an error loses only that text.
                speaking_ = false;
                emit stateChanged(QTextToSpeech::Ready);
                return;
            }
            if (state == QTextToSpeech::Ready && speaking_) {
                spokeOnce_ = true;
            }
            speaking_ = state == QTextToSpeech::Speaking;
            emit stateChanged(static_cast<int>(state));
        });
        emit started(true);
    }

private:
    bool speaking_ = false;
    bool spokeOnce_ = false;

signals:
    void started(bool ok);
    // A QTextToSpeech::State, as a plain int for the queued trip to the other thread.
    void stateChanged(int state);
};

class QtSpeechBackend final : public SpeechBackend {
public:
    ~QtSpeechBackend() override {
        if (!thread_) {
            return;
        }
        // The engine goes on its own thread, which then ends.
        QMetaObject::invokeMethod(home_, [home = home_] {
            delete home;
            QThread::currentThread()->quit();
        });
        if (!thread_->wait(kJoinMs)) {
            // A running QThread must never be destroyed; this one ends with the process.
            (void)thread_.release();
        }
    }

    bool hasEngine() override { return !QTextToSpeech::availableEngines().isEmpty(); }

    void start(SpeechEvents events) override {
        events_ = std::move(events);
        receiver_ = std::make_unique<QObject>();
        thread_ = std::make_unique<QThread>();
        thread_->setObjectName(QStringLiteral("speech"));
        home_ = new SpeechHome;
        home_->moveToThread(thread_.get());
        // Queued to this thread; nothing arrives once the receiver is gone.
        QObject::connect(home_, &SpeechHome::started, receiver_.get(), [this](bool ok) {
            if (ok) {
                events_.ready();
            } else {
                events_.failed();
            }
        });
        QObject::connect(home_, &SpeechHome::stateChanged, receiver_.get(), [this](int state) {
            if (state == QTextToSpeech::Error) {
                events_.failed();
            } else {
                events_.speaking(state == QTextToSpeech::Speaking);
            }
        });
        thread_->start();
        QMetaObject::invokeMethod(home_, [home = home_] { home->startEngine(); });
    }

    void say(const std::string& text, double rate) override {
        QMetaObject::invokeMethod(home_, [home = home_, text = QString::fromStdString(text), rate] {
            if (home->engine != nullptr) {
                home->engine->stop();
                home->engine->setRate(rate);
                home->engine->say(text);
            }
        });
    }

    void stop() override {
        QMetaObject::invokeMethod(home_, [home = home_] {
            if (home->engine != nullptr) {
                home->engine->stop();
            }
        });
    }

private:
    SpeechEvents events_;
    // Declared after the events it reports to, so it goes first.
    std::unique_ptr<QObject> receiver_;
    std::unique_ptr<QThread> thread_;
    SpeechHome* home_ = nullptr;  // on thread_, deleted there
};

}  // namespace

std::unique_ptr<SpeechBackend> makeQtSpeechBackend() {
    return std::make_unique<QtSpeechBackend>();
}

}  // namespace lettora::ui

#include "qt_speech.moc"
