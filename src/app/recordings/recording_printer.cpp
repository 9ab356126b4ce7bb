#include "app/recordings/recording_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include "app/graph/graph_dlg.h"
#include "core/recordings/zerip_doc.h"

namespace md::recordings_ui {
namespace {

// The height of a printed line: the font's character height plus its
// external leading.
int LineHeight(const QFontMetrics& metrics) {
    return metrics.height() + metrics.leading();
}

recordings::TextWidth WidthIn(const QFontMetrics& metrics) {
    return [metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

// Texts stand with their top-left corner at the given point, on a
// transparent background.
void PaintTexts(QPainter& painter, const std::vector<recordings::PrintedText>& texts) {
    const int ascent = painter.fontMetrics().ascent();
    for (const recordings::PrintedText& text : texts) {
        painter.drawText(QPoint(text.x, text.y + ascent), QString::fromStdString(text.text));
    }
}

}  // namespace

recordings::PrintMoment PrintMomentOf(const QDateTime& now) {
    return {now.date().year(), now.date().month(),  now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

int PrintData(QPagedPaintDevice& device, const recordings::CMyZeripDoc& doc,
              const recordings::PrintMoment& now) {
    if (doc.list0().empty()) {
        return 0;
    }
    QPainter painter(&device);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, recordings::DataFontHeight(device.height())));
    font.setWeight(QFont::ExtraLight);
    painter.setFont(font);
    const recordings::PageMetrics page{device.width(), device.height(),
                                       LineHeight(painter.fontMetrics())};
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<recordings::PrintedPage> pages =
        recordings::PrintDataPages(doc, page, WidthIn(metrics), now);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.newPage();
        }
        PaintTexts(painter, pages[i].texts);
        for (const recordings::PrintedRule& rule : pages[i].rules) {
            painter.drawLine(rule.x1, rule.y, rule.x2, rule.y);
        }
    }
    return static_cast<int>(pages.size());
}

bool PrintGraph(QPagedPaintDevice& device, graph::CGraphDlg& graph,
                const recordings::CMyZeripDoc& doc, const recordings::PrintMoment& now) {
    QPainter painter(&device);
    const QFont default_font = painter.font();
    const QFontMetrics metrics = painter.fontMetrics();
    const recordings::PageMetrics page{device.width(), device.height(), LineHeight(metrics)};
    const graph::AxisSet& axes = graph.axes();
    const recordings::ScreenScales screen{axes.width_px, axes.height_px, axes.x_scale,
                                          axes.y_scale};
    const auto layout = recordings::PrintGraphLayout(doc, page, screen, WidthIn(metrics), now);
    if (!layout) {
        return false;
    }
    graph.DrawGraph(layout->font_height, layout->side_margin, layout->top_margin, true,
                    QRect(0, 0, layout->graph_width, layout->graph_height), layout->x_scale,
                    layout->y_scale, painter);
    painter.setFont(default_font);
    PaintTexts(painter, layout->texts);
    return true;
}

}  // namespace md::recordings_ui
