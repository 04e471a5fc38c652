#include "about_pictures.h"

// The system's headers before Qt's, whose "slots" would otherwise rename a parameter.
#include "shell/about.h"

#include "forms/qt/pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>

namespace {

// Reeds: a few thin blades leaning from a base line.
void drawReeds(QPainter& p, QPointF base, double height, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    const double leans[] = {-0.25, -0.1, 0.05, 0.2};
    for (int i = 0; i < 4; ++i) {
        const QPointF foot = base + QPointF(i * width * 2.5, 0);
        const double h = height * (0.75 + 0.08 * i);
        QPainterPath blade(foot);
        blade.quadTo(foot + QPointF(0, -h * 0.6), foot + QPointF(leans[i] * h, -h));
        p.drawPath(blade);
    }
}

// A boat: a curved hull under a sail, white on the mark's blue.
void drawBoat(QPainter& p, QRectF r)
{
    QPainterPath hull;
    hull.moveTo(r.left(), r.top() + r.height() * 0.62);
    hull.lineTo(r.right(), r.top() + r.height() * 0.62);
    hull.quadTo(r.right() - r.width() * 0.12, r.bottom(), r.center().x(), r.bottom());
    hull.quadTo(r.left() + r.width() * 0.12, r.bottom(), r.left(), r.top() + r.height() * 0.62);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(hull);
    QPainterPath sail;
    sail.moveTo(r.center().x(), r.top());
    sail.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    sail.lineTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.55);
    sail.closeSubpath();
    p.setBrush(QColor(250, 215, 110));
    p.drawPath(sail);
}

void drawProduct(QPainter& p, QSize size)
{
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(60, 110, 190));
    sky.setColorAt(1, QColor(25, 55, 120));
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(sky);
    const double radius = size.width() / 6.0;
    p.drawRoundedRect(r, radius, radius);
    // water under the boat
    p.setPen(QPen(QColor(150, 195, 240), std::max(1.0, size.height() / 24.0)));
    const double water = r.top() + r.height() * 0.8;
    p.drawLine(QPointF(r.left() + r.width() * 0.12, water), QPointF(r.right() - r.width() * 0.12, water));
    drawBoat(p, QRectF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.2, r.width() * 0.56,
                       r.height() * 0.52));
    drawReeds(p, QPointF(r.left() + r.width() * 0.1, water), r.height() * 0.45, QColor(120, 200, 110),
              std::max(1.0, size.width() / 24.0));
}

void drawBackground(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient light(r.topLeft(), r.bottomLeft());
    light.setColorAt(0, QColor(250, 252, 255));
    light.setColorAt(1, QColor(222, 232, 246));
    p.fillRect(r, light);
    // a band down the left behind the product's mark
    QLinearGradient band(r.topLeft(), QPointF(r.width() * 0.16, 0));
    band.setColorAt(0, QColor(200, 218, 242));
    band.setColorAt(1, QColor(200, 218, 242, 0));
    p.fillRect(QRectF(0, 0, r.width() * 0.16, r.height()), band);
    // faint reeds and water in the lower left corner, away from the texts and the buttons
    const QPointF base(r.width() * 0.04, r.height() * 0.97);
    drawReeds(p, base, r.height() * 0.28, QColor(150, 185, 150, 120), 2.0);
    p.setPen(QPen(QColor(160, 190, 225, 140), 1.5));
    for (int i = 0; i < 3; ++i) {
        const double y = r.height() * (0.9 + 0.035 * i);
        QPainterPath wave(QPointF(0, y));
        for (double x = 0; x < r.width() * 0.45; x += 24) {
            wave.quadTo(QPointF(x + 6, y - 3), QPointF(x + 12, y));
            wave.quadTo(QPointF(x + 18, y + 3), QPointF(x + 24, y));
        }
        p.drawPath(wave);
    }
}

} // namespace

void addAboutPictures(forms::qt::Pictures& pictures)
{
    pictures.add(std::string(shell::kProductPicture), drawProduct);
    pictures.add(std::string(shell::kAboutBackground), drawBackground);
}
