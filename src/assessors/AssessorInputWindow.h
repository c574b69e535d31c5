#pragma once

#include <QWidget>

namespace bkd::assessors {

// "Input Asesor", reached through the administrator login. The spreadsheet import lands here.
class AssessorInputWindow : public QWidget {
    Q_OBJECT
public:
    explicit AssessorInputWindow(QWidget* parent = nullptr);

signals:
    void backRequested();
    void versionRequested();
};

} // namespace bkd::assessors
