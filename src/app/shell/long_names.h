// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QFont;

namespace md::shell {

// How long file names fit the program's menus and message boxes.

// A name as a menu entry shows it: at most `kMenuNameChars` average
// characters of `font` wide, elided in the middle (its beginning and its
// extension stay), with "&" doubled so that it is not taken for a mnemonic.
inline constexpr int kMenuNameChars = 48;
QString MenuEntryName(const QString& name, const QFont& font);

// `text` with a zero-width space, where a line may break, after every
// separator ("/", "\\", "_", "-", ".") of a run of more than
// `kLongestUnbrokenRun` characters without a space, and after every
// `kLongestUnbrokenRun` characters of such a run without a separator.
// Shorter words stay as they are.
inline constexpr int kLongestUnbrokenRun = 30;
QString WithLineBreakChances(const QString& text);
// `text` without them again.
QString WithoutLineBreakChances(QString text);

// Installed on the application: a message box about to be shown gets line
// break chances in its texts, so that a long file name wraps inside the box
// instead of running off its edge; Ctrl+C copies its texts without them.
class MessageBoxWrapping : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace md::shell
