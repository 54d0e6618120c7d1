#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

namespace lettora::ui {

// The page stack of the window. A pushed page slides and fades in over the one below; the
// page below stays alive (hidden) until the one above it closes. Each push may register a
// callback that receives the page's result when it closes.
class Navigator : public QWidget {
    Q_OBJECT
public:
    using ResultFn = std::function<void(const QVariant& result)>;

    explicit Navigator(QWidget* parent = nullptr);

    void setRoot(QWidget* page);
    void push(QWidget* page, ResultFn onClosed = {});
    // Closes the top page and opens `page` in its place (the old page's callback fires with
    // an empty result, the new page inherits nothing).
    void replace(QWidget* page, ResultFn onClosed = {});
    // Closes the top page with a result; false on the first page.
    bool pop(const QVariant& result = {});
    void popToRoot();

    int depth() const { return static_cast<int>(pages_.size()); }
    QWidget* current() const;
    QWidget* pageAt(int index) const { return pages_.at(static_cast<std::size_t>(index)).page; }

    // The navigator a widget lives in, or null.
    static Navigator* of(const QWidget* widget);

signals:
    void currentChanged(QWidget* page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> page;
        ResultFn onClosed;
    };
    void showPage(QWidget* page, bool animated);
    void close(Entry entry, const QVariant& result);

    std::vector<Entry> pages_;
};

}  // namespace lettora::ui
