/*
 * Edits the lecturer's identity record. The spec tables decide each field's widget, and every
 * widget is kept in m_fields under the record column that holds it, so open, collect, textOf and
 * setTextOf reach fields by record member alone. open fills the widgets from the service's record
 * and collect reads them back. save sends that record with the targets to the service, either from
 * the Simpan button or from mayClose. Five document slots, the photo and the assessor fields,
 * which the picker fills, sit beside them; m_lastType keeps Jenis on a known type.
 */
#include "IdentityForm.h"

#include "assessors/AssessorPicker.h"
#include "dossier/Context.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace bkd::identity {

namespace {
// A field is named by the column of the record that holds it: its widget is "field_" and that.
QString keyOf(QString IdentityRecord::*member) {
    // The column name is both the key in m_fields and the suffix of the widget's object name.
    return dossier::lecturerColumn(member);
}

// kind picks the widget: the list kinds get an editable combo box, Date gets a line edit with a
// calendar button, and Text and Digits get a line edit, with a key filter for Digits.
struct FieldSpec {
    QString IdentityRecord::*member;
    const char* caption;
    enum Kind { Text, Digits, Position, Date, Type, Year, Semester } kind;
};
// Top to bottom as on the screen; the assessors follow "Bidang Ilmu".
const FieldSpec kLeft[] = {
    {&IdentityRecord::certificateNumber, "No. Sertifikat", FieldSpec::Text},
    {&IdentityRecord::employeeNumber, "NIP/No. Kepeg", FieldSpec::Digits},
    {&IdentityRecord::nidn, "NIDN", FieldSpec::Text},
    {&IdentityRecord::name, "Nama", FieldSpec::Text},
    {&IdentityRecord::frontTitle, "Gelar Depan", FieldSpec::Text},
    {&IdentityRecord::backTitle, "Gelar Belakang", FieldSpec::Text},
    {&IdentityRecord::address, "Alamat PT", FieldSpec::Text},
    {&IdentityRecord::functionalPosition, "Jab. Fungsional", FieldSpec::Position},
    {&IdentityRecord::rank, "Golongan", FieldSpec::Text},
    {&IdentityRecord::birthDate, "Tanggal Lahir", FieldSpec::Date},
    {&IdentityRecord::birthPlace, "Tempat Lahir", FieldSpec::Text},
    {&IdentityRecord::bachelor, "Pendidikan S1", FieldSpec::Text},
    {&IdentityRecord::master, "Pendidikan S2", FieldSpec::Text},
    {&IdentityRecord::doctorate, "Pendidikan S3", FieldSpec::Text},
    {&IdentityRecord::lecturerType, "Jenis", FieldSpec::Type},
    {&IdentityRecord::scienceField, "Bidang Ilmu", FieldSpec::Text},
};
const FieldSpec kRight[] = {
    {&IdentityRecord::phone, "No. HP", FieldSpec::Text},
    {&IdentityRecord::academicYear, "Tahun Akademik", FieldSpec::Year},
    {&IdentityRecord::semester, "Semester", FieldSpec::Semester},
    {&IdentityRecord::email, "Email", FieldSpec::Text},
};
// The assessors' fields, beside the buttons that choose them.
const FieldSpec kAssessorFields[] = {
    {&IdentityRecord::assessor1Name, "", FieldSpec::Text},
    {&IdentityRecord::assessor1Number, "", FieldSpec::Text},
    {&IdentityRecord::assessor2Name, "", FieldSpec::Text},
    {&IdentityRecord::assessor2Number, "", FieldSpec::Text},
};
// Every field of the record the form shows.
template <class F> void forEachField(F f) {
    // Left column, then the assessors, then the right column; open and collect both go through
    // here, so each listed field is written and read once.
    for (const FieldSpec& spec : kLeft)
        f(spec);
    for (const FieldSpec& spec : kAssessorFields)
        f(spec);
    for (const FieldSpec& spec : kRight)
        f(spec);
}

// The rows beside which the first four document slots sit; the fifth has a row of its own.
constexpr QString IdentityRecord::*kDocumentRows[4] = {
    &IdentityRecord::certificateNumber, &IdentityRecord::bachelor, &IdentityRecord::master,
    &IdentityRecord::doctorate};

// Editable, but typed text is not added to the entries; index -1 leaves the box empty until a
// value is set.
QComboBox* editableList(const QStringList& entries, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(entries);
    box->setCurrentIndex(-1);
    return box;
}
} // namespace

IdentityForm::IdentityForm(IdentityService& service, dossier::Context& context,
                           ui::Dialogs& dialogs, assessors::AssessorPicker& picker, QWidget* parent)
    : MenuWindow(parent), m_service(service), m_ctx(context), m_dialogs(dialogs), m_picker(picker) {
    setObjectName(QStringLiteral("identityForm"));
    setWindowTitle(QStringLiteral("IDENTITAS DOSEN"));
    ui::removeTitleBarButtons(this);

    // The entry box holds two grids side by side, stretched 3 to 2.
    auto* outer = new QVBoxLayout(this);
    auto* entry = new QGroupBox(QStringLiteral("IDENTITAS DOSEN"), this);
    entry->setObjectName(QStringLiteral("identityEntry"));
    auto* columns = new QHBoxLayout(entry);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(16);
    columns->addLayout(right, 2);

    QHash<QString, QHBoxLayout*> rowTails; // where document icons go
    // Builds one row: the label in grid column 0 and the field's line layout in column 1, with
    // that line kept in rowTails under the field's column.
    auto addField = [&](QGridLayout* grid, int row, const FieldSpec& spec) {
        QWidget* w = nullptr;
        auto* line = new QHBoxLayout;
        switch (spec.kind) {
        case FieldSpec::Position:
            w = editableList(kFunctionalPositions, this);
            break;
        case FieldSpec::Type: {
            auto* box = editableList(kLecturerTypes, this);
            // activated fires only for a choice the user makes, not for the setCurrentIndex calls
            // of setTextOf.
            connect(box, &QComboBox::activated, this, &IdentityForm::chooseType);
            // The box has the focus, not its line edit: it is the one that loses it.
            box->installEventFilter(this);
            w = box;
            break;
        }
        case FieldSpec::Year:
            w = editableList(academicYears(), this);
            break;
        case FieldSpec::Semester:
            w = editableList(kSemesters, this);
            break;
        default: {
            auto* edit = new QLineEdit(this);
            if (spec.kind == FieldSpec::Digits)
                edit->installEventFilter(this);
            w = edit;
            break;
        }
        }
        w->setObjectName(QStringLiteral("field_") + keyOf(spec.member));
        m_fields.insert(keyOf(spec.member), w);
        line->addWidget(w, 1);
        if (spec.kind == FieldSpec::Date) {
            // Only the picker's drop-down button shows beside the text.
            auto* button = new QToolButton(this);
            button->setObjectName(QStringLiteral("birthDateButton"));
            button->setArrowType(Qt::DownArrow);
            button->setPopupMode(QToolButton::InstantPopup);
            auto* menu = new QMenu(button);
            m_calendar = new QCalendarWidget(menu);
            m_calendar->setObjectName(QStringLiteral("birthDateCalendar"));
            auto* action = new QWidgetAction(menu);
            action->setDefaultWidget(m_calendar);
            menu->addAction(action);
            button->setMenu(menu);
            line->addWidget(button);
            // Each opening of the menu selects today in the calendar.
            connect(menu, &QMenu::aboutToShow, this,
                    [this] { m_calendar->setSelectedDate(QDate::currentDate()); });
            // A selection writes the date as two-digit day, two-digit month and four-digit year,
            // separated by slashes; a click closes the menu.
            connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
                setTextOf(&IdentityRecord::birthDate,
                          m_calendar->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
            });
            connect(m_calendar, &QCalendarWidget::clicked, menu, &QMenu::close);
        }
        rowTails.insert(keyOf(spec.member), line);
        grid->addWidget(new QLabel(QLatin1String(spec.caption), this), row, 0);
        grid->addLayout(line, row, 1);
    };
    int row = 0;
    for (const FieldSpec& spec : kLeft)
        addField(left, row++, spec);

    // The assessors: button, name, registration number.
    for (int slot = 1; slot <= 2; ++slot) {
        // Slot 1 takes entries 0 and 1 of kAssessorFields and slot 2 entries 2 and 3, name then
        // number.
        const QString nameColumn = keyOf(kAssessorFields[2 * (slot - 1)].member);
        const QString numberColumn = keyOf(kAssessorFields[2 * (slot - 1) + 1].member);
        auto* button = new QPushButton(QString::number(slot), this);
        button->setObjectName(QStringLiteral("chooseAssessorSlot%1").arg(slot));
        button->setFixedWidth(28);
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("field_") + nameColumn);
        auto* number = new QLineEdit(this);
        number->setObjectName(QStringLiteral("field_") + numberColumn);
        m_fields.insert(nameColumn, name);
        m_fields.insert(numberColumn, number);
        auto* line = new QHBoxLayout;
        line->addWidget(button);
        line->addWidget(name, 3);
        line->addWidget(number, 2);
        left->addWidget(new QLabel(QStringLiteral("Asesor %1").arg(slot), this), row, 0);
        left->addLayout(line, row++, 1);
        // The picker answers through its chosen signal, connected below, with the same slot
        // number.
        connect(button, &QPushButton::clicked, this, [this, slot] { m_picker.openFor(slot); });
    }

    // The right grid numbers its rows from 0 again.
    row = 0;
    for (const FieldSpec& spec : kRight)
        addField(right, row++, spec);
    // Identity card slot and photo.
    auto* ktpLine = new QHBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("KTP"), this), row, 0);
    right->addLayout(ktpLine, row++, 1);
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("photo"));
    m_photo->setFixedSize(120, 120);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    auto* photoButton = new QPushButton(QStringLiteral("Upload Foto"), this);
    photoButton->setObjectName(QStringLiteral("uploadPhotoButton"));
    right->addWidget(m_photo, row++, 1, Qt::AlignLeft);
    right->addWidget(photoButton, row++, 1, Qt::AlignLeft);
    // The stretch under the photo button keeps the right column's rows at the top.
    right->setRowStretch(row, 1);
    connect(photoButton, &QPushButton::clicked, this, &IdentityForm::uploadPhoto);

    // Slots 0 to 3 sit at the end of the rows listed in kDocumentRows and slot 4 on the KTP line;
    // each download button stays hidden until setDocumentName gives its slot a name.
    for (size_t i = 0; i < 5; ++i) {
        auto* up = new QToolButton(this);
        up->setObjectName(QStringLiteral("uploadDocument%1").arg(i + 1));
        up->setIcon(ui::standardIcon(QStyle::SP_ArrowUp));
        up->setToolTip(QStringLiteral("Upload File"));
        auto* down = new QToolButton(this);
        down->setObjectName(QStringLiteral("downloadDocument%1").arg(i + 1));
        down->setIcon(ui::standardIcon(QStyle::SP_ArrowDown));
        down->setToolTip(QStringLiteral("Download File"));
        down->hide();
        m_downloadButtons[i] = down;
        // addField put every kLeft field's line into rowTails, so all four rows named in
        // kDocumentRows have one here.
        QHBoxLayout* line = i < 4 ? rowTails.value(keyOf(kDocumentRows[i])) : ktpLine;
        line->addWidget(up);
        line->addWidget(down);
        if (i == 4)
            line->addStretch();
        // The slot index is captured by value, so each button keeps its own slot.
        connect(up, &QToolButton::clicked, this, [this, i] { upload(i); });
        connect(down, &QToolButton::clicked, this, [this, i] { download(i); });
    }

    auto* bottom = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Simpan"), this);
    save->setObjectName(QStringLiteral("saveIdentityButton"));
    bottom->addStretch();
    bottom->addWidget(save);
    // The entry scrolls where a small screen is shorter than it; the buttons stay in sight.
    auto* entryArea = new QScrollArea(this);
    entryArea->setObjectName(QStringLiteral("identityEntryArea"));
    entryArea->setFocusPolicy(Qt::NoFocus); // Tab passes by it: it shows no focus
    entryArea->setFrameShape(QFrame::NoFrame);
    entryArea->setWidgetResizable(true);
    entryArea->setWidget(entry);
    outer->addWidget(entryArea, 1);
    outer->addLayout(bottom);
    connect(save, &QPushButton::clicked, this,
            [this] {
        // The form is left only when the save succeeded.
        if (this->save(IdentityService::SaveMode::Button))
            leave();
    });

    connect(&m_picker, &assessors::AssessorPicker::chosen, this,
            [this](int slot, const QString& name, const QString& number) {
                setTextOf(slot == 1 ? &IdentityRecord::assessor1Name
                                    : &IdentityRecord::assessor2Name,
                          name);
                setTextOf(slot == 1 ? &IdentityRecord::assessor1Number
                                    : &IdentityRecord::assessor2Number,
                          number);
            });
    // Brings the form back to the front after the picker closes, unless the form is hidden.
    connect(&m_picker, &assessors::AssessorPicker::closed, this, [this] {
        if (isVisible())
            raise();
    });
    resize(900, 640);
}

// A member with no widget gives nullptr, and textOf then returns an empty text.
QWidget* IdentityForm::field(Field member) const {
    return m_fields.value(keyOf(member));
}

// Combo boxes give their current text, typed or chosen; line edits give their text; anything else
// gives an empty text.
QString IdentityForm::textOf(Field member) const {
    QWidget* w = field(member);
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return QString();
}

// An entry equal to the text is selected. Any other text first clears the selection with index -1
// and is then typed in, so a stored value outside the list still shows.
void IdentityForm::setTextOf(Field member, const QString& text) {
    QWidget* w = field(member);
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        int index = box->findText(text);
        box->setCurrentIndex(index);
        if (index < 0)
            box->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    }
}

void IdentityForm::open() {
    // A missing record (or one that cannot be read) leaves every field empty.
    const ResultOf<IdentityRecord> loaded = m_service.load();
    const IdentityRecord& record = loaded.value();
    forEachField([&](const FieldSpec& spec) {
        setTextOf(spec.member, record.*spec.member);
    });
    // The loaded type becomes the one Jenis falls back to.
    m_lastType = record.lecturerType;
    for (size_t i = 0; i < 5; ++i)
        setDocumentName(i, record.documentNames[i]);
    // The targets are read once per opening and passed to every save.
    m_targets = m_ctx.targets();
    // The photo shows only when the record names one; otherwise the label is cleared of any
    // earlier photo.
    if (!record.photoName.isEmpty())
        showPhoto(record.photo);
    else
        m_photo->clear();
    show();
    raise();
}

// The name kept here is the one download asks for.
void IdentityForm::setDocumentName(size_t slot, const QString& name) {
    m_documentNames[slot] = name;
    m_downloadButtons[slot]->setVisible(!name.isEmpty());
}

IdentityRecord IdentityForm::collect() const {
    IdentityRecord record;
    // Builds the record from the widgets alone; members the form does not show stay as a fresh
    // IdentityRecord holds them.
    forEachField([&](const FieldSpec& spec) {
        record.*spec.member = textOf(spec.member);
    });
    return record;
}

// Only a type for which targetsForType returns true with m_targets becomes m_lastType.
void IdentityForm::chooseType(int index) {
    auto* box = qobject_cast<QComboBox*>(field(&IdentityRecord::lecturerType));
    const QString type = box->itemText(index);
    if (targetsForType(type, m_targets))
        m_lastType = type;
}

bool IdentityForm::eventFilter(QObject* watched, QEvent* event) {
    // NIP: digits, backspace and delete only.
    if (watched == field(&IdentityRecord::employeeNumber) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys with no text or a non-printable one, such as arrows, Tab and Backspace, pass; a
        // letter or "-" is swallowed.
        if (!text.isEmpty() && text[0].isPrint() && !(text[0] >= u'0' && text[0] <= u'9'))
            return true;
    }
    // "Jenis" left with a text that is not one of the four types goes back to the last one known.
    auto* type = qobject_cast<QComboBox*>(field(&IdentityRecord::lecturerType));
    // Runs for every event of every watched object; isFocusLeaving decides whether this one is the
    // type box losing focus.
    if (ui::isFocusLeaving(watched, type, event) && !kLecturerTypes.contains(type->currentText()))
        setTextOf(&IdentityRecord::lecturerType, m_lastType);
    // Events not swallowed above go on to the default handling.
    return QWidget::eventFilter(watched, event);
}

bool IdentityForm::save(IdentityService::SaveMode mode) {
    auto* type = qobject_cast<QComboBox*>(field(&IdentityRecord::lecturerType));
    // The same fallback as on focus loss, so a typed text outside the type list is not what gets
    // saved.
    if (!kLecturerTypes.contains(type->currentText()))
        setTextOf(&IdentityRecord::lecturerType, m_lastType);
    if (Result saved = m_service.save(collect(), m_targets, mode); !saved) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), saved);
        return false;
    }
    // A save on close forgets the document names and hides their download buttons; open sets them
    // again from the record.
    if (mode == IdentityService::SaveMode::Close)
        for (size_t i = 0; i < 5; ++i)
            setDocumentName(i, QString());
    // The message follows every successful save, the one on close included.
    m_dialogs.info(this, QStringLiteral("Data telah disimpan"));
    return true;
}

// Closing is allowed only when the save on close succeeds.
bool IdentityForm::mayClose() {
    return save(IdentityService::SaveMode::Close);
}

// The document is stored under the Nama and NIDN currently typed, not the loaded ones; a cancelled
// dialog is reported as a failed upload.
void IdentityForm::upload(size_t slot) {
    const QString file = m_dialogs.openFile(this, QString(), QStringLiteral("All Files (*.*)"));
    if (file.isEmpty()) {
        m_dialogs.info(this, QStringLiteral("Upload gagal"));
        return;
    }
    const Result stored = m_service.uploadDocument(
        kIdentityDocuments[slot], file, textOf(&IdentityRecord::name), textOf(&IdentityRecord::nidn));
    if (stored.status() == Result::Status::NothingMatched) {
        // The document goes into the record of this Nama and NIDN, which a save writes first.
        m_dialogs.info(this, QStringLiteral("Upload gagal, simpan data identitas terlebih dahulu"));
    } else if (!stored) {
        m_dialogs.failure(this, QStringLiteral("Upload gagal"), stored);
    } else {
        setDocumentName(slot, QFileInfo(file).fileName());
        m_dialogs.info(this, QStringLiteral("Upload berhasil"));
    }
}

void IdentityForm::download(size_t slot) {
    // The callback reads the current Nama and NIDN when the dialog calls it with the folder.
    m_dialogs.download(this, m_documentNames[slot], [&](const QString& folder) {
        return m_service.downloadDocument(kIdentityDocuments[slot], m_documentNames[slot],
                                          textOf(&IdentityRecord::name), textOf(&IdentityRecord::nidn),
                                          folder);
    });
}

// A cancelled dialog does nothing here. A file that cannot be opened gives empty bytes, which
// QImage rejects like any other non-picture, so only readable pictures are stored, and the label
// changes only after the store succeeds.
void IdentityForm::uploadPhoto() {
    const QString file = m_dialogs.openFile(this, QString(), ui::kPictureFilter);
    if (file.isEmpty())
        return;
    QFile in(file);
    const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (QImage::fromData(bytes).isNull()) {
        m_dialogs.message(this, QStringLiteral("Kesalahan"),
                          QStringLiteral("File gambar tidak dapat dibaca"),
                          ui::Dialogs::Icon::Error);
        return;
    }
    if (Result stored = m_service.uploadPhoto(bytes, QFileInfo(file).fileName()); !stored) {
        m_dialogs.failure(this, QStringLiteral("Foto gagal disimpan, silahkan coba lagi"), stored);
        return;
    }
    showPhoto(bytes);
}

void IdentityForm::showPhoto(const QByteArray& bytes) {
    ui::showPicture(m_photo, bytes);
}

} // namespace bkd::identity
