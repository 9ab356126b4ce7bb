// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/link/ble_scan.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QTableWidget>
#include <QVBoxLayout>

#include "io/meter_link.h"

namespace md::link_ui {
namespace {

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {{"ID", 31}, {"Device name", 120}, {"Device Mac", 120}, {"Rssi", 85}};

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

}  // namespace

CBleScan::CBleScan(io::MeterLink& link, QWidget* parent)
    : QDialog(parent),
      link_(link),
      comport_(new QComboBox(this)),
      scan_(new QPushButton(QStringLiteral("Scan"), this)),
      connect_(new QPushButton(QStringLiteral("Connect"), this)),
      devices_(new QTableWidget(0, 4, this)),
      status_(new QLabel(this)),
      progress_(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Scan Device"));
    setObjectName(QStringLiteral("BleScan"));

    comport_->setObjectName(QStringLiteral("comport"));
    comport_->setEditable(true);
    comport_->setInsertPolicy(QComboBox::NoInsert);
    comport_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comport_->setMinimumContentsLength(12);
    scan_->setObjectName(QStringLiteral("scan"));
    scan_->setAutoDefault(false);
    connect_->setObjectName(QStringLiteral("connect"));
    connect_->setAutoDefault(false);

    devices_->setObjectName(QStringLiteral("deviceList"));
    QStringList titles;
    for (const Column& column : kColumns) {
        titles << QString::fromLatin1(column.title);
    }
    devices_->setHorizontalHeaderLabels(titles);
    for (int index = 0; index < devices_->columnCount(); ++index) {
        devices_->setColumnWidth(index, kColumns[index].width);
        devices_->horizontalHeaderItem(index)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    devices_->horizontalHeader()->setStretchLastSection(true);
    devices_->verticalHeader()->setVisible(false);
    devices_->verticalHeader()->setDefaultSectionSize(devices_->fontMetrics().height() + 6);
    devices_->setSelectionBehavior(QAbstractItemView::SelectRows);
    devices_->setSelectionMode(QAbstractItemView::SingleSelection);
    devices_->setShowGrid(true);
    devices_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons; the arrow keys choose the row.
    devices_->setTabKeyNavigation(false);
    int list_width = 2 * devices_->frameWidth();
    for (const Column& column : kColumns) {
        list_width += column.width;
    }
    devices_->setMinimumSize(list_width + devices_->verticalScrollBar()->sizeHint().width(), 180);

    status_->setObjectName(QStringLiteral("status"));
    progress_->setObjectName(QStringLiteral("connectProgress"));
    progress_->setRange(0, 0);  // busy: the steps have no fixed length
    progress_->setTextVisible(false);
    progress_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Comport"), this));
    top->addWidget(comport_, 1);
    top->addWidget(scan_);
    top->addWidget(connect_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Device list"), this));
    layout->addWidget(devices_, 1);
    layout->addWidget(status_);
    layout->addWidget(progress_);

    scan_lock_.setSingleShot(true);
    scan_lock_.setInterval(kScanLockMs);
    connect(&scan_lock_, &QTimer::timeout, this, &CBleScan::updateScanButton);
    connect(scan_, &QPushButton::clicked, this, &CBleScan::onScan);
    connect(connect_, &QPushButton::clicked, this, &CBleScan::onConnect);
    connect(&link_, &io::MeterLink::deviceFound, this,
            [this](int, const QString& name, const QString& mac, int rssi) {
                addDevice(name, mac, rssi);
            });
    connect(&link_, &io::MeterLink::connectProgress, this, &CBleScan::onConnectStep);
    connect(&link_, &io::MeterLink::connected, this, &CBleScan::onConnected);
    connect(&link_, &io::MeterLink::portClosed, this, &CBleScan::onPortClosed);
}

void CBleScan::prepare() {
    devices_->setRowCount(0);
    status_->clear();
    setConnecting(false);
    fillPorts(link_.settings().ReadPortSetting());
}

void CBleScan::setConnecting(bool connecting) {
    connecting_ = connecting;
    progress_->setVisible(connecting);
    connect_->setEnabled(!connecting);
    updateScanButton();
}

void CBleScan::updateScanButton() {
    // A scan restarts the dongle, which would abort a connection under way.
    scan_->setEnabled(!connecting_ && !scan_lock_.isActive());
}

void CBleScan::fillPorts(const QString& configured) {
    comport_->clear();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        QString text = port.portName();
        if (!port.description().isEmpty()) {
            text += QStringLiteral(" (%1)").arg(port.description());
        }
        comport_->addItem(text, port.systemLocation());
    }
    comport_->setCurrentIndex(-1);
    comport_->setEditText(configured);
}

QString CBleScan::portText() const {
    const QString text = comport_->currentText().trimmed();
    const int listed = comport_->findText(text);
    return listed >= 0 ? comport_->itemData(listed).toString() : text;
}

void CBleScan::onScan() {
    if (connecting_) {
        return;
    }
    scan_lock_.start();
    devices_->setRowCount(0);
    status_->clear();
    updateScanButton();

    const io::StartResult result = link_.startDongle(portText());
    if (!result.ok()) {
        // "Scan" comes back with the timer, as after any failed start.
        if (result.status == io::StartResult::Status::CannotOpen) {
            QMessageBox::information(this, windowTitle(), result.message);
        }
        return;
    }
    link_.startDiscovery();
}

void CBleScan::addDevice(const QString& name, const QString& mac, int rssi) {
    const int row = devices_->rowCount();
    devices_->insertRow(row);
    devices_->setItem(row, 0, Cell(QString::number(row)));
    devices_->setItem(row, 1, Cell(name));
    devices_->setItem(row, 2, Cell(mac));
    devices_->setItem(row, 3, Cell(QString::number(rssi)));
}

void CBleScan::onConnect() {
    const QList<QTableWidgetSelectionRange> selection = devices_->selectedRanges();
    if (selection.isEmpty()) {
        status_->setText(QStringLiteral(" no device selected!"));
        return;
    }
    const QString mac = devices_->item(selection.first().topRow(), 2)->text();
    if (!link_.connectTo(mac)) {
        return;
    }
    setConnecting(true);
    status_->setText(QStringLiteral("Connecting to %1 ...").arg(mac));
}

void CBleScan::onConnectStep(const QString& step) {
    if (connecting_) {
        status_->setText(QStringLiteral("Connecting: %1").arg(step));
    }
}

void CBleScan::onPortClosed(const QString& reason) {
    if (!connecting_) {
        return;
    }
    // The dongle went away: the sequence cannot finish, so stop waiting for it.
    setConnecting(false);
    status_->setText(reason);
}

void CBleScan::onConnected() {
    if (!connecting_) {
        return;
    }
    setConnecting(false);
    accept();
}

}  // namespace md::link_ui
