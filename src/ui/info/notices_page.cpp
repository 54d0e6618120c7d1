#include "ui/info/notices_page.h"

#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "ui/common/label.h"
#include "ui/common/page.h"
#include "ui/common/panel.h"
#include "ui/info/list_row.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

QString mitLicence(const QString& copyright) {
    return copyright +
           QStringLiteral(
               "\n\n"
               "Permission is hereby granted, free of charge, to any person obtaining a copy of "
               "this "
               "software and associated documentation files (the \"Software\"), to deal in the "
               "Software "
               "without restriction, including without limitation the rights to use, copy, modify, "
               "merge, publish, distribute, sublicense, and/or sell copies of the Software, and to "
               "permit persons to whom the Software is furnished to do so, subject to the "
               "following "
               "conditions:\n\n"
               "The above copyright notice and this permission notice shall be included in all "
               "copies "
               "or substantial portions of the Software.\n\n"
               "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR "
               "IMPLIED, "
               "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A "
               "PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT "
               "HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION "
               "OF "
               "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE "
               "SOFTWARE OR "
               "THE USE OR OTHER DEALINGS IN THE SOFTWARE.");
}

// One package with all its notices, in the order they were registered.
struct PackageNotices {
    QString package;
    std::vector<QString> texts;
};

std::vector<PackageNotices> byPackage(const std::vector<Notice>& notices) {
    std::vector<PackageNotices> out;
    std::map<QString, std::size_t> index;
    for (const Notice& n : notices) {
        auto [it, added] = index.emplace(n.package, out.size());
        if (added) {
            out.push_back({n.package, {}});
        }
        out[it->second].texts.push_back(n.text);
    }
    std::stable_sort(out.begin(), out.end(), [](const PackageNotices& a, const PackageNotices& b) {
        return QString::compare(a.package, b.package, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString fullText(const PackageNotices& p) {
    QStringList parts;
    for (const QString& text : p.texts) {
        // A notice whose file could not be read still says what it is for.
        parts << (text.trimmed().isEmpty()
                      ? QStringLiteral("The text of this notice could not be read.")
                      : text.trimmed());
    }
    return parts.join(QStringLiteral("\n\n────────\n\n"));
}

}  // namespace

std::vector<Notice> libraryNotices() {
    return {
        {QStringLiteral("Qt"),
         QStringLiteral(
             "Qt 6\n"
             "Copyright (C) The Qt Company Ltd. and other contributors.\n\n"
             "The game uses the Qt libraries (Core, Gui, Widgets, Concurrent, D-Bus, Multimedia "
             "and SVG) under the GNU Lesser General Public License version 3 (LGPL-3.0). The game "
             "links to them dynamically, so they can be replaced by modified versions. The source "
             "code of Qt is available from https://download.qt.io/ and from your system's "
             "package sources.\n\n"
             "The licence text: https://www.gnu.org/licenses/lgpl-3.0.html, which builds on the "
             "GNU General Public License version 3: https://www.gnu.org/licenses/gpl-3.0.html. "
             "On Debian systems both are in /usr/share/common-licenses/.\n\n"
             "Qt is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; "
             "without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR "
             "PURPOSE.")},
        {QStringLiteral("SQLite"),
         QStringLiteral(
             "SQLite is in the public domain. Its authors have disclaimed copyright to its source "
             "code, and in place of a legal notice offer this blessing:\n\n"
             "May you do good and not evil.\n"
             "May you find forgiveness for yourself and forgive others.\n"
             "May you share freely, never taking more than you give.\n\n"
             "https://www.sqlite.org/copyright.html")},
        {QStringLiteral("nlohmann/json"),
         mitLicence(QStringLiteral("JSON for Modern C++\nMIT License\n\n"
                                   "Copyright (c) 2013-2022 Niels Lohmann"))},
        {QStringLiteral("tsl ordered-map"),
         mitLicence(QStringLiteral("ordered-map\nMIT License\n\n"
                                   "Copyright (c) 2017 Thibaut Goetghebuer-Planchon "
                                   "<tessil@gmx.com>"))},
        {QStringLiteral("fmt"),
         mitLicence(QStringLiteral("{fmt}\nMIT License\n\n"
                                   "Copyright (c) 2012 - present, Victor Zverovich")) +
             QStringLiteral(
                 "\n\n--- Optional exception to the license ---\n\n"
                 "As an exception, if, as a result of your compiling your source code, portions "
                 "of this Software are embedded into a machine-executable object form of such "
                 "source code, you may redistribute such embedded portions in such object form "
                 "without including the above copyright and permission notices.")},
    };
}

void registerLibraryNotices() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerNotices(libraryNotices);
    }
}

NoticesPage::NoticesPage(QWidget* parent)
    : GameScaffold(QStringLiteral("Open-source licences"), true, 0.6, parent) {
    registerLibraryNotices();
    auto* page = new PageBody(640);
    page->column()->setSpacing(16);

    auto* intro = new Panel;
    auto* text =
        new Label(QStringLiteral("Lettora is built with the open-source software, data and "
                                 "typeface below. Choose a name to read its notice."),
                  TextRole::body);
    text->setWordWrap(true);
    intro->body()->addWidget(text);
    page->addWidget(intro);

    auto* list = new Panel(nullptr, QMargins(6, 8, 6, 8));
    list->body()->setSpacing(0);
    for (const PackageNotices& p : byPackage(allNotices())) {
        const int n = static_cast<int>(p.texts.size());
        auto* row =
            new ListRow(std::nullopt, p.package,
                        n == 1 ? QStringLiteral("1 notice") : QStringLiteral("%1 notices").arg(n));
        row->addChevron();
        row->setObjectName(QStringLiteral("noticeRow"));
        const QString title = p.package;
        const QString body = fullText(p);
        row->setOnTap([this, title, body] { push(this, new TextPage(title, body)); });
        list->body()->addWidget(row);
    }
    page->addWidget(list);
    page->addStretch();
    setBody(page);
}

QWidget* createNoticesPage() {
    return new NoticesPage;
}

}  // namespace lettora::ui
