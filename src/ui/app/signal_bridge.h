#pragma once

#include <QObject>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace lettora::ui {

// Turns POSIX signals (SIGTERM from logout or `kill`, SIGINT from Ctrl+C, SIGHUP from a closed
// terminal) into a Qt signal on the main thread. The handler only writes the signal's number
// into a pipe, the one thing a signal handler may safely do; the event loop reads it there.
// One bridge at a time; the signals get their default handling back when it goes.
class SignalBridge : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(std::initializer_list<int> caught, QObject* parent = nullptr);
    ~SignalBridge() override;
    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

signals:
    // Once per signal delivered.
    void received(int signal);

private:
    void readPipe();

    std::vector<int> caught_;
    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace lettora::ui
