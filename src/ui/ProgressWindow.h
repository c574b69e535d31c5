#pragma once

#include "dossier/Package.h"

#include <QWidget>
#include <functional>

class QProgressBar;

namespace bkd::ui {

// "PROSES MENYIMPAN DATABASE" with a bar that follows the packing.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Shows the window, runs the work with a progress callback mapped onto 20..100, hides it.
    Result run(const std::function<Result(const dossier::Progress&)>& work);

    int value() const;
    // The highest positions reached by the last run, in order (for checking that the bar moved).
    const QList<int>& trail() const { return m_trail; }

private:
    void setValue(int percent);

    QProgressBar* m_bar;
    QList<int> m_trail;
};

} // namespace bkd::ui
