#include "MenuPanel.h"

#include "dossier/Context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace bkd::app {

QLabel* boldLabel(const QString& text, QWidget* parent, int pointSize) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pointSize)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

MenuPanel::MenuPanel(const dossier::Context& context, QWidget* parent)
    : QGroupBox(QStringLiteral("UTAMA"), parent), m_ctx(context) {
    setObjectName(QStringLiteral("menuPanel"));
    auto* outer = new QHBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(2);
    m_grid->setColumnStretch(2, 1);
    outer->addLayout(m_grid, 3);

    auto* lines = new QGridLayout;
    auto addLine = [&](int r, const QString& caption, QLabel*& value, const char* name) {
        lines->addWidget(new QLabel(caption, this), r, 0);
        lines->addWidget(new QLabel(QStringLiteral(":"), this), r, 1);
        value = boldLabel(QString(), this);
        value->setObjectName(QLatin1String(name));
        lines->addWidget(value, r, 2);
    };
    addLine(0, QStringLiteral("Nama"), m_name, "contextName");
    addLine(1, QStringLiteral("Tahun Akademik"), m_year, "contextYear");
    addLine(2, QStringLiteral("Semester"), m_semester, "contextSemester");
    lines->setRowStretch(3, 1);
    outer->addLayout(lines, 2);

    connect(&m_ctx, &dossier::Context::changed, this, &MenuPanel::showContext);
}

void MenuPanel::setEntries(const QList<MenuItem>& items) {
    int row = 0;
    for (const MenuItem& item : items) {
        const int number = item.number;
        auto* button = new QPushButton(QString::number(number), this);
        button->setObjectName(QStringLiteral("menuButton%1").arg(number));
        button->setFixedSize(60, 30);
        auto* icon = new QLabel(QStringLiteral("\u25B8"), this);
        auto* caption = new QLabel(item.caption, this);
        caption->setObjectName(QStringLiteral("menuCaption%1").arg(number));
        m_grid->addWidget(button, row, 0);
        m_grid->addWidget(icon, row, 1);
        m_grid->addWidget(caption, row, 2);
        connect(button, &QPushButton::clicked, this, [this, number] { emit chosen(number); });
        m_buttons.insert(number, button);
        if (!item.forAssessors)
            m_notForAssessors << number;
        ++row;
    }
}

void MenuPanel::enableForAssessor(bool assessor) {
    for (int number : std::as_const(m_notForAssessors))
        m_buttons[number]->setEnabled(!assessor);
}

void MenuPanel::focusFirstEntry() {
    for (QPushButton* button : std::as_const(m_buttons))
        if (button->isEnabled()) {
            button->setFocus();
            return;
        }
}

void MenuPanel::showContext() {
    m_name->setText(m_ctx.fullName());
    m_name->setToolTip(m_ctx.fullName()); // a long name with titles is cut
    m_year->setText(m_ctx.academicYear());
    m_semester->setText(m_ctx.semester());
}

} // namespace bkd::app
