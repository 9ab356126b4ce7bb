// SPDX-License-Identifier: GPL-3.0-or-later
// "Settings": the manual limits' checks, Auto/Manual, point marks and the
// colour rows with their preview.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "app/graph/color_setting.h"
#include "core/recordings/zerip_doc.h"

namespace md::test {
namespace {

TEST(ManualLimits, IntegersFromMinus5000To5000WithTheMaximumAboveTheMinimum) {
    const QString range = QStringLiteral("Please enter an integer between -5000 and 5000.");
    const QString order = QStringLiteral("The Maxinum should large than the Mininum");
    struct Case {
        const char* maximum;
        const char* minimum;
        std::optional<QString> problem;
    } cases[] = {
        {"100", "-20", std::nullopt},
        {"5000", "-5000", std::nullopt},
        {"50", "50", order},
        {"10", "20", order},
        {"6000", "50", range},  // the range check comes before the comparison
        {"6000", "7000", range},
        {"12.5", "0", range},
        {"", "0", range},
        {"abc", "0", range},
    };
    for (const Case& c : cases) {
        int maximum = 0;
        int minimum = 0;
        const auto problem = graph::ManualLimitsProblem(
            QString::fromLatin1(c.maximum), QString::fromLatin1(c.minimum), maximum, minimum);
        EXPECT_EQ(problem, c.problem) << c.maximum << " / " << c.minimum;
        if (!c.problem) {
            EXPECT_EQ(maximum, QString::fromLatin1(c.maximum).toInt());
            EXPECT_EQ(minimum, QString::fromLatin1(c.minimum).toInt());
        }
    }
}

class ColorSettingTest : public ::testing::Test {
  protected:
    ColorSettingTest() {
        settings_.automatic = false;
        settings_.maximum = 20;
        settings_.minimum = -10;
        dialog_ = std::make_unique<graph::CColorSetting>(&doc_, settings_, paint::AxisSet{});
        dialog_->setTeller([this](const QString& text, QWidget*) { told_ << text; });
        dialog_->show();
    }

    recordings::CMyZeripDoc doc_;
    graph::GraphSettings settings_;
    std::unique_ptr<graph::CColorSetting> dialog_;
    QStringList told_;
};

TEST_F(ColorSettingTest, OkWithWrongLimitsSaysSoAndStaysOpen) {
    dialog_->maximumEdit().setText(QStringLiteral("50"));
    dialog_->minimumEdit().setText(QStringLiteral("50"));
    dialog_->accept();
    EXPECT_EQ(told_, QStringList{QStringLiteral("The Maxinum should large than the Mininum")});
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);

    dialog_->maximumEdit().setText(QStringLiteral("6000"));
    dialog_->accept();
    EXPECT_EQ(told_.last(), QStringLiteral("Please enter an integer between -5000 and 5000."));
    EXPECT_TRUE(dialog_->isVisible());

    dialog_->maximumEdit().setText(QStringLiteral("80"));
    dialog_->accept();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->settings().maximum, 80);
    EXPECT_EQ(dialog_->settings().minimum, 50);
}

TEST_F(ColorSettingTest, AutoIsAcceptedWhateverTheGreyedLimitsHold) {
    dialog_->maximumEdit().setText(QStringLiteral("abc"));
    dialog_->minimumEdit().setText(QStringLiteral("9999"));
    dialog_->automaticButton().setChecked(true);
    dialog_->accept();
    EXPECT_TRUE(told_.isEmpty()) << told_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog_->settings().automatic);
    EXPECT_EQ(dialog_->settings().maximum, 20) << "the manual limits are kept as they were";
    EXPECT_EQ(dialog_->settings().minimum, -10);
}

TEST_F(ColorSettingTest, TheEditsFollowManualAndTheFlagsFollowTheControls) {
    EXPECT_TRUE(dialog_->maximumEdit().isEnabled());
    dialog_->automaticButton().setChecked(true);
    EXPECT_TRUE(dialog_->settings().automatic);
    EXPECT_FALSE(dialog_->maximumEdit().isEnabled());
    EXPECT_FALSE(dialog_->minimumEdit().isEnabled());

    ASSERT_TRUE(dialog_->markPointsBox().isChecked());
    dialog_->markPointsBox().setChecked(false);
    EXPECT_FALSE(dialog_->settings().mark_points);
    EXPECT_FALSE(dialog_->preview().picture().mark_points);
}

TEST_F(ColorSettingTest, AChosenColourReachesTheSettingsAndThePreviewACancelledOneNothing) {
    dialog_->setColourChooser([](const QColor&, QWidget*) { return QColor(Qt::blue); });
    dialog_->chooseColour(3);  // "Line Color"
    EXPECT_EQ(dialog_->settings().colours.line_colour, QColor(Qt::blue));
    EXPECT_EQ(dialog_->preview().colours().line_colour, QColor(Qt::blue));

    dialog_->setColourChooser([](const QColor&, QWidget*) { return std::nullopt; });
    dialog_->chooseColour(0);  // "Background Color", cancelled
    EXPECT_EQ(dialog_->settings().colours.background_colour, settings_.colours.background_colour);
}

}  // namespace
}  // namespace md::test
