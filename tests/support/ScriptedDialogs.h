#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <ostream>

namespace bkd::test {

// Dialogs answered from a script. Every message shown is recorded for the test to read; a question
// or file dialog that the test did not script fails the test and is answered with "cancel".
class ScriptedDialogs : public ui::Dialogs {
public:
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
        QString detail = {};
        bool yesByDefault = false; // questions only
        bool operator==(const Shown&) const = default;
    };

    void answerNext(bool yes) { m_answers.push_back(yes); }
    void openNext(const QString& file) { m_opens.push_back(file); }
    // Called while the next open dialog shows, to look at the windows behind it.
    void whileNextOpenShows(std::function<void()> look) { m_whileOpen = std::move(look); }
    void saveNext(const QString& file) { m_saves.push_back(file); }
    // The next print dialog is accepted with the printer writing a PDF to `file` (empty: cancel).
    void printNext(const QString& file) { m_prints.push_back(file); }

    void message(QWidget*, const QString& caption, const QString& text, Icon icon,
                 const QString& detail = {}) override;
    bool ask(QWidget*, const QString& caption, const QString& text, Icon icon,
             bool yesByDefault = false) override;
    QString openFile(QWidget*, const QString& title, const QString& filter) override;
    QString saveFile(QWidget*, const QString& title, const QString& proposed,
                     const QString& filter) override;
    bool choosePrinter(QWidget*, QPrinter& printer) override;
    bool setUpPage(QWidget*, QPrinter&) override { return false; }

    // Messages shown since the last call.
    QList<Shown> takeMessages();
    // The texts alone.
    QStringList takeTexts();
    QList<Shown> takeQuestions();
    const QString& lastProposedName() const { return m_lastProposed; }
    const QString& lastFilter() const { return m_lastFilter; }

    // Fails for scripted answers that were never used and messages never looked at.
    void verifyDone();

private:
    std::deque<bool> m_answers;
    std::deque<QString> m_opens;
    std::function<void()> m_whileOpen;
    std::deque<QString> m_saves;
    std::deque<QString> m_prints;
    QList<Shown> m_messages;
    QList<Shown> m_questions;
    QString m_lastProposed;
    QString m_lastFilter;
};

} // namespace bkd::test

namespace bkd::test {
inline void PrintTo(const ScriptedDialogs::Shown& s, std::ostream* os) {
    *os << "{" << s.caption.toStdString() << ": " << s.text.toStdString() << " (icon "
        << int(s.icon) << ")}";
}
} // namespace bkd::test
