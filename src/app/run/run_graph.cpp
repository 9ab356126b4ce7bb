// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run/run_graph.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "core/run/run_view.h"

namespace md::run_ui {
namespace {

// A drag shorter than this along an axis is a click.
constexpr int kShortestDrag = 5;
// Scale of one Big or Small click: 2.0 for Big and its reciprocal 0.5 for Small.
constexpr double kStepFactor = 2.0;
constexpr double kWheelFactor = 1.25;

}  // namespace

// The tool stays Show until setTool() is called. The card is a child for ownership only:
// Qt::ToolTip makes it a top-level window, so it can reach past the graph's edges and is placed in
// screen coordinates.
RunGraph::RunGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RunGraph"));
    setMinimumSize(400, 240);
    // Without tracking, move events arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
    card_ = new QLabel(this, Qt::ToolTip);
    card_->setObjectName(QStringLiteral("RunPointCard"));
    card_->setMargin(6);
    card_->hide();
}

// Keeps only the pointer, so the run must outlive its time here. With null the old window stays,
// but windowChanged() is still emitted and listeners can clear what they show.
void RunGraph::setRun(const run::Run* run) {
    picture_.run = run;
    showAll();
}

void RunGraph::setTool(RunTool tool) {
    tool_ = tool;
    card_->hide();
    setCursor(tool == RunTool::Show ? Qt::ArrowCursor : Qt::CrossCursor);
}

void RunGraph::showAll() {
    if (picture_.run != nullptr) {
        picture_.window = run::WholeRunWindow(*picture_.run);
    }
    zoomed_ = false;
    changed();
}

// Call after points were added. windowChanged() goes out even when the window stays put, because
// new points may fall inside it.
void RunGraph::runGrew() {
    if (picture_.run == nullptr) {
        return;
    }
    const run::RunWindow whole = run::WholeRunWindow(*picture_.run);
    // A zoomed window keeps its times and ranges and only gains bands, since layout() counts one
    // band per entry of values. With 2 entries and a run of 3 units, the loop appends
    // whole.values[2] alone.
    if (!zoomed_) {
        picture_.window = whole;
    } else {
        // A unit new to the run gets its band with the whole of its values.
        for (std::size_t unit = picture_.window.values.size(); unit < whole.values.size(); ++unit) {
            picture_.window.values.push_back(whole.values[unit]);
        }
    }
    changed();
}

// Worked out afresh on each call, so a resize or a new unit needs no cached geometry to be
// renewed.
paint::RunLayout RunGraph::layout() const {
    return paint::LayOutRun(rect(), picture_.window.values.size());
}

// Each change to the window ends here, so picture and listeners stay in step. The repaint is only
// scheduled; the signal goes out at once.
void RunGraph::changed() {
    update();
    emit windowChanged();
}

void RunGraph::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paint::DrawRun(picture_, rect(), painter);
    if (!drag_start_ || !drag_band_ || tool_ == RunTool::Move) {
        return;
    }
    const paint::RunLayout lay = layout();
    const QRect band = lay.bands[*drag_band_];
    // normalized() lets a drag run up or to the left. XBig and Fft then stretch the area to the
    // band's height, YBig to its width, and Rect keeps it as dragged.
    QRect area = QRect(*drag_start_, drag_now_).normalized();
    if (tool_ == RunTool::XBig || tool_ == RunTool::Fft) {
        area = QRect(area.left(), band.top(), area.width(), band.height());
    } else if (tool_ == RunTool::YBig) {
        area = QRect(band.left(), area.top(), band.width(), area.height());
    }
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(tool_ == RunTool::Fft ? QColor(0, 0, 255, 40) : QColor(255, 255, 255, 40));
    painter.drawRect(area.intersected(band));
}

void RunGraph::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const std::optional<std::size_t> band = paint::BandAt(layout(), at.y());
    // Past this test the run is not null and the band exists, which click() and showCard() rely
    // on. BandAt() looks at the height only, so plot.contains() also turns away presses beside the
    // plot.
    if (event->button() != Qt::LeftButton || picture_.run == nullptr || !band ||
        !layout().plot.contains(at)) {
        return;
    }
    card_->hide();
    // These tools act on the press and leave drag_start_ unset, so the move and release that
    // follow do nothing.
    if (tool_ == RunTool::Show || tool_ == RunTool::Big || tool_ == RunTool::Small) {
        click(at, *band);
        return;
    }
    drag_start_ = at;
    drag_now_ = at;
    drag_band_ = band;
}

void RunGraph::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_start_ || !drag_band_) {
        return;
    }
    const QPoint at = event->position().toPoint();
    if (tool_ == RunTool::Move) {
        const paint::RunLayout lay = layout();
        const QRect band = lay.bands[*drag_band_];
        run::RunWindow& window = picture_.window;
        // The shift is old position minus new, so the graph follows the pointer. If the last
        // position reads 10 s and the new one 12 s, the shift is -2 and a window of 0..60 becomes
        // -2..58, with 10 s under the pointer again.
        const double seconds =
            paint::TimeAtX(lay, window, drag_now_.x()) - paint::TimeAtX(lay, window, at.x());
        window.start += seconds;
        window.end += seconds;
        run::ValueRange& range = window.values[*drag_band_];
        const double value =
            paint::ValueAtY(band, range, drag_now_.y()) - paint::ValueAtY(band, range, at.y());
        range.min += value;
        range.max += value;
        zoomed_ = true;
        // Each move is measured from the previous one, because the window has already shifted by
        // then.
        drag_now_ = at;
        changed();
        return;
    }
    drag_now_ = at;
    update();
}

void RunGraph::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_start_ || !drag_band_) {
        return;
    }
    // The drag ends before what it does (the FFT dialog is modal).
    const QPoint start = *drag_start_;
    const std::size_t band = *drag_band_;
    drag_start_.reset();
    drag_band_.reset();
    update();
    finishDrag(start, band, event->position().toPoint());
}

void RunGraph::finishDrag(QPoint start, std::size_t band_index, QPoint end) {
    // Move has already been applied step by step in mouseMoveEvent().
    if (tool_ == RunTool::Move) {
        return;
    }
    const paint::RunLayout lay = layout();
    const QRect band = lay.bands[band_index];
    run::RunWindow& window = picture_.window;
    // Each axis is judged alone: a Rect drag of 40 pixels across and 3 down changes the times and
    // leaves the values.
    const bool across = std::abs(end.x() - start.x()) >= kShortestDrag;
    const bool down = std::abs(end.y() - start.y()) >= kShortestDrag;
    // a and b follow the drag's direction, so b is the earlier time after a drag to the left; the
    // FFT signal puts them in order.
    const double a = paint::TimeAtX(lay, window, start.x());
    const double b = paint::TimeAtX(lay, window, end.x());
    if (tool_ == RunTool::Fft) {
        if (across) {
            emit fftSelected(band_index, std::min(a, b), std::max(a, b));
        }
        return;
    }
    run::ValueRange& range = window.values[band_index];
    const double top = paint::ValueAtY(band, range, start.y());
    const double bottom = paint::ValueAtY(band, range, end.y());
    bool moved = false;
    if (across && (tool_ == RunTool::XBig || tool_ == RunTool::Rect)) {
        moved = run::ShowTimes(window, a, b) || moved;
    }
    if (down && (tool_ == RunTool::YBig || tool_ == RunTool::Rect)) {
        // The call stands before "|| moved" so that it still runs when the times have already
        // changed.
        moved = run::ShowValues(range, top, bottom) || moved;
    }
    if (moved) {
        zoomed_ = true;
        changed();
    }
}

void RunGraph::click(QPoint at, std::size_t band) {
    if (tool_ == RunTool::Show) {
        showCard(at, band);
        return;
    }
    const paint::RunLayout lay = layout();
    run::RunWindow& window = picture_.window;
    const double factor = tool_ == RunTool::Big ? kStepFactor : 1.0 / kStepFactor;
    // The anchor is read from the window as the user clicked it, before either zoom alters it.
    const double time = paint::TimeAtX(lay, window, at.x());
    const double value = paint::ValueAtY(lay.bands[band], window.values[band], at.y());
    run::ZoomTime(window, time, factor);
    run::ZoomValues(window.values[band], value, factor);
    zoomed_ = true;
    changed();
}

void RunGraph::showCard(QPoint at, std::size_t band) {
    const paint::RunLayout lay = layout();
    const run::RunWindow& window = picture_.window;
    // Only points between the window's start and end are candidates. With none, the card stays
    // hidden, as the press left it.
    const std::optional<std::size_t> index = run::NearestPoint(
        *picture_.run, band, paint::TimeAtX(lay, window, at.x()), window.start, window.end);
    if (!index) {
        return;
    }
    QStringList lines;
    for (const std::string& line : run::PointCardLines(*picture_.run, *index)) {
        lines << QString::fromStdString(line);
    }
    card_->setText(lines.join(QLatin1Char('\n')));
    card_->adjustSize();
    // The card lines up with the point's own time, not with the click, while its height follows
    // the click.
    const double x = paint::XOfTime(lay, window, picture_.run->store().time(*index));
    card_->move(mapToGlobal(QPoint(static_cast<int>(x) + 12, at.y() + 12)));
    card_->show();
    update();
}

void RunGraph::wheelEvent(QWheelEvent* event) {
    if (picture_.run == nullptr || event->angleDelta().y() == 0) {
        return;
    }
    // Only the direction counts: each event zooms by 1.25 or 0.8, however large its delta.
    const double factor = event->angleDelta().y() > 0 ? kWheelFactor : 1.0 / kWheelFactor;
    run::ZoomTime(picture_.window, paint::TimeAtX(layout(), picture_.window, event->position().x()),
                  factor);
    zoomed_ = true;
    changed();
}

}  // namespace md::run_ui
