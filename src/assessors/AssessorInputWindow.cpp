#include "AssessorInputWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bkd::assessors {

AssessorInputWindow::AssessorInputWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("assessorInputWindow"));
    setWindowTitle(QStringLiteral("Input Asesor"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Input Database Asesor"), this));
    auto* version = new QPushButton(QStringLiteral("Versi Program"), this);
    version->setObjectName(QStringLiteral("versionButton"));
    auto* back = new QPushButton(QStringLiteral("Kembali"), this);
    back->setObjectName(QStringLiteral("backButton"));
    layout->addWidget(version);
    layout->addWidget(back);
    connect(version, &QPushButton::clicked, this, &AssessorInputWindow::versionRequested);
    connect(back, &QPushButton::clicked, this, [this] {
        hide();
        emit backRequested();
    });
    resize(420, 200);
}

} // namespace bkd::assessors
