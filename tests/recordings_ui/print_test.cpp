// SPDX-License-Identifier: GPL-3.0-or-later
// Print > Graph and Print > Data of the active recording, printed to PDF as
// the preview's Print button does, and read back as text.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "app/graph/graph_dlg.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_print_commands.h"
#include "app/recordings/recording_windows.h"
#include "windows_fixture.h"

namespace md::test {
namespace {

class PrintTest : public WindowsTest {
  protected:
    recordings_ui::RecordingPrintCommands print_{*windows_};

    // The text of a PDF as poppler's pdftotext reads it.
    static QString PdfText(const QString& pdf) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        EXPECT_FALSE(tool.isEmpty()) << "pdftotext (poppler-utils) is missing";
        QProcess process;
        process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    void recordThreePoints() {
        windows_->start();
        Live("VDC", 1.5f, 2);
        Live("VDC", 2.25f, 2);
        Live("VDC", 3.0f, 2);
        windows_->stop();
    }
};

TEST_F(PrintTest, PrintDataPutsEveryPointOnTheTablePages) {
    recordThreePoints();
    dialogs_->print_pdf = tempPath(QStringLiteral("data.pdf"));
    ASSERT_TRUE(print_.printData());
    const QString text = PdfText(dialogs_->print_pdf);
    for (const char* expected : {"Data Table", "Start Time", "MaxNUM", "MinNUM", "Average", "ID",
                                 "DateTime", "Unit", "Value", "1.50", "2.25", "3.00", "Page -1-"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QLatin1String("Page -2-")));
}

TEST_F(PrintTest, PrintGraphPutsTheGraphAndItsStatisticsOnOnePage) {
    recordThreePoints();
    dialogs_->print_pdf = tempPath(QStringLiteral("graph.pdf"));
    ASSERT_TRUE(print_.printGraph());
    const QString text = PdfText(dialogs_->print_pdf);
    const recordings::CMyZeripDoc& doc = active().doc;
    // pdftotext joins the runs of spaces between a title and its value.
    const QStringList expected{
        QStringLiteral("Graph"),
        QStringLiteral("Start Time:\\s+") + QRegularExpression::escape(doc.first_time.c_str()),
        QStringLiteral("End Time:\\s+") + QRegularExpression::escape(doc.last_time.c_str()),
        QStringLiteral("Maximum:\\s+") + QString::asprintf("%.4f", doc.maximum),
        QStringLiteral("Minimum:\\s+") + QString::asprintf("%.4f", doc.minimum),
        QStringLiteral("Average:\\s+") + QString::asprintf("%.4f", doc.average),
        QStringLiteral("Data Number:\\s+3"),
        QStringLiteral("Function:\\s+VDC")};
    for (const QString& pattern : expected) {
        EXPECT_TRUE(text.contains(QRegularExpression(pattern))) << pattern.toStdString() << "\n"
                                                                << text.toStdString();
    }
}

TEST_F(PrintTest, CancellingPrintsNothingAndAnEmptyRecordingIsNotOffered) {
    recordThreePoints();
    dialogs_->print_pdf.clear();  // the user cancels the preview
    EXPECT_FALSE(print_.printData());
    EXPECT_EQ(dialogs_->print_asked, 1);

    windows_->newRecording();  // an empty window becomes the active one
    dialogs_->print_pdf = tempPath(QStringLiteral("empty.pdf"));
    EXPECT_FALSE(print_.printData());
    EXPECT_FALSE(print_.printGraph());
    EXPECT_EQ(dialogs_->print_asked, 1);
    EXPECT_FALSE(QFile::exists(dialogs_->print_pdf));
}

TEST_F(PrintTest, CopyGraphPutsThePictureOnTheClipboardAndSaysSo) {
    recordThreePoints();
    QGuiApplication::clipboard()->clear();
    recordings_ui::CMyZeripView& view = activeView();
    ASSERT_TRUE(view.copyGraphButton().isEnabled());
    QTest::mouseClick(&view.copyGraphButton(), Qt::LeftButton);
    const QImage picture = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), view.graph().size());
    // The plot area starts 50 pixels in, not 70 as on the screen (y = 50 lies
    // between the first two Y labels).
    const paint::GraphColours& colours = view.graph().colours();
    EXPECT_EQ(picture.pixelColor(45, 50), colours.border_colour);
    EXPECT_EQ(picture.pixelColor(55, 50), colours.background_colour);
    EXPECT_EQ(dialogs_->tips, QStringList{QStringLiteral("Graph is already copied to clipboard!")});

    windows_->newRecording();  // an empty graph is copied as well
    QTest::mouseClick(&activeView().copyGraphButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs_->tips.size(), 2);
}

}  // namespace
}  // namespace md::test
