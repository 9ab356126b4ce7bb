// SPDX-License-Identifier: GPL-3.0-or-later
// The "Scan Device" dialog: its fields and columns, the ten-second lock of
// "Scan", the status text, and the rows discovery brings.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/link/ble_scan.h"
#include "io/link_failure.h"
#include "io/meter_link.h"
#include "sim/simulator_transport.h"

namespace md::test {
namespace {

class BleScanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        link_ = std::make_unique<io::MeterLink>(dir_.filePath(QStringLiteral("settings.ini")));
        choices_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("meterdesk.conf")),
                                               QSettings::IniFormat);
        dialog_ = std::make_unique<link_ui::CBleScan>(*link_, *choices_);
    }
    void TearDown() override {
        dialog_.reset();
        link_->close();
    }

    QTemporaryDir dir_;
    std::unique_ptr<io::MeterLink> link_;
    std::unique_ptr<QSettings> choices_;
    std::unique_ptr<link_ui::CBleScan> dialog_;
};

TEST_F(BleScanTest, OpensWithTheColumnsAndThePortFromTheSettings) {
    dialog_->prepare();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Scan Device"));
    // No settings file yet: port 3.
    EXPECT_EQ(dialog_->comportField()->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(dialog_->comportField()->isEditable());

    const QTableWidget* list = dialog_->deviceList();
    const struct {
        const char* title;
        int width;
    } columns[] = {{"ID", 31}, {"Device name", 120}, {"Device Mac", 120}, {"Rssi", 85}};
    ASSERT_EQ(list->columnCount(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(list->horizontalHeaderItem(index)->text(),
                  QString::fromLatin1(columns[index].title));
        EXPECT_EQ(list->columnWidth(index), columns[index].width);
    }
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list->showGrid());

    // The port the settings file remembers is the link's until another is used.
    link_->settings().WritePortSetting(QStringLiteral("7"));
    dialog_.reset();
    link_ = std::make_unique<io::MeterLink>(dir_.filePath(QStringLiteral("settings.ini")));
    dialog_ = std::make_unique<link_ui::CBleScan>(*link_, *choices_);
    dialog_->prepare();
    EXPECT_EQ(dialog_->comportField()->currentText(), QStringLiteral("7"));
}

TEST_F(BleScanTest, ConnectWithoutSelectionOnlyShowsTheStatusText) {
    dialog_->prepare();
    dialog_->addDevice(QStringLiteral("MeterSim"), QStringLiteral("c4:be:84:21:5a:10"), -60);
    dialog_->show();
    dialog_->connectButton()->click();
    EXPECT_EQ(dialog_->statusText()->text(), QStringLiteral(" no device selected!"));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(dialog_->connectButton()->isEnabled());
}

TEST_F(BleScanTest, RowsAreNumberedFromZeroOncePerAdvertisement) {
    dialog_->prepare();
    for (int advert = 0; advert < 5; ++advert) {
        dialog_->addDevice(QStringLiteral("METER"), QStringLiteral("c4:be:84:21:5a:10"),
                           -70 + advert);
    }
    const QTableWidget* list = dialog_->deviceList();
    ASSERT_EQ(list->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(list->item(row, 0)->text(), QString::number(row));
        EXPECT_EQ(list->item(row, 3)->text(), QString::number(-70 + row));
    }
    dialog_->prepare();  // each opening starts with an empty list
    EXPECT_EQ(list->rowCount(), 0);
}

TEST_F(BleScanTest, ScanStaysDisabledForTenSecondsAndRowsArrive) {
    link_->useTransport(md::sim::SimulatorTransportFactory(sim::SimulatorOptions{}));
    dialog_->prepare();
    dialog_->show();
    dialog_->scanButton()->click();
    EXPECT_FALSE(dialog_->scanButton()->isEnabled());
    EXPECT_GT(dialog_->scanLockRemainingMs(), 9000);

    const QTableWidget* list = dialog_->deviceList();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->rowCount() > 0; }, 5000));
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("MeterSim"));
    EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("c4:be:84:21:5a:10"));
    // Discovery and its rows do not bring the button back early; reopening
    // the dialog within the ten seconds does not either.
    EXPECT_FALSE(dialog_->scanButton()->isEnabled());
    dialog_->prepare();
    EXPECT_FALSE(dialog_->scanButton()->isEnabled());
}

TEST_F(BleScanTest, DongleLostWhileConnectingEndsTheWait) {
    link_->useTransport(md::sim::SimulatorTransportFactory(sim::SimulatorOptions{}));
    dialog_->prepare();
    dialog_->show();
    dialog_->scanButton()->click();
    QTableWidget* list = dialog_->deviceList();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->rowCount() > 0; }, 5000));
    list->selectRow(0);
    dialog_->connectButton()->click();
    ASSERT_TRUE(dialog_->connectProgress()->isVisible());

    emit link_->portClosed(QStringLiteral("The device was removed."));
    EXPECT_FALSE(dialog_->connectProgress()->isVisible());
    EXPECT_TRUE(dialog_->connectButton()->isEnabled());
    EXPECT_EQ(dialog_->statusText()->text(), QStringLiteral("The device was removed."));
    // The rest of the sequence no longer closes the dialog behind the user.
    emit link_->connected();
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(BleScanTest, WhileConnectingOnlyWaitingIsPossible) {
    // Rows from a scan whose ten seconds are over: "Scan" is available.
    dialog_->prepare();
    dialog_->addDevice(QStringLiteral("MeterSim"), QStringLiteral("c4:be:84:21:5a:10"), -60);
    dialog_->show();
    ASSERT_TRUE(dialog_->scanButton()->isEnabled());
    dialog_->deviceList()->selectRow(0);
    dialog_->connectButton()->click();

    // A scan would restart the dongle under the connection.
    EXPECT_FALSE(dialog_->scanButton()->isEnabled());
    EXPECT_FALSE(dialog_->connectButton()->isEnabled());
    dialog_->scanButton()->click();
    EXPECT_EQ(dialog_->deviceList()->rowCount(), 1);
    EXPECT_TRUE(dialog_->connectProgress()->isVisible());

    emit link_->connected();
    EXPECT_FALSE(dialog_->isVisible());
    // The next opening starts usable.
    dialog_->prepare();
    EXPECT_TRUE(dialog_->scanButton()->isEnabled());
    EXPECT_TRUE(dialog_->connectButton()->isEnabled());
    EXPECT_FALSE(dialog_->connectProgress()->isVisible());
}

TEST_F(BleScanTest, PortThatCannotBeOpenedIsReportedAndScanStaysLocked) {
    dialog_->prepare();
    dialog_->comportField()->setEditText(dir_.filePath(QStringLiteral("no-such-port")));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            shown = box->text();
            box->accept();
        }
    });
    dialog_->scanButton()->click();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Warning:Can't open "))) << shown.toStdString();
    EXPECT_FALSE(dialog_->scanButton()->isEnabled());
    EXPECT_EQ(dialog_->deviceList()->rowCount(), 0);
    EXPECT_EQ(dialog_->statusText()->text(),
              QStringLiteral("The port %1 is not there: is the dongle plugged in? Scan can be "
                             "pressed again in 10 seconds.")
                  .arg(dir_.filePath(QStringLiteral("no-such-port"))));
}

// A port text that names no port is told in the status line, with the rest
// Scan then takes; no box, since nothing was tried.
TEST_F(BleScanTest, APortTextThatNamesNoPortIsToldInTheStatusLine) {
    const struct {
        const char* text;
        const char* status;
    } cases[] = {
        {"0",
         "\"0\" is no port: give the number of the dongle's port (1 or more) or its device "
         "path, such as /dev/ttyACM0. Scan can be pressed again in 10 seconds."},
        {"-5",
         "\"-5\" is no port: give the number of the dongle's port (1 or more) or its "
         "device path, such as /dev/ttyACM0. Scan can be pressed again in 10 seconds."},
        {" ",
         "Give the dongle's port: its number (1 or more) or its device path, such as "
         "/dev/ttyACM0. Scan can be pressed again in 10 seconds."},
    };
    for (const auto& c : cases) {
        dialog_ = std::make_unique<link_ui::CBleScan>(*link_, *choices_);
        dialog_->prepare();
        dialog_->comportField()->setEditText(QString::fromLatin1(c.text));
        dialog_->scanButton()->click();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.text;
        EXPECT_EQ(dialog_->statusText()->text(), QString::fromUtf8(c.status)) << c.text;
    }
}

// Tab goes through the dialog in the order of the work.
TEST_F(BleScanTest, TabFollowsTheWayToConnect) {
    dialog_->prepare();
    dialog_->addDevice(QStringLiteral("MeterSim"), QStringLiteral("c4:be:84:21:5a:10"), -60);
    dialog_->show();
    dialog_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    dialog_->throughField()->setFocus();
    const QWidget* expected[] = {dialog_->comportField(), dialog_->scanButton(),
                                 dialog_->deviceList(), dialog_->connectButton(),
                                 dialog_->throughField()};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus()) << next->objectName().toStdString() << " / "
                                      << QApplication::focusWidget()->objectName().toStdString();
    }
}

// When this computer's Bluetooth cannot be used, the reason is in the status
// line, not only in the tooltip of the greyed entry.
TEST_F(BleScanTest, WhyThisComputersBluetoothCannotBeUsedIsInTheStatusLine) {
    dialog_->prepare();
    const QComboBox* through = dialog_->throughField();
    // The adapters (or why there are none) follow BlueZ's answer.
    QTRY_VERIFY(through->count() > 1);
    const int last = through->count() - 1;
    if (through->itemData(last).toString().isEmpty() && last > 0) {
        const QString why = through->itemData(last, Qt::ToolTipRole).toString();
        ASSERT_FALSE(why.isEmpty());
        EXPECT_EQ(dialog_->statusText()->text(), why);
    } else {
        EXPECT_TRUE(dialog_->statusText()->text().isEmpty()) << "adapters are listed";
    }
}

// A reason that wraps over several lines arrives while the dialog is open:
// the dialog grows to show all of it below the device list.
TEST_F(BleScanTest, ALongReasonArrivingLaterIsShownWhole) {
    dialog_->prepare();
    dialog_->show();
    QCoreApplication::processEvents();
    const int before = dialog_->height();
    QString reason;
    for (int i = 0; i < 8; ++i) {
        reason += QStringLiteral("The Bluetooth service did not answer in time. ");
    }
    emit link_->linkFailed(io::LinkFailure{io::LinkFailure::Kind::ConnectFailed, reason});
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog_->statusText()->text(), reason);
    EXPECT_GT(dialog_->height(), before);
    EXPECT_GE(dialog_->height(), dialog_->layout()->totalHeightForWidth(dialog_->width()));
    const QPoint list_bottom = dialog_->deviceList()->geometry().bottomLeft();
    EXPECT_GT(dialog_->statusText()->geometry().top(), list_bottom.y());
}

}  // namespace
}  // namespace md::test
