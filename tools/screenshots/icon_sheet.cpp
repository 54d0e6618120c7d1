// Renders every game icon into one PNG contact sheet so the set can be looked over at once:
// each icon at 16, 24, 48 and 96 px in dark ink on paper and in gold on brown, with its name.
//
//   QT_QPA_PLATFORM=offscreen icon_sheet [out.png] [--zoom N]
//
// --zoom N additionally scales the whole sheet (nearest neighbour) to inspect pixels.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextStream>

#include "ui/common/icons.h"

namespace {

using lettora::ui::Icon;

struct Swatch {
    QColor background;
    QColor ink;
};

constexpr int kSizes[] = {16, 24, 48, 96};
constexpr int kGap = 10;
constexpr int kPad = 12;
constexpr int kNameHeight = 18;
constexpr int kColumns = 5;

int bandWidth() {
    int w = kPad * 2;
    for (int s : kSizes) {
        w += s + kGap;
    }
    return w - kGap;
}

int bandHeight() {
    return 96 + kPad * 2;
}

void paintBand(QPainter& p, Icon icon, const QRect& band, const Swatch& swatch) {
    p.fillRect(band, swatch.background);
    int x = band.left() + kPad;
    const int bottom = band.bottom() - kPad + 1;
    for (int s : kSizes) {
        // Small sizes sit on the baseline like they would in a row of text and buttons.
        const QRect target(x, bottom - s, s, s);
        p.drawPixmap(target.topLeft(), lettora::ui::iconPixmap(icon, s, swatch.ink));
        x += s + kGap;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QString out = QStringLiteral("/tmp/icons/sheet.png");
    int zoom = 1;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--zoom") && i + 1 < args.size()) {
            zoom = qMax(1, args[++i].toInt());
        } else {
            out = args[i];
        }
    }

    const Swatch paper{QColor(0xF6, 0xF1, 0xE7), QColor(0x2B, 0x26, 0x22)};
    const Swatch wood{QColor(0x5A, 0x3A, 0x22), QColor(0xF2, 0xC1, 0x4E)};

    const int cellW = bandWidth();
    const int cellH = bandHeight() * 2 + kNameHeight;
    const int rows = (lettora::ui::kIconCount + kColumns - 1) / kColumns;
    QImage sheet(kColumns * (cellW + kGap) + kGap, rows * (cellH + kGap) + kGap,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xD8, 0xD2, 0xC6));

    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < lettora::ui::kIconCount; ++i) {
        const auto icon = static_cast<Icon>(i);
        const int left = kGap + (i % kColumns) * (cellW + kGap);
        const int top = kGap + (i / kColumns) * (cellH + kGap);
        paintBand(p, icon, QRect(left, top, cellW, bandHeight()), paper);
        paintBand(p, icon, QRect(left, top + bandHeight(), cellW, bandHeight()), wood);
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.drawText(QRect(left, top + 2 * bandHeight(), cellW, kNameHeight), Qt::AlignCenter,
                   QStringLiteral("%1  %2").arg(i).arg(QLatin1String(lettora::ui::iconName(icon))));
    }
    p.end();

    if (zoom > 1) {
        sheet = sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!sheet.save(out)) {
        QTextStream(stderr) << "could not write " << out << '\n';
        return 1;
    }
    QTextStream(stdout) << out << '\n';
    return 0;
}
