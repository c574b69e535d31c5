/*
 * Implements ui::Dialogs for tests by answering from queues filled beforehand and recording what
 * the code under test showed. Each dialog method takes the front entry of its queue (answers,
 * open, save or print files). When the queue is empty, it adds a non-fatal failure and returns the
 * cancel value. Messages and questions collect until a take method swaps them out. verifyDone,
 * called at a test's end, fails on unused scripted answers and unread messages, then clears every
 * queue and list.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>
#include <gtest/gtest.h>
#include <utility>

namespace bkd::test {

void ScriptedDialogs::message(QWidget*, const QString& caption, const QString& text, Icon icon,
                              const QString& detail) {
    m_messages.append({caption, text, icon, detail});
}

bool ScriptedDialogs::ask(QWidget*, const QString& caption, const QString& text, Icon icon,
                          bool yesByDefault) {
    // The question is recorded before the script is consulted, so takeQuestions also returns
    // unscripted questions.
    m_questions.append({caption, text, icon, {}, yesByDefault});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return false;
    }
    bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

QString ScriptedDialogs::openFile(QWidget*, const QString&, const QString& filter) {
    m_lastFilter = filter;
    // std::exchange empties m_whileOpen before calling it, so the look runs for this one dialog
    // only, even if it opens another.
    if (m_whileOpen)
        std::exchange(m_whileOpen, {})();
    if (m_opens.empty()) {
        ADD_FAILURE() << "unscripted open dialog";
        return QString();
    }
    QString file = m_opens.front();
    m_opens.pop_front();
    return file;
}

QString ScriptedDialogs::saveFile(QWidget*, const QString&, const QString& proposed,
                                  const QString& filter) {
    m_lastProposed = proposed;
    m_lastFilter = filter;
    if (m_saves.empty()) {
        ADD_FAILURE() << "unscripted save dialog";
        return QString();
    }
    QString file = m_saves.front();
    m_saves.pop_front();
    return file;
}

bool ScriptedDialogs::choosePrinter(QWidget*, QPrinter& printer) {
    if (m_prints.empty()) {
        ADD_FAILURE() << "unscripted print dialog";
        return false;
    }
    const QString file = m_prints.front();
    m_prints.pop_front();
    // An empty scripted name is the cancel case of printNext; the printer is then left unchanged.
    if (file.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::takeMessages() {
    QList<Shown> shown;
    // Swapping leaves m_messages empty, so each message is returned by one take only and
    // verifyDone no longer sees it.
    shown.swap(m_messages);
    return shown;
}

QStringList ScriptedDialogs::takeTexts() {
    QStringList texts;
    for (const Shown& s : takeMessages())
        texts << s.text;
    return texts;
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::takeQuestions() {
    QList<Shown> shown;
    shown.swap(m_questions);
    return shown;
}

void ScriptedDialogs::verifyDone() {
    EXPECT_TRUE(m_answers.empty()) << "scripted answers left unused";
    EXPECT_TRUE(m_opens.empty()) << "scripted open-file answers left unused";
    EXPECT_TRUE(m_saves.empty()) << "scripted save-file answers left unused";
    EXPECT_TRUE(m_prints.empty()) << "scripted print answers left unused";
    // Questions are not checked here; only unread messages fail.
    for (const Shown& s : m_messages)
        ADD_FAILURE() << "message not checked by the test: " << s.caption.toStdString() << ": "
                      << s.text.toStdString();
    m_answers.clear();
    m_opens.clear();
    m_saves.clear();
    m_prints.clear();
    m_messages.clear();
    m_questions.clear();
}

} // namespace bkd::test
