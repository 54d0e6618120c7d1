#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace lettora::ui {

// One open-source notice: the package it is for and its full text.
struct Notice {
    QString package;
    QString text;
};

// The registry of open-source notices shown by the about screen. Producers run each time the
// list is read.
using NoticeProducer = std::function<std::vector<Notice>()>;
void registerNotices(NoticeProducer producer);
std::vector<Notice> allNotices();

// The game's own notices, read from `licenseDir` (each text read once and kept).
void registerGameNotices(const QString& licenseDir);

}  // namespace lettora::ui
