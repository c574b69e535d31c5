#pragma once

#include "dossier/Package.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

namespace bkd::ui {

// A text such as "PROSES MENYIMPAN DATABASE" with a bar that follows the packing or unpacking.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Shows the window with the text and runs the work on a thread of its own, its progress
    // mapped onto 20..100, then hides the window. Meanwhile the windows keep being drawn but take
    // no input (this one is modal and cannot be closed): the program waits for the work.
    // The work must not match regular expressions (QDir's name filters do): the per-thread state
    // they leave behind makes the program's end hang under Wine.
    Result run(const QString& text, const std::function<Result(const dossier::Progress&)>& work);
    bool isRunning() const { return m_running; }

    int value() const;
    // The highest positions reached by the last run, in order (for checking that the bar moved).
    const QList<int>& trail() const { return m_trail; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setValue(int percent);

    QLabel* m_text;
    QProgressBar* m_bar;
    bool m_running = false;
    QList<int> m_trail;
};

} // namespace bkd::ui
