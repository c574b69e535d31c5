#pragma once

#include "IdentityService.h"
#include "ui/MenuWindow.h"

#include <QHash>
#include <QWidget>
#include <array>

class QComboBox;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QToolButton;

namespace bkd::dossier {
class Context;
}
namespace bkd::ui {
class Dialogs;
}
namespace bkd::assessors {
class AssessorPicker;
}

namespace bkd::identity {

// "IDENTITAS DOSEN": the lecturer's own data, the lecturer type with its credit targets, the two
// assessors, the photo and five documents.
class IdentityForm : public ui::MenuWindow {
    Q_OBJECT
public:
    IdentityForm(IdentityService& service, dossier::Context& context, ui::Dialogs& dialogs,
                 assessors::AssessorPicker& picker, QWidget* parent = nullptr);

    // Shown from the menu: everything reloaded from the identity record.
    void open();
    const Targets& workingTargets() const { return m_targets; }

protected:
    // The title bar's close saves first; the form stays when the save fails.
    bool mayClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A text field of the record.
    using Field = QString IdentityRecord::*;
    QWidget* field(Field member) const;
    QString textOf(Field member) const;
    void setTextOf(Field member, const QString& text);
    IdentityRecord collect() const;
    bool save(IdentityService::SaveMode mode);
    void chooseType(int index);
    void setDocumentName(size_t slot, const QString& name);
    void upload(size_t slot);
    void download(size_t slot);
    void uploadPhoto();
    void showPhoto(const QByteArray& bytes);

    IdentityService& m_service;
    dossier::Context& m_ctx;
    ui::Dialogs& m_dialogs;
    assessors::AssessorPicker& m_picker;
    QHash<QString, QWidget*> m_fields;
    Targets m_targets;
    QString m_lastType;
    std::array<QString, 5> m_documentNames;
    std::array<QToolButton*, 5> m_downloadButtons{};
    QCalendarWidget* m_calendar = nullptr;
    QLabel* m_photo = nullptr;
};

} // namespace bkd::identity
