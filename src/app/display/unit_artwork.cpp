// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/unit_artwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace md::display {

namespace {

constexpr std::array<UnitArtEntry, 38> kUnitArt{{
    {"VDC", 157},     {"mVDC", 177},    {"ADC", 194},     {"mADC", 195},    {"uADC", 192},
    {"VAC", 191},     {"VAC", 186},     {"mVAC", 176},    {"Vdc+ac", 185},  {"mVdc+ac", 178},
    {"uVdc+ac", 184}, {"Adc+ac", 159},  {"mAdc+ac", 170}, {"uAdc+ac", 182}, {"mF", 172},
    {"uF", 183},      {"nF", 162},      {"AAC", 158},     {"mAAC", 187},    {"uAAC", 188},
    {"M\u03a9", 175}, {"K\u03a9", 169}, {"\u03a9", 179},  {"V", 163},       {"MHZ", 173},
    {"MHZ", 173},     {"KHZ", 168},     {"KHZ", 168},     {"HZ", 166},      {"HZ", 166},
    {"\u2109", 164},  {"\u2103", 161},  {"A", 197},       {"mA", 196},      {"uA", 199},
    {"V", 200},       {"mV", 198},      {"VD", 201},
}};

// What each image shows: the quantity in large segments, then the kind of
// signal in small ones, and for image 186 the small low-pass "LO" mark.
struct UnitPicture {
    int image_id;
    const char16_t* quantity;
    const char16_t* kind;
    bool diode = false;
    bool low_pass = false;
};

constexpr std::array<UnitPicture, 35> kPictures{{
    {157, u"V", u"DC"},
    {177, u"mV", u"DC"},
    {194, u"A", u"DC"},
    {195, u"mA", u"DC"},
    {192, u"\u00b5A", u"DC"},
    {191, u"V", u"AC"},
    {186, u"V", u"AC", false, true},
    {176, u"mV", u"AC"},
    {185, u"V", u"DC+AC"},
    {178, u"mV", u"DC+AC"},
    {184, u"\u00b5V", u"DC+AC"},
    {159, u"A", u"DC+AC"},
    {170, u"mA", u"DC+AC"},
    {182, u"\u00b5A", u"DC+AC"},
    {172, u"mF", u""},
    {183, u"\u00b5F", u""},
    {162, u"nF", u""},
    {158, u"A", u"AC"},
    {187, u"mA", u"AC"},
    {188, u"\u00b5A", u"AC"},
    {175, u"M\u03a9", u""},
    {169, u"k\u03a9", u""},
    {179, u"\u03a9", u""},
    {163, u"V", u""},
    {173, u"MHz", u""},
    {168, u"kHz", u""},
    {166, u"Hz", u""},
    {164, u"\u00b0F", u""},
    {161, u"\u00b0C", u""},
    {197, u"A", u""},
    {196, u"mA", u""},
    {199, u"\u00b5A", u""},
    {200, u"V", u""},
    {198, u"mV", u""},
    {201, u"V", u"", true},
}};

constexpr std::array<int, 4> kWideImages{186, 170, 182, 184};

const UnitPicture* FindPicture(int image_id) {
    const auto it = std::find_if(kPictures.begin(), kPictures.end(),
                                 [&](const UnitPicture& p) { return p.image_id == image_id; });
    return it == kPictures.end() ? nullptr : &*it;
}

QFont SegmentFont(int pixel_size, int stretch) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixel_size);
    font.setBold(true);
    font.setStretch(stretch);
    return font;
}

// A diode symbol (triangle against a bar) whose left edge is at x.
void PaintDiode(QPainter& painter, qreal x, qreal mid_y) {
    QPainterPath triangle;
    triangle.moveTo(x, mid_y - 6);
    triangle.lineTo(x + 10, mid_y);
    triangle.lineTo(x, mid_y + 6);
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::black);
    painter.fillRect(QRectF(x + 10, mid_y - 6, 2, 12), Qt::black);
    painter.fillRect(QRectF(x - 4, mid_y - 0.75, 18, 1.5), Qt::black);
}

}  // namespace

std::span<const UnitArtEntry> UnitArtTable() {
    return kUnitArt;
}

std::optional<int> FindUnitArtEntry(const std::string& unit) {
    for (std::size_t i = 0; i < kUnitArt.size(); ++i) {
        if (unit == kUnitArt[i].unit)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::span<const int> UnitImageIds() {
    static const auto kIds = [] {
        std::array<int, kPictures.size()> result{};
        std::transform(kPictures.begin(), kPictures.end(), result.begin(),
                       [](const UnitPicture& p) { return p.image_id; });
        return result;
    }();
    return kIds;
}

QSize UnitImageSize(int image_id) {
    const bool wide =
        std::find(kWideImages.begin(), kWideImages.end(), image_id) != kWideImages.end();
    return QSize(wide ? 64 : 57, 25);
}

void PaintUnitImage(QPainter& painter, int image_id) {
    const UnitPicture* picture = FindPicture(image_id);
    if (picture == nullptr)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);

    const QString quantity = QString::fromUtf16(picture->quantity);
    const QString kind = QString::fromUtf16(picture->kind);
    constexpr qreal kLeft = 3;
    constexpr qreal kBaseline = 20;

    const QFont quantity_font = SegmentFont(19, 100);
    painter.setFont(quantity_font);
    painter.drawText(QPointF(kLeft, kBaseline), quantity);
    qreal x = kLeft + QFontMetricsF(quantity_font).horizontalAdvance(quantity) + 2;

    if (!kind.isEmpty()) {
        const QFont kind_font = SegmentFont(9, kind.size() > 2 ? 85 : 100);
        painter.setFont(kind_font);
        painter.drawText(QPointF(x, kBaseline), kind);
        if (picture->low_pass) {
            // "LO" sits above the kind, over the part only the wide image has.
            painter.drawText(
                QPointF(x + QFontMetricsF(kind_font).horizontalAdvance(kind) + 3, kBaseline - 9),
                QStringLiteral("LO"));
        }
    }
    if (picture->diode)
        PaintDiode(painter, x + 6, kBaseline - 6);
    painter.restore();
}

}  // namespace md::display
