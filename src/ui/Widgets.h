#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QLineEdit;
class QAbstractButton;
class QLabel;
class QEvent;
class QGridLayout;
class QObject;
class QWidget;

namespace bkd::ui {

// Typed letters turn into capitals, as on every name and password field of the program.
void forceCapitals(QLineEdit* edit);
// A password field: masked with "*", capitals only, at most 50 characters.
void makePasswordField(QLineEdit* edit);
// Shows JPEG (or other picture) bytes scaled into the label, keeping the aspect ratio.
bool showPicture(QLabel* label, const QByteArray& bytes);
// True when the event is the focus leaving `box` for another control (not for the box's own
// drop-down list).
bool isFocusLeaving(const QObject* watched, const QWidget* box, const QEvent* event);
// A bold title, a few points larger than the window's text.
QLabel* makeTitle(const QString& text, QWidget* parent);

// The keys of a window, wherever its focus is: Enter presses the first of `main` that shows and
// is enabled (give none where Enter belongs to the fields, as in multi-line text), Escape presses
// `back` (the window's "Kembali" or "Tutup").
void bindWindowKeys(QWidget* window, const QList<QAbstractButton*>& main, QAbstractButton* back);
// "caption : value" lines one under the other, the values in the labels given.
QGridLayout* captionedLines(const QList<QPair<QString, QLabel*>>& lines, QWidget* parent);
// A window that has no title-bar buttons.
void removeTitleBarButtons(QWidget* window);

} // namespace bkd::ui
