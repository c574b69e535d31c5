#pragma once

#include "WorkloadItems.h"

#include "ui/MenuWindow.h"

#include <QWidget>
#include <array>

class QLabel;
class QScrollArea;

namespace bkd::ui {
class Dialogs;
}

namespace bkd::workload {

class WorkItemBlock;

// The one window in which the items of a field are entered, for one kind, academic year and
// semester.
class WorkloadEditor : public ui::MenuWindow {
    Q_OBJECT
public:
    WorkloadEditor(WorkloadItems& items, ui::Dialogs& dialogs, QWidget* parent = nullptr);

    // Shown from the menu: the caption and catalogue of the scope's kind, all blocks reloaded.
    void open(const WorkloadScope& scope);
    const WorkloadScope& scope() const { return m_scope; }
    WorkItemBlock* block(int number) const { return m_blocks[size_t(number - 1)]; }
    // Brings block `number` into view with the focus in it (a number outside 1..10 is ignored).
    void showItem(int number);
    // Whether a block holds typed text that is not saved.
    bool hasUnsavedTyping() const;

private:
    void load();
    void fillBlock(int number, const WorkloadItem& item);
    void save(int number);
    void remove(int number);
    void upload(int number, int slot);
    void download(int number, int slot);
    void clearSlot(int number, int slot);

    WorkloadItems& m_items;
    ui::Dialogs& m_dialogs;
    WorkloadScope m_scope;
    QLabel* m_title;
    std::array<WorkItemBlock*, kMaxItems> m_blocks{};
    QScrollArea* m_blocksArea = nullptr;
};

} // namespace bkd::workload
