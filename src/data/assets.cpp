#include "data/assets.h"

#include <fmt/format.h>

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <utility>

namespace lettora {

namespace {

// What a pool thread hands back; QFuture wants a default-constructible result.
struct ReadResult {
    bool ok = false;
    std::string text;  // the file's bytes, or the error message
};

ReadResult readWholeFile(const std::string& fullPath) {
    const QString name = QString::fromStdString(fullPath);
    if (!QFileInfo(name).isFile()) {
        return {false, fmt::format("Could not read asset {}: no such file", fullPath)};
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {false, fmt::format("Could not read asset {}: {}", fullPath,
                                   file.errorString().toStdString())};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {false, fmt::format("Could not read asset {}: {}", fullPath,
                                   file.errorString().toStdString())};
    }
    return {true, bytes.toStdString()};
}

// Asset paths are the program's own constants; still, nothing outside the folder is read.
bool staysInside(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

void post(QObject* context, Callback<std::string> done, Outcome<std::string> outcome) {
    QMetaObject::invokeMethod(
        context,
        [done = std::move(done), outcome = std::move(outcome)]() mutable {
            if (done) {
                done(std::move(outcome));
            }
        },
        Qt::QueuedConnection);
}

}  // namespace

FileAssetReader::FileAssetReader(std::string root)
    : root_(std::move(root)), context_(std::make_unique<QObject>()) {}

FileAssetReader::~FileAssetReader() = default;

void FileAssetReader::readText(const std::string& path, Callback<std::string> done) {
    read(path, std::move(done), true);
}

void FileAssetReader::readTextOnce(const std::string& path, Callback<std::string> done) {
    read(path, std::move(done), false);
}

void FileAssetReader::read(const std::string& path, Callback<std::string> done, bool keep) {
    if (!staysInside(path)) {
        post(context_.get(), std::move(done),
             Outcome<std::string>::failure(
                 fmt::format("Asset path {} is not inside the asset folder", path)));
        return;
    }
    if (const auto it = cache_.find(path); it != cache_.end()) {
        post(context_.get(), std::move(done), Outcome<std::string>::success(it->second));
        return;
    }

    auto* watcher = new QFutureWatcher<ReadResult>(context_.get());
    QObject::connect(watcher, &QFutureWatcherBase::finished, context_.get(),
                     [this, watcher, path, keep, done = std::move(done)]() mutable {
                         ReadResult result = watcher->result();
                         watcher->deleteLater();
                         if (!result.ok) {
                             if (done) {
                                 done(Outcome<std::string>::failure(std::move(result.text)));
                             }
                             return;
                         }
                         // A second read of the same file may have finished first; either
                         // copy is the same text.
                         if (keep) {
                             cache_.try_emplace(path, result.text);
                         }
                         if (done) {
                             done(Outcome<std::string>::success(std::move(result.text)));
                         }
                     });
    watcher->setFuture(QtConcurrent::run(readWholeFile, root_ + "/" + path));
}

MissingAssetReader::MissingAssetReader(std::string reason)
    : reason_(std::move(reason)), context_(std::make_unique<QObject>()) {}

MissingAssetReader::~MissingAssetReader() = default;

void MissingAssetReader::readText(const std::string& path, Callback<std::string> done) {
    post(context_.get(), std::move(done),
         Outcome<std::string>::failure(fmt::format("Could not read asset {}: {}", path, reason_)));
}

void loadLevelStore(AssetReader& assets, Callback<std::shared_ptr<const LevelStore>> done) {
    using Result = Outcome<std::shared_ptr<const LevelStore>>;
    assets.readText("levels/campaign.txt", [&assets, done = std::move(done)](
                                               Outcome<std::string> campaign) mutable {
        if (!campaign.ok()) {
            done(Result::failure(campaign.error()));
            return;
        }
        assets.readText("levels/fallback.txt",
                        [campaignText = std::move(campaign).value(),
                         done = std::move(done)](const Outcome<std::string>& fallback) mutable {
                            if (!fallback.ok()) {
                                done(Result::failure(fallback.error()));
                                return;
                            }
                            std::optional<Result> result;
                            try {
                                result = Result::success(std::make_shared<const LevelStore>(
                                    campaignText, fallback.value()));
                            } catch (const std::exception& e) {
                                result = Result::failure(e.what());
                            }
                            done(std::move(*result));
                        });
    });
}

}  // namespace lettora
