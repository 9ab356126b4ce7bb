// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "app/graph/graph_settings.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace md::recordings {
class CMyZeripDoc;
}  // namespace md::recordings

namespace md::graph {

// "Settings": the colours, point marks and Y scale of one recording window's
// graph, with a preview that draws the recording in the dialog's colours.
// OK checks the manual limits and stays open with a message when they are
// wrong; Cancel changes nothing (the caller applies settings() after OK).
class CColorSetting : public QDialog {
    Q_OBJECT
  public:
    // Picks a colour starting from the current one; nothing when cancelled.
    using ColourChooser = std::function<std::optional<QColor>(const QColor&, QWidget*)>;
    // Shows a message over the dialog ("Tip").
    using Teller = std::function<void(const QString&, QWidget*)>;

    // `preview_axes` are the Y ranges of the window's graph, which the
    // preview keeps.
    CColorSetting(const recordings::CMyZeripDoc* doc, const GraphSettings& settings,
                  const paint::AxisSet& preview_axes, QWidget* parent = nullptr);

    const GraphSettings& settings() const { return settings_; }
    CGraphDlg& preview() const { return *preview_; }
    QLineEdit& maximumEdit() const { return *maximum_; }
    QLineEdit& minimumEdit() const { return *minimum_; }
    QRadioButton& automaticButton() const { return *automatic_; }
    QRadioButton& manualButton() const { return *manual_; }
    QCheckBox& markPointsBox() const { return *mark_points_; }
    // The "..." button of a colour row: 0 background, 1 border, 2 grid,
    // 3 line, 4 point.
    void chooseColour(int row);

    void setColourChooser(ColourChooser chooser) { choose_colour_ = std::move(chooser); }
    void setTeller(Teller teller) { tell_ = std::move(teller); }

  public slots:
    void accept() override;

  private:
    QColor& colourOf(int row);
    void showColours();
    void setManual(bool manual);

    GraphSettings settings_;
    CGraphDlg* preview_;
    QLineEdit* maximum_;
    QLineEdit* minimum_;
    QRadioButton* automatic_;
    QRadioButton* manual_;
    QCheckBox* mark_points_;
    QList<QWidget*> swatches_;
    ColourChooser choose_colour_;
    Teller tell_;
};

}  // namespace md::graph
