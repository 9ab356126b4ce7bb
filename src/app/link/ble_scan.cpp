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
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/link/adapter_power.h"
#include "io/bluetooth_adapters.h"
#include "io/meter_link.h"

namespace md::link_ui {
namespace {

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {{"ID", 31}, {"Device name", 120}, {"Device Mac", 120}, {"Rssi", 85}};

// The program's own setting: the adapter last connected through, or empty for
// the dongle.
const QString kThroughKey = QStringLiteral("Link/Through");

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

}  // namespace

CBleScan::CBleScan(io::MeterLink& link, QSettings& choices, QWidget* parent)
    : QDialog(parent),
      link_(link),
      choices_(choices),
      through_(new QComboBox(this)),
      comport_label_(new QLabel(QStringLiteral("Comport"), this)),
      comport_(new QComboBox(this)),
      scan_(new QPushButton(QStringLiteral("Scan"), this)),
      connect_(new QPushButton(QStringLiteral("Connect"), this)),
      devices_(new QTableWidget(0, 4, this)),
      status_(new QLabel(this)),
      progress_(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Scan Device"));
    setObjectName(QStringLiteral("BleScan"));

    through_->setObjectName(QStringLiteral("through"));
    through_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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
    // The style draws no focus on an item view whose rows are not yet
    // chosen: its frame shows the focus, as a text field's does.
    devices_->setStyleSheet(
        QStringLiteral("QTableWidget { border: 1px solid palette(mid); }"
                       "QTableWidget:focus { border: 1px solid palette(highlight); }"));
    int list_width = 2 * devices_->frameWidth();
    for (const Column& column : kColumns) {
        list_width += column.width;
    }
    devices_->setMinimumSize(list_width + devices_->verticalScrollBar()->sizeHint().width(), 180);

    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);  // a failure through an adapter says what to check
    progress_->setObjectName(QStringLiteral("connectProgress"));
    progress_->setRange(0, 0);  // busy: the steps have no fixed length
    progress_->setTextVisible(false);
    progress_->hide();

    auto* through = new QHBoxLayout;
    through->addWidget(new QLabel(QStringLiteral("Connect through"), this));
    through->addWidget(through_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(comport_label_);
    top->addWidget(comport_, 1);
    top->addStretch();  // keeps the buttons' width while the port is hidden
    top->addWidget(scan_);
    top->addWidget(connect_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(through);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Device list"), this));
    layout->addWidget(devices_, 1);
    layout->addWidget(status_);
    layout->addWidget(progress_);

    scan_lock_.setSingleShot(true);
    scan_lock_.setInterval(kScanLockMs);
    connect(&scan_lock_, &QTimer::timeout, this, &CBleScan::updateScanButton);
    // Tab follows the work: the way to connect, the port, Scan, the device
    // chosen, Connect.
    setTabOrder(through_, comport_);
    setTabOrder(comport_, scan_);
    setTabOrder(scan_, devices_);
    setTabOrder(devices_, connect_);
    connect(scan_, &QPushButton::clicked, this, &CBleScan::onScan);
    connect(connect_, &QPushButton::clicked, this, &CBleScan::onConnect);
    connect(&link_, &io::MeterLink::deviceFound, this,
            [this](int, const QString& name, const QString& mac, int rssi) {
                addDevice(name, mac, rssi);
            });
    connect(&link_, &io::MeterLink::connectProgress, this, &CBleScan::onConnectStep);
    connect(&link_, &io::MeterLink::connected, this, &CBleScan::onConnected);
    connect(&link_, &io::MeterLink::portClosed, this, &CBleScan::onPortClosed);
    connect(&link_, &io::MeterLink::linkFailed, this, &CBleScan::onLinkFailed);
    connect(through_, &QComboBox::currentIndexChanged, this, &CBleScan::showChosenLink);
}

void CBleScan::prepare() {
    devices_->setRowCount(0);
    status_->clear();
    setConnecting(false);
    // The built-in simulator stands in for the dongle (--demo).
    fillThrough(link_.transportReplaced() ? QString() : choices_.value(kThroughKey).toString());
    fillPorts(link_.port());
    // With the dongle chosen the dialog starts in the port field as it always
    // did; with an adapter there is no port to type.
    if (chosenAdapter().isEmpty()) {
        comport_->setFocus();
    } else {
        scan_->setFocus();
    }
}

// The remembered adapter is offered at once, under its bare name, so that
// Scan can go through it before BlueZ said which adapters there are; the
// list follows when BlueZ answers, keeping what is chosen by then.
void CBleScan::fillThrough(const QString& selected) {
    const QSignalBlocker quiet(through_);
    offerDongleOnly();
    if (!selected.isEmpty()) {
        through_->addItem(selected, selected);
        through_->setCurrentIndex(1);
    }
    showChosenLink();
    const int asked = ++adapter_lists_asked_;
    io::ListBluetoothAdaptersLater(this, [this, asked](const io::AdapterList& adapters) {
        if (asked == adapter_lists_asked_) {
            showAdapters(adapters);
        }
    });
}

void CBleScan::offerDongleOnly() {
    through_->clear();
    through_->addItem(QStringLiteral("USB dongle (serial port)"), QString());
}

void CBleScan::showAdapters(const io::AdapterList& adapters) {
    const QSignalBlocker quiet(through_);
    const QString chosen = chosenAdapter();
    offerDongleOnly();
    for (const io::BluetoothAdapter& adapter : adapters.adapters) {
        QString text = io::AdapterLabel(adapter);
        if (!adapter.powered) {
            text += QStringLiteral(", switched off");
        }
        through_->addItem(text, adapter.name);
    }
    if (adapters.adapters.empty()) {
        // Says why there is nothing else to choose, without being choosable.
        through_->addItem(QStringLiteral("This computer's Bluetooth: not available"));
        auto* model = qobject_cast<QStandardItemModel*>(through_->model());
        QStandardItem* item = model->item(through_->count() - 1);
        item->setEnabled(false);
        item->setToolTip(io::AdapterProblemText(adapters));
        if (status_->text().isEmpty()) {
            say(io::AdapterProblemText(adapters));
        }
    }
    const int index = chosen.isEmpty() ? 0 : through_->findData(chosen);
    through_->setCurrentIndex(index > 0 ? index : 0);
    showChosenLink();
}

QString CBleScan::chosenAdapter() const {
    return through_->currentData().toString();
}

// The port matters only for the dongle.
void CBleScan::showChosenLink() {
    const bool dongle = chosenAdapter().isEmpty();
    comport_label_->setVisible(dongle);
    comport_->setVisible(dongle);
}

// A status line wrapped over more lines than before may need more height than
// the dialog has: it grows to show all of it.
void CBleScan::say(const QString& text) {
    status_->setText(text);
    if (isVisible() && layout()->hasHeightForWidth()) {
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height()) {
            resize(width(), needed);
        }
    }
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

    if (startChosenLink()) {
        link_.startDiscovery();
    }
}

// "Scan" comes back with the timer, as after any failed start; the status
// line says why the start failed and when Scan can be pressed again.
bool CBleScan::startChosenLink() {
    const QString adapter = chosenAdapter();
    if (adapter.isEmpty()) {
        const io::StartResult result = link_.startDongle(portText());
        if (!result.ok()) {
            say(QStringLiteral("%1 Scan can be pressed again in %2 seconds.")
                    .arg(result.reason)
                    .arg(kScanLockMs / 1000));
        }
        if (result.status == io::StartResult::Status::CannotOpen) {
            QMessageBox::information(this, windowTitle(), result.message);
        }
        return result.ok();
    }
    link_.startAdapter(adapter);  // why it cannot be used arrives as onLinkFailed()
    return true;
}

void CBleScan::onLinkFailed(const io::LinkFailure& failure) {
    if (!isVisible()) {
        return;
    }
    setConnecting(false);
    say(failure.message);
    const QString adapter = chosenAdapter();
    if (failure.kind != io::LinkFailure::Kind::AdapterOff || adapter.isEmpty()) {
        return;
    }
    OfferToSwitchOn(this, windowTitle(), adapter, failure.message,
                    [this, adapter](bool switched_on) {
                        if (!switched_on) {
                            return;
                        }
                        fillThrough(adapter);
                        status_->clear();
                        link_.startAdapter(adapter);
                        link_.startDiscovery();
                    });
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
        say(QStringLiteral(" no device selected!"));
        return;
    }
    const QString mac = devices_->item(selection.first().topRow(), 2)->text();
    if (!link_.connectTo(mac)) {
        return;
    }
    setConnecting(true);
    say(QStringLiteral("Connecting to %1 ...").arg(mac));
}

void CBleScan::onConnectStep(const QString& step) {
    if (connecting_) {
        say(QStringLiteral("Connecting: %1").arg(step));
    }
}

void CBleScan::onPortClosed(const QString& reason) {
    if (!connecting_) {
        return;
    }
    // The dongle went away: the sequence cannot finish, so stop waiting for it.
    setConnecting(false);
    say(reason);
}

void CBleScan::onConnected() {
    if (!connecting_) {
        return;
    }
    setConnecting(false);
    if (!link_.transportReplaced()) {
        choices_.setValue(kThroughKey, chosenAdapter());
    }
    accept();
}

}  // namespace md::link_ui
