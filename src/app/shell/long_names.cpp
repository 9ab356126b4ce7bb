// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/long_names.h"

#include <QClipboard>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringView>
#include <QTextDocument>

namespace md::shell {
namespace {

// Prepares long file names for menus and message boxes. Menu names are elided to a width, while
// message box texts are split into runs at spaces, and long runs get invisible break chances. The
// event filter adds these when a box is shown and strips them again when its text is copied.
constexpr QChar kBreakChance(0x200B);  // zero-width space

// A break chance must be tested by itself, as isSpace() is false for it. Because it ends a run,
// text that already has its chances passes through unchanged.
bool EndsRun(QChar c) {
    return c.isSpace() || c == kBreakChance;
}

// One run of characters without a space, with its break chances.
void AppendRun(QString& out, QStringView run) {
    if (run.size() <= kLongestUnbrokenRun) {
        out += run;
        return;
    }
    static const QString kSeparators = QStringLiteral("/\\_-.");
    int since_chance = 0;
    for (qsizetype k = 0; k < run.size(); ++k) {
        out += run[k];
        ++since_chance;
        // The count restarts at each chance: 70 letters without a separator get one after the 30th
        // and one after the 60th. If the 30th is a high surrogate, the count stays due and the
        // chance follows the 31st.
        const bool chance = kSeparators.contains(run[k]) || since_chance >= kLongestUnbrokenRun;
        // Never between the halves of a character outside the basic plane.
        if (chance && k + 1 < run.size() && !run[k].isHighSurrogate()) {
            out += kBreakChance;
            since_chance = 0;
        }
    }
}

}  // namespace

QString MenuEntryName(const QString& name, const QFont& font) {
    const QFontMetrics metrics(font);
    // Eliding comes before the doubling, so that the cut cannot split a "&&" pair and the added
    // "&" takes no width.
    QString shown =
        metrics.elidedText(name, Qt::ElideMiddle, kMenuNameChars * metrics.averageCharWidth());
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString WithLineBreakChances(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / kLongestUnbrokenRun + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        if (EndsRun(text[start])) {
            out += text[start++];
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !EndsRun(text[end])) {
            ++end;
        }
        AppendRun(out, QStringView(text).sliced(start, end - start));
        start = end;
    }
    return out;
}

QString WithoutLineBreakChances(QString text) {
    return text.remove(kBreakChance);
}

bool MessageBoxWrapping::eventFilter(QObject* watched, QEvent* event) {
    // Copying a box (Ctrl+C) gives its texts as they were, so that a file
    // name pasted elsewhere carries no invisible characters.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            QString copied = WithoutLineBreakChances(box->text());
            if (!box->informativeText().isEmpty()) {
                copied += QLatin1Char('\n') + WithoutLineBreakChances(box->informativeText());
            }
            QGuiApplication::clipboard()->setText(copied);
            // Consumes the key, otherwise the box's own copy would replace the clipboard text.
            return true;
        }
    }
    // The box measures its texts when it is shown, after this filter.
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            const auto wrap = [](const QString& text, Qt::TextFormat format) {
                const bool rich =
                    format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
                // Rich text stays untouched, since a character inserted within a tag would alter
                // the markup.
                return rich ? text : WithLineBreakChances(text);
            };
            const QString text = wrap(box->text(), box->textFormat());
            // A box shown a second time compares equal here and is not set again.
            if (text != box->text()) {
                box->setText(text);
            }
            const QString details = wrap(box->informativeText(), box->textFormat());
            if (details != box->informativeText()) {
                box->setInformativeText(details);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace md::shell
