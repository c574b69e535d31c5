#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QLineEdit;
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
// "caption : value" lines one under the other, the values in the labels given.
QGridLayout* captionedLines(const QList<QPair<QString, QLabel*>>& lines, QWidget* parent);
// A window that has no title-bar buttons.
void removeTitleBarButtons(QWidget* window);

} // namespace bkd::ui
