#pragma once

#include "WorkloadItems.h"

#include <QWidget>
#include <array>

class QLabel;

namespace bkd::app {
class Context;
class Dialogs;
} // namespace bkd::app

namespace bkd::workload {

class WorkItemBlock;

// The one window in which the items of a field are entered, for the kind, academic year and
// semester of the current context.
class WorkloadEditor : public QWidget {
    Q_OBJECT
public:
    WorkloadEditor(WorkloadItems& items, const app::Context& context, app::Dialogs& dialogs,
                   QWidget* parent = nullptr);

    // Shown from the menu: the caption and catalogue of the current kind, all blocks reloaded.
    void open();
    WorkItemBlock* block(int number) const { return m_blocks[size_t(number - 1)]; }

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void fillBlock(int number, const WorkloadItem& item);
    void save(int number);
    void remove(int number);
    void upload(int number, int slot);
    void download(int number, int slot);
    void clearSlot(int number, int slot);
    void leave();

    WorkloadItems& m_items;
    const app::Context& m_ctx;
    app::Dialogs& m_dialogs;
    QLabel* m_title;
    std::array<WorkItemBlock*, kMaxItems> m_blocks{};
};

} // namespace bkd::workload
