// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>

#include <initializer_list>

#include "app/graph/graph_dlg.h"
#include "core/recordings/zerip_doc.h"

namespace md::graph_test {

// A recording whose list 0 holds `values` as points 0, 1, 2, ...
inline recordings::CMyZeripDoc Recording(std::initializer_list<double> values) {
    recordings::CMyZeripDoc doc;
    protocol::Reading reading;
    reading.ol_value = 1000;
    int index = 0;
    for (double v : values) {
        doc.AddPoint(0, "V", index, "15/12/26 10:00:0" + std::to_string(index % 10), "VDC", v, 0,
                     reading);
        ++index;
    }
    return doc;
}

// A shown graph of 600x400: plot area (70, 25) .. (530, 375), X 0..20 and
// Y -500..500 fully visible.
struct ShownGraph {
    explicit ShownGraph(const recordings::CMyZeripDoc* doc) : graph(doc) {
        graph.resize(600, 400);
        graph.show();
    }
    QImage paint() {
        QImage image(graph.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        graph.paintScreen(painter, image.rect());
        return image;
    }
    graph::CGraphDlg graph;
};

}  // namespace md::graph_test
