#include "game/background_task.h"

#include <QCoreApplication>

namespace lettora {

QThreadPool& backgroundPool() {
    static QPointer<QThreadPool> pool;
    if (pool.isNull()) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

}  // namespace lettora
