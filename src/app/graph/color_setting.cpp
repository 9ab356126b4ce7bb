// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/color_setting.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

#include "paint/graph_drawing.h"

namespace md::graph {
namespace {

// A colour row's sample: filled with the colour, or for the line colour a
// two-pixel line across the middle.
class Swatch : public QWidget {
  public:
    Swatch(const QColor* colour, bool line, QWidget* parent)
        : QWidget(parent), colour_(colour), line_(line) {
        setMinimumSize(60, 20);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (line_) {
            painter.fillRect(rect(), palette().window());
            painter.setPen(QPen(*colour_, 2));
            painter.drawLine(0, height() / 2, width(), height() / 2);
        } else {
            painter.fillRect(rect(), *colour_);
        }
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

  private:
    const QColor* colour_;
    bool line_;
};

constexpr std::array<const char*, 5> kColourLabels{"Background Color", "Border Color", "Grid Color",
                                                   "Line Color", "Point Color"};
constexpr int kLineRow = 3;

}  // namespace

CColorSetting::CColorSetting(const recordings::CMyZeripDoc* doc, const GraphSettings& settings,
                             const paint::AxisSet& preview_axes, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      preview_(new CGraphDlg(doc, this)),
      maximum_(new QLineEdit(QString::number(settings.maximum), this)),
      minimum_(new QLineEdit(QString::number(settings.minimum), this)),
      automatic_(new QRadioButton(QStringLiteral("Auto"), this)),
      manual_(new QRadioButton(QStringLiteral("Manual"), this)),
      mark_points_(new QCheckBox(QStringLiteral("Mark Points"), this)),
      choose_colour_([](const QColor& current, QWidget* over) -> std::optional<QColor> {
          const QColor chosen = QColorDialog::getColor(current, over);
          return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
      }),
      tell_([](const QString& text, QWidget* over) {
          QMessageBox::information(over, QStringLiteral("Tip"), text);
      }) {
    setWindowTitle(QStringLiteral("Settings"));

    // The preview draws the recording in the dialog's colours, with the Y
    // range of the window's graph; it takes no mouse. Its plot is high
    // enough for the eleven Y labels to stand a line apart.
    const QFontMetrics label_font = QFontMetrics(paint::LabelFont(CGraphDlg::kFontHeight));
    preview_->setMinimumSize(
        360, 2 * CGraphDlg::kTopMargin + 10 * (label_font.height() + label_font.leading() + 2));
    preview_->setEnabled(false);
    preview_->SetYRange(preview_axes.y_max, preview_axes.y_min);

    auto* colours = new QGroupBox(this);
    auto* grid = new QGridLayout(colours);
    for (int row = 0; row < static_cast<int>(kColourLabels.size()); ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(kColourLabels[row]), colours), row, 0);
        auto* swatch = new Swatch(&colourOf(row), row == kLineRow, colours);
        swatches_.append(swatch);
        grid->addWidget(swatch, row, 1);
        auto* choose = new QPushButton(QStringLiteral("..."), colours);
        choose->setAccessibleName(QString::fromLatin1(kColourLabels[row]));
        connect(choose, &QPushButton::clicked, this, [this, row] { chooseColour(row); });
        grid->addWidget(choose, row, 2);
    }

    auto* scale = new QGroupBox(QStringLiteral("Y Scale"), this);
    auto* form = new QFormLayout(scale);
    auto* modes = new QHBoxLayout;
    modes->addWidget(automatic_);
    modes->addWidget(manual_);
    form->addRow(modes);
    for (QLineEdit* edit : {maximum_, minimum_}) {
        edit->setValidator(new QIntValidator(-5000, 5000, edit));
    }
    form->addRow(QStringLiteral("Maximum"), maximum_);
    form->addRow(QStringLiteral("Minimum"), minimum_);
    connect(manual_, &QRadioButton::toggled, this, &CColorSetting::setManual);

    mark_points_->setChecked(settings_.mark_points);
    connect(mark_points_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.mark_points = on;
        preview_->picture().mark_points = on;
        preview_->redrawAll();
    });
    preview_->picture().mark_points = settings_.mark_points;

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CColorSetting::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CColorSetting::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(colours);
    auto* right = new QVBoxLayout;
    right->addWidget(scale);
    right->addWidget(mark_points_);
    right->addStretch();
    middle->addLayout(right);
    layout->addLayout(middle);
    layout->addWidget(buttons);

    (settings_.automatic ? automatic_ : manual_)->setChecked(true);
    setManual(!settings_.automatic);
    showColours();
}

QColor& CColorSetting::colourOf(int row) {
    paint::GraphColours& c = settings_.colours;
    std::array<QColor*, 5> rows{&c.background_colour, &c.border_colour, &c.grid_colour,
                                &c.line_colour, &c.point_colour};
    return *rows.at(static_cast<std::size_t>(row));
}

void CColorSetting::chooseColour(int row) {
    if (const std::optional<QColor> chosen = choose_colour_(colourOf(row), this)) {
        colourOf(row) = *chosen;
        showColours();
    }
}

void CColorSetting::showColours() {
    preview_->colours() = settings_.colours;
    preview_->redrawAll();
    for (QWidget* swatch : swatches_) {
        swatch->update();
    }
}

void CColorSetting::setManual(bool manual) {
    settings_.automatic = !manual;
    maximum_->setEnabled(manual);
    minimum_->setEnabled(manual);
}

// The limits are read only when they are used: the greyed fields of an
// automatic scale keep whatever they hold.
void CColorSetting::accept() {
    if (settings_.automatic) {
        QDialog::accept();
        return;
    }
    int maximum = settings_.maximum;
    int minimum = settings_.minimum;
    if (const std::optional<QString> problem =
            ManualLimitsProblem(maximum_->text(), minimum_->text(), maximum, minimum)) {
        tell_(*problem, this);
        return;  // the dialog stays open
    }
    settings_.maximum = maximum;
    settings_.minimum = minimum;
    QDialog::accept();
}

}  // namespace md::graph
