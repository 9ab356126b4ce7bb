// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/printed_page.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace md::paint {

// Gives the core's page layouts the font measures they work from and paints the pages they return.
// The layouts place texts by their top-left corner in device pixels, and PaintTexts and PaintPage
// put them on the device. The font used for measuring must also be current when painting, or the
// texts will not fit their places.
int LineHeight(const QFontMetrics& metrics) {
    return metrics.height() + metrics.leading();
}

recordings::TextWidth WidthIn(const QFontMetrics& metrics) {
    // The metrics are captured by value, so the returned function outlives the caller's
    // QFontMetrics.
    return [metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

recordings::PrintMoment PrintMomentOf(const QDateTime& now) {
    return {now.date().year(), now.date().month(),  now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

recordings::PageMetrics UseTableFont(QPainter& painter, const QPaintDevice& device) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // A pixel size must be above 0, so a very low page still gets 1.
    font.setPixelSize(std::max(1, recordings::DataFontHeight(device.height())));
    font.setWeight(QFont::ExtraLight);
    painter.setFont(font);
    return {device.width(), device.height(), LineHeight(painter.fontMetrics())};
}

void PaintTexts(QPainter& painter, const std::vector<recordings::PrintedText>& texts) {
    painter.setBackgroundMode(Qt::TransparentMode);
    const int ascent = painter.fontMetrics().ascent();
    for (const recordings::PrintedText& text : texts) {
        // drawText wants the baseline, not the top: a text at y 100 with an ascent of 12 is drawn
        // at 112.
        painter.drawText(QPoint(text.x, text.y + ascent), QString::fromStdString(text.text));
    }
}

void PaintPage(QPainter& painter, const recordings::PrintedPage& page) {
    PaintTexts(painter, page.texts);
    for (const recordings::PrintedRule& rule : page.rules) {
        painter.drawLine(rule.x1, rule.y, rule.x2, rule.y);
    }
}

void SetPaperMargins(QPagedPaintDevice& device) {
    constexpr double kMarginMm = 15;
    device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                          QPageLayout::Millimeter);
}

void PreparePrinter(QPrinter& printer) {
    printer.setDocName(QStringLiteral("Multimeter"));
    SetPaperMargins(printer);
}

QColor OnPaper(const QColor& colour) {
    // Relative luminance (ITU-R BT.709); above this a thin line or a small
    // text all but vanishes on white.
    constexpr double kLightest = 0.55;
    const double luminance =
        0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
    if (luminance <= kLightest) {
        return colour;
    }
    // One factor for all three channels keeps their ratios, and so the hue, and brings the
    // luminance down to 0.55. Pure yellow has 0.9278, so its red and green fall to about 0.593.
    const double factor = kLightest / luminance;
    return QColor::fromRgbF(static_cast<float>(colour.redF() * factor),
                            static_cast<float>(colour.greenF() * factor),
                            static_cast<float>(colour.blueF() * factor), colour.alphaF());
}

}  // namespace md::paint
