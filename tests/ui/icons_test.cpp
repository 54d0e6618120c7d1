#include "ui/common/icons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <set>
#include <string>

namespace lettora::ui {
namespace {

Icon iconAt(int i) {
    return static_cast<Icon>(i);
}

// Pixels of `image` that are not transparent, and whether every mostly opaque one has `color`'s
// RGB (faint edge pixels lose precision to premultiplied alpha).
struct Coverage {
    int painted = 0;
    bool allInColor = true;
};

Coverage coverage(const QImage& image, const QColor& color) {
    Coverage c;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor px = argb.pixelColor(x, y);
            if (px.alpha() == 0) {
                continue;
            }
            ++c.painted;
            const bool other = std::abs(px.red() - color.red()) > 2 ||
                               std::abs(px.green() - color.green()) > 2 ||
                               std::abs(px.blue() - color.blue()) > 2;
            if (px.alpha() >= 128 && other) {
                c.allInColor = false;
            }
        }
    }
    return c;
}

TEST(Icons, EveryIconHasItsOwnShippedSvgFileAndName) {
    std::set<std::string> names;
    std::set<std::string> files;
    for (int i = 0; i < kIconCount; ++i) {
        const std::string name = iconName(iconAt(i));
        const std::string file = iconFile(iconAt(i));
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "name used twice";
        EXPECT_TRUE(files.insert(file).second) << "file used twice: " << file;
        const QString path =
            QStringLiteral(LETTORA_ASSET_DIR "/icons/") + QString::fromStdString(file);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        QSvgRenderer svg(f.readAll());
        EXPECT_TRUE(svg.isValid()) << path.toStdString();
    }
    EXPECT_STREQ(iconName(iconAt(kIconCount)), "");
}

// Every icon paints a visible shape, tinted entirely in the colour asked for, inside its square.
TEST(Icons, PixmapsAreTintedShapesOfTheRequestedSize) {
    const QColor colors[] = {QColor(0x16, 0x23, 0x4F), QColor(0xFF, 0xC7, 0x3A)};
    for (int i = 0; i < kIconCount; ++i) {
        SCOPED_TRACE(iconName(iconAt(i)));
        for (const QColor& color : colors) {
            const QPixmap pix = iconPixmap(iconAt(i), 24, color, 2.0);
            ASSERT_EQ(pix.size(), QSize(48, 48));
            EXPECT_DOUBLE_EQ(pix.devicePixelRatio(), 2.0);
            const Coverage c = coverage(pix.toImage(), color);
            // At least a few percent of the square is ink, and none of it is another colour.
            EXPECT_GT(c.painted, 48 * 48 / 20);
            EXPECT_TRUE(c.allInColor);
        }
    }
    EXPECT_TRUE(iconPixmap(Icon::star, 0, Qt::black).isNull());
    EXPECT_TRUE(iconPixmap(Icon::star, 24, Qt::black, 0).isNull());
}

TEST(Icons, TranslucentColourKeepsItsAlpha) {
    const QImage image = iconPixmap(Icon::star, 48, QColor(255, 0, 0, 128)).toImage();
    int maxAlpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            maxAlpha = std::max(maxAlpha, image.pixelColor(x, y).alpha());
        }
    }
    EXPECT_NEAR(maxAlpha, 128, 2);
}

// paintIcon draws in the largest square centred in the rectangle, at the painter's scale.
TEST(Icons, PaintIconFillsTheCentredSquareOnly) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(2, 2);
        paintIcon(p, Icon::grid, QRectF(0, 0, 100, 50), Qt::black);
    }
    // The square is x 25..75, y 0..50 in painter units: 50..150 x 0..100 in pixels.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GE(left, 50);
    EXPECT_LE(right, 150);
    EXPECT_LT(left, 80);
    EXPECT_GT(right, 120);
}

}  // namespace
}  // namespace lettora::ui
