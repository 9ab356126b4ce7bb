// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/graph_settings.h"

namespace md::graph {
namespace {

constexpr int kLimit = 5000;

std::optional<int> LimitOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -kLimit || value > kLimit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<QString> ManualLimitsProblem(const QString& maximum_text, const QString& minimum_text,
                                           int& maximum, int& minimum) {
    const std::optional<int> max = LimitOf(maximum_text);
    const std::optional<int> min = LimitOf(minimum_text);
    if (!max || !min) {
        return QStringLiteral("Please enter an integer between %1 and %2.")
            .arg(-kLimit)
            .arg(kLimit);
    }
    if (*min >= *max) {
        // The wording users of the meter's software know.
        return QStringLiteral("The Maxinum should large than the Mininum");
    }
    maximum = *max;
    minimum = *min;
    return std::nullopt;
}

}  // namespace md::graph
