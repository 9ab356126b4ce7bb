// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/tool_icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <cmath>
#include <utility>

namespace md::shell {
namespace {

// Every glyph is drawn on a 32x32 design grid and scaled to the requested size.
constexpr qreal kGrid = 32.0;

class GlyphPainter {
  public:
    explicit GlyphPainter(QPainter& painter) : p_(painter) {}

    void pen(QColor color, qreal width = 2.0) {
        p_.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void fill(QColor color) { p_.setBrush(color); }
    void noFill() { p_.setBrush(Qt::NoBrush); }
    QPainter& painter() { return p_; }

    void arrow(QPointF from, QPointF to, qreal head = 4.0) {
        p_.drawLine(from, to);
        const QLineF line(to, from);
        QLineF wing1 = line;
        wing1.setLength(head);
        wing1.setAngle(line.angle() + 35);
        QLineF wing2 = line;
        wing2.setLength(head);
        wing2.setAngle(line.angle() - 35);
        p_.drawLine(wing1);
        p_.drawLine(wing2);
    }
    void magnifier(QPointF centre, qreal radius) {
        pen(QColor(40, 40, 60), 2.2);
        fill(QColor(220, 236, 250));
        p_.drawEllipse(centre, radius, radius);
        pen(QColor(120, 80, 30), 3.2);
        const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
        p_.drawLine(handle, handle + QPointF(radius * 0.8, radius * 0.8));
    }

  private:
    QPainter& p_;
};

const QColor kInk(45, 52, 70);
const QColor kPaper(250, 250, 244);
const QColor kGreen(40, 160, 70);
const QColor kRed(205, 45, 45);
const QColor kBlue(45, 110, 200);
const QColor kAmber(235, 175, 45);

void DrawMeter(GlyphPainter& g) {
    QPainter& p = g.painter();
    g.pen(QColor(30, 30, 30), 1.2);
    g.fill(QColor(245, 190, 40));
    p.drawRoundedRect(QRectF(6, 1.5, 20, 29), 4, 4);
    g.fill(QColor(128, 140, 128));
    p.drawRoundedRect(QRectF(9, 4.5, 14, 9), 1.5, 1.5);
    g.pen(QColor(20, 30, 20), 1.4);
    p.drawLine(QPointF(11, 11), QPointF(13, 7));
    p.drawLine(QPointF(15, 7), QPointF(15, 11));
    p.drawLine(QPointF(17, 7), QPointF(21, 7));
    p.drawLine(QPointF(19, 7), QPointF(19, 11));
    g.pen(QColor(30, 30, 30), 1.2);
    g.fill(QColor(60, 60, 66));
    p.drawEllipse(QPointF(16, 21), 5.5, 5.5);
    g.pen(QColor(240, 240, 240), 1.6);
    p.drawLine(QPointF(16, 21), QPointF(19, 17.5));
}

void DrawGlyph(GlyphPainter& g, ToolGlyph glyph) {
    QPainter& p = g.painter();
    switch (glyph) {
        case ToolGlyph::Open: {
            g.pen(kInk, 1.6);
            g.fill(kAmber.darker(115));
            p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {27, 11}, {27, 26}, {3, 26}}));
            g.fill(kAmber);
            p.drawPolygon(QPolygonF({{3, 26}, {8, 15}, {31, 15}, {27, 26}}));
            break;
        }
        case ToolGlyph::Save: {
            g.pen(kInk, 1.6);
            g.fill(kBlue);
            p.drawPolygon(QPolygonF({{4, 4}, {24, 4}, {28, 8}, {28, 28}, {4, 28}}));
            g.fill(kPaper);
            p.drawRect(QRectF(9, 4, 13, 8));
            p.drawRect(QRectF(8, 17, 16, 11));
            g.pen(kInk, 1.2);
            p.drawLine(QPointF(11, 21), QPointF(21, 21));
            p.drawLine(QPointF(11, 24), QPointF(21, 24));
            break;
        }
        case ToolGlyph::Export: {
            g.pen(kInk, 1.4);
            g.fill(kPaper);
            p.drawRect(QRectF(3, 4, 18, 24));
            g.pen(kGreen, 1.2);
            for (int row = 0; row < 4; ++row) {
                p.drawLine(QPointF(6, 10 + row * 4.5), QPointF(18, 10 + row * 4.5));
            }
            p.drawLine(QPointF(12, 7), QPointF(12, 25));
            g.pen(kGreen.darker(120), 2.6);
            g.arrow(QPointF(17, 16), QPointF(30, 16), 5);
            break;
        }
        case ToolGlyph::Start: {
            g.pen(kGreen.darker(140), 1.4);
            g.fill(kGreen);
            p.drawPolygon(QPolygonF({{9, 5}, {27, 16}, {9, 27}}));
            break;
        }
        case ToolGlyph::Stop: {
            g.pen(kRed.darker(140), 1.4);
            g.fill(kRed);
            p.drawRoundedRect(QRectF(7, 7, 18, 18), 2.5, 2.5);
            break;
        }
        case ToolGlyph::PrintGraph: {
            g.pen(kInk, 1.4);
            g.fill(kPaper);
            p.drawRect(QRectF(9, 3, 14, 10));
            g.fill(QColor(150, 156, 170));
            p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
            g.fill(kPaper);
            p.drawRect(QRectF(8, 19, 16, 10));
            g.pen(kBlue, 1.5);
            g.noFill();
            p.drawPolyline(QPolygonF({{10, 27}, {13, 23}, {16, 25}, {19, 21}, {22, 23}}));
            break;
        }
        case ToolGlyph::About: {
            g.pen(kBlue.darker(130), 1.6);
            g.fill(kBlue);
            p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
            g.pen(Qt::white, 3.2);
            p.drawLine(QPointF(16, 14), QPointF(16, 23));
            p.drawPoint(QPointF(16, 9));
            break;
        }
        case ToolGlyph::Move: {
            g.pen(kInk, 2.2);
            g.arrow(QPointF(16, 16), QPointF(16, 3));
            g.arrow(QPointF(16, 16), QPointF(16, 29));
            g.arrow(QPointF(16, 16), QPointF(3, 16));
            g.arrow(QPointF(16, 16), QPointF(29, 16));
            break;
        }
        case ToolGlyph::Rect: {
            QPen dashed(kInk, 1.6, Qt::DashLine);
            p.setPen(dashed);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3, 3, 17, 14));
            g.magnifier(QPointF(18, 18), 6);
            break;
        }
        case ToolGlyph::YBig: {
            g.pen(kInk, 2.2);
            g.arrow(QPointF(16, 16), QPointF(16, 3));
            g.arrow(QPointF(16, 16), QPointF(16, 29));
            g.pen(kBlue, 1.6);
            p.drawLine(QPointF(7, 16), QPointF(25, 16));
            break;
        }
        case ToolGlyph::XBig: {
            g.pen(kInk, 2.2);
            g.arrow(QPointF(16, 16), QPointF(3, 16));
            g.arrow(QPointF(16, 16), QPointF(29, 16));
            g.pen(kBlue, 1.6);
            p.drawLine(QPointF(16, 7), QPointF(16, 25));
            break;
        }
        case ToolGlyph::Big:
        case ToolGlyph::Small: {
            g.magnifier(QPointF(13, 13), 9);
            g.pen(kInk, 2.2);
            p.drawLine(QPointF(9, 13), QPointF(17, 13));
            if (glyph == ToolGlyph::Big) {
                p.drawLine(QPointF(13, 9), QPointF(13, 17));
            }
            break;
        }
        case ToolGlyph::Show: {
            g.pen(kInk, 1.4);
            g.fill(QColor(255, 250, 205));
            p.drawRoundedRect(QRectF(12, 3, 17, 13), 2, 2);
            g.pen(kBlue, 1.8);
            p.drawLine(QPointF(15, 7.5), QPointF(26, 7.5));
            p.drawLine(QPointF(15, 11.5), QPointF(23, 11.5));
            g.pen(kRed, 1.8);
            p.drawLine(QPointF(3, 22), QPointF(15, 22));
            p.drawLine(QPointF(9, 16), QPointF(9, 28));
            g.noFill();
            p.drawEllipse(QPointF(9, 22), 3, 3);
            break;
        }
        case ToolGlyph::All: {
            g.pen(kInk, 1.6);
            g.noFill();
            p.drawRect(QRectF(9, 9, 14, 14));
            g.pen(kBlue, 2.0);
            g.arrow(QPointF(9, 9), QPointF(3, 3));
            g.arrow(QPointF(23, 9), QPointF(29, 3));
            g.arrow(QPointF(9, 23), QPointF(3, 29));
            g.arrow(QPointF(23, 23), QPointF(29, 29));
            break;
        }
        case ToolGlyph::Fft: {
            g.pen(kInk, 1.4);
            p.drawLine(QPointF(3, 28), QPointF(29, 28));
            g.pen(kGreen.darker(130), 1.0);
            g.fill(kGreen);
            const qreal heights[] = {6, 20, 12, 16, 7, 10};
            for (int bar = 0; bar < 6; ++bar) {
                p.drawRect(QRectF(4 + bar * 4.2, 28 - heights[bar], 3.2, heights[bar]));
            }
            break;
        }
        case ToolGlyph::AppIcon:
            DrawMeter(g);
            break;
    }
}

// The disabled look: the glyph in the greys of disabled text, its darkest
// lines as dark as that text on the tool bar and its light fills fading into
// the bar, so that it reads as unavailable as the text beside it does.
QImage Faded(QImage glyph) {
    const QPalette palette = QGuiApplication::palette();
    const QColor bar = palette.color(QPalette::Disabled, QPalette::Window);
    const QColor text = palette.color(QPalette::Disabled, QPalette::WindowText);
    glyph = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            const QRgb pixel = line[x];
            const double ink = 1.0 - qGray(pixel) / 255.0;  // 1 for black, 0 for white
            const auto mix = [ink](int light, int dark) {
                return static_cast<int>(std::lround(light + (dark - light) * ink));
            };
            line[x] = qRgba(mix(bar.red(), text.red()), mix(bar.green(), text.green()),
                            mix(bar.blue(), text.blue()), qAlpha(pixel));
        }
    }
    return glyph;
}

class GlyphIconEngine : public QIconEngine {
  public:
    explicit GlyphIconEngine(ToolGlyph glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        if (mode == QIcon::Disabled) {
            const qreal ratio =
                painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
            painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
            return;
        }
        drawGlyph(*painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                         qreal scale) override {
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            drawGlyph(painter, image.rect());
        }
        QPixmap pixmap =
            QPixmap::fromImage(mode == QIcon::Disabled ? Faded(std::move(image)) : image);
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_); }

  private:
    void drawGlyph(QPainter& painter, const QRect& rect) const {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = qMin(rect.width(), rect.height());
        painter.translate(rect.x() + (rect.width() - side) / 2.0,
                          rect.y() + (rect.height() - side) / 2.0);
        painter.scale(side / kGrid, side / kGrid);
        GlyphPainter glyph_painter(painter);
        DrawGlyph(glyph_painter, glyph_);
        painter.restore();
    }

    ToolGlyph glyph_;
};

}  // namespace

QIcon ToolIcon(ToolGlyph glyph) {
    return QIcon(new GlyphIconEngine(glyph));
}

}  // namespace md::shell
