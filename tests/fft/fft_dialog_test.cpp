// SPDX-License-Identifier: GPL-3.0-or-later
// The "FFT Analysis" dialog: its start state, Run through the core (the same
// numbers as meterdesk-cli fft), the radio buttons without Run, the saved
// spectrum, and one golden picture of each kind of plot.
// MD_UPDATE_GOLDEN=1 writes new golden pictures instead of comparing.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "../cli/cli_runner.h"
#include "../image_compare.h"
#include "app/fft/fft_dlg.h"
#include "app/fft/fft_plot_view.h"
#include "core/recordings/mlog_archive.h"

namespace md::fft_ui {
namespace {

const std::string kRecording = std::string(MD_SHARED_FIXTURES) + "/fft_two_tones.mLog";

// A recording of `count` points with the values value(i) and the time "t<i>".
template <typename Value>
recordings::CMyZeripDoc Recording(int count, Value value) {
    recordings::CMyZeripDoc doc;
    for (int i = 0; i < count; ++i) {
        doc.list0().push_back(
            recordings::CObData{value(i), "V", 0, i, "t" + std::to_string(i), "VDC", 600});
    }
    return doc;
}

void Choose(QComboBox& list, const QString& text) {
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
}

TEST(FftDialog, StartsWithThePartsDefaultsAndTheSelection) {
    const auto doc = Recording(50, [](int i) { return 0.5 * i; });
    CFFTDlg dialog(doc, 5, 24, QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("FFT Analysis"));
    EXPECT_EQ(dialog.startTime().text(), QStringLiteral("t5"));
    EXPECT_EQ(dialog.finishTime().text(), QStringLiteral("t24"));
    EXPECT_EQ(dialog.number().text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.sizeList().currentText(), QStringLiteral("32"));
    EXPECT_EQ(dialog.sizeList().count(), 7);
    EXPECT_EQ(dialog.filterList().currentText(), QStringLiteral("None"));
    EXPECT_EQ(dialog.filterList().itemText(5), QStringLiteral("4 term Blackman-Harris"));
    EXPECT_EQ(dialog.overlapList().currentText(), QStringLiteral("0%"));
    EXPECT_EQ(dialog.segmentsList().currentText(), QStringLiteral("16"));
    EXPECT_TRUE(dialog.overlapList().isHidden());
    EXPECT_TRUE(dialog.segmentsList().isHidden());
    EXPECT_TRUE(dialog.powerButton().isChecked());
    EXPECT_FALSE(dialog.saveButton().isEnabled()) << "nothing to save before Run";
    EXPECT_EQ(dialog.analysis().spectrumMaximum(), 0.0) << "the plot shows the bare grid";

    EXPECT_THROW(CFFTDlg(doc, 10, 10, QString()), std::invalid_argument);
    EXPECT_THROW(CFFTDlg(doc, 10, 50, QString()), std::invalid_argument);
}

TEST(FftDialog, TwentyPointsWithSize32AreTwentyValuesAndTwelveZeros) {
    const auto doc = Recording(40, [](int i) { return 1.0 + i; });
    CFFTDlg dialog(doc, 0, 19, QString());
    dialog.frequencyButton().setChecked(true);
    dialog.runButton().click();
    const auto magnitudes = dialog.analysis().magnitudes();
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(magnitudes[static_cast<std::size_t>(i)], i < 20 ? 1.0 + i : 0.0) << i;
    }
    EXPECT_EQ(dialog.shownSpectrum().size(), 32u);
    EXPECT_NEAR(dialog.shownSpectrum()[0], 210.0, 1e-3) << "the sum of 1 .. 20";
}

TEST(FftDialog, ThreeThousandPointsWithSize2048UseTheFirst2048) {
    const auto doc = Recording(3000, [](int i) { return std::sin(0.01 * i * i); });
    CFFTDlg dialog(doc, 0, 2999, QString());
    Choose(dialog.sizeList(), QStringLiteral("2048"));
    dialog.frequencyButton().setChecked(true);
    dialog.runButton().click();

    fft::FftAnalysis reference;
    reference.run(doc.values(0, 2047), {2048, fft::FftWindow::None, false, 16});
    EXPECT_EQ(dialog.shownSpectrum(), std::vector<double>(reference.spectrum().begin(),
                                                          reference.spectrum().begin() + 2048));
}

TEST(FftDialog, ASilentStretchIsMinus140DecibelsThroughout) {
    const auto doc = Recording(100, [](int) { return 0.0; });
    CFFTDlg dialog(doc, 0, 99, QString());
    dialog.runButton().click();
    const std::vector<double> shown = dialog.shownSpectrum();
    ASSERT_EQ(shown.size(), 16u);
    for (double value : shown) {
        EXPECT_DOUBLE_EQ(value, -140.0);
    }
    EXPECT_DOUBLE_EQ(dialog.analysis().spectrumMaximum(), 140.0);
}

TEST(FftDialog, TheRadioButtonsChooseTheShownKindUntilTheNextRun) {
    const auto doc = Recording(100, [](int i) { return std::cos(0.7 * i); });
    CFFTDlg dialog(doc, 0, 99, QString());
    dialog.runButton().click();  // the power spectrum
    const std::vector<double> power = dialog.shownSpectrum();
    const double maximum = dialog.analysis().spectrumMaximum();

    dialog.frequencyButton().setChecked(true);
    EXPECT_EQ(dialog.shownSpectrum(), std::vector<double>(32, 0.0))
        << "never computed: the cleared buffer";
    EXPECT_EQ(dialog.analysis().spectrumMaximum(), maximum) << "no Run, no new maximum";
    dialog.powerButton().setChecked(true);
    EXPECT_EQ(dialog.shownSpectrum(), power);

    dialog.frequencyButton().setChecked(true);
    dialog.runButton().click();
    EXPECT_NE(dialog.shownSpectrum(), std::vector<double>(32, 0.0));
}

TEST(FftDialog, RunGivesTheNumbersOfTheCommandLine) {
    const recordings::CMyZeripDoc doc = recordings::LoadMlogFile(kRecording);
    const struct {
        const char* options;
        const char* size;
        int filter;
        bool power;
    } cases[] = {
        {"--size 64 --magnitude", "64", 0, false},
        {"--size 256 --window hanning", "256", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const test::CliResult result =
            test::RunCli("fft '" + kRecording + "' --first 10 --last 400 " + c.options);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const auto values =
            nlohmann::json::parse(result.out).at("values").get<std::vector<double>>();

        CFFTDlg dialog(doc, 10, 400, QString());
        Choose(dialog.sizeList(), QString::fromLatin1(c.size));
        dialog.filterList().setCurrentIndex(c.filter);
        (c.power ? dialog.powerButton() : dialog.frequencyButton()).setChecked(true);
        dialog.runButton().click();
        EXPECT_EQ(dialog.shownSpectrum(), values);
    }
}

TEST(FftDialog, SaveSpectrumWritesBinsAndValues) {
    const auto doc = Recording(64, [](int i) { return i % 4 == 0 ? 1.0 : 0.0; });
    CFFTDlg dialog(doc, 0, 63, QString());
    dialog.frequencyButton().setChecked(true);
    dialog.runButton().click();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spectrum.csv"));
    dialog.writeSpectrum(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.at(0), QByteArray("Bin,Magnitude\r"));
    EXPECT_EQ(lines.at(1), QByteArray("0,8\r"));  // the DC bin: 8 ones among the 32
    EXPECT_EQ(lines.size(), 34) << "the header, 32 bins and the empty end";

    EXPECT_THROW(dialog.writeSpectrum(dir.filePath(QStringLiteral("missing/spectrum.csv"))),
                 std::runtime_error);
}

// The plot of each kind over the fixture, compared with its golden picture.
class GoldenPlot : public ::testing::TestWithParam<bool> {};

TEST_P(GoldenPlot, MatchesTheGoldenPicture) {
    const bool power = GetParam();
    const QString name = power ? QStringLiteral("fft_power") : QStringLiteral("fft_frequency");
    const recordings::CMyZeripDoc doc = recordings::LoadMlogFile(kRecording);
    CFFTDlg dialog(doc, 0, 599, QString());
    Choose(dialog.sizeList(), QStringLiteral("128"));
    dialog.filterList().setCurrentIndex(1);  // Hamming
    (power ? dialog.powerButton() : dialog.frequencyButton()).setChecked(true);
    dialog.runButton().click();
    test::ExpectMatchesGolden(dialog.plot().picture(QSize(640, 400)),
                              QStringLiteral(MD_SHARED_FIXTURES), QStringLiteral(MD_SCREENS_DIR),
                              name);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, GoldenPlot, ::testing::Bool());

}  // namespace
}  // namespace md::fft_ui
