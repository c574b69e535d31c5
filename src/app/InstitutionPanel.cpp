/*
 * Builds a group box where the lecturer enters the institution's type, six names and a logo, and
 * saves them through the institution service. The constructor lays out an editable type box, six
 * line edits and their captions. Choosing a type rewrites the five lower captions and the roles
 * array from rolesForType. insertLogo keeps a picked file's bytes in m_logo only if they decode as
 * an image. save gathers the fields, m_logo and m_roles, saves them for the context's user,
 * reloads the context and emits saved; loadStored and fill put a stored record back.
 */
#include "InstitutionPanel.h"

#include "dossier/Context.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bkd::app {

using dossier::InstitutionData;
using dossier::InstitutionRoles;
using dossier::kInstitutionTypes;
using dossier::rolesForType;

// Grid rows: 0 type, 1 name, 2 the italic hint, 3 to 7 the other five fields, 8 the logo preview
// and 9 the button row, because the hint takes its own row after the name.
InstitutionPanel::InstitutionPanel(dossier::InstitutionService& institution,
                                   dossier::Context& context, store::Database& db,
                                   ui::Dialogs& dialogs, QWidget* parent)
    : QGroupBox(QStringLiteral(" IDENTITAS PERGURUAN TINGGI "), parent),
      m_institution(institution), m_ctx(context), m_db(db), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("institutionPanel"));
    auto* grid = new QGridLayout(this);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("institutionType"));
    m_type->setEditable(true);
    // Typed text is never added to the list; eventFilter handles text that matches no entry.
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_type->addItems(kInstitutionTypes);
    m_type->installEventFilter(this); // the box, not its line edit, loses the focus
    grid->addWidget(new QLabel(QStringLiteral("Jenis Perguruan Tinggi"), this), 0, 0);
    grid->addWidget(m_type, 0, 1);

    // The order here is the index order that save() and fill() use for m_fields: name, head,
    // faculty, dean, department, department head.
    const char* names[6] = {"institutionName",       "institutionHead",
                            "institutionFaculty",    "institutionDean",
                            "institutionDepartment", "institutionDepartmentHead"};
    // The first type's captions and roles are the starting state, matching m_selectedType's
    // initial 0, so a save without any type chosen still carries that type's roles.
    InstitutionRoles roles = rolesForType(kInstitutionTypes.first());
    int row = 1;
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(names[i]));
        edit->setMaxLength(50);
        ui::forceCapitals(edit);
        m_fields[size_t(i)] = edit;
        // Only rows 1 to 5 take a type-dependent caption, from rowCaptions[i - 1]; the name
        // caption is fixed and is not kept in m_rowCaptions.
        auto* caption = new QLabel(i == 0 ? QStringLiteral("Nama Perguruan Tinggi")
                                          : roles.rowCaptions[size_t(i - 1)],
                                   this);
        if (i > 0) {
            caption->setObjectName(QStringLiteral("institutionCaption%1").arg(i));
            m_rowCaptions[size_t(i - 1)] = caption;
        }
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        if (i == 0) {
            auto* hint = new QLabel(QStringLiteral("* Contoh : UNIVERSITAS NEGERI WIRODA"), this);
            QFont small = hint->font();
            small.setItalic(true);
            hint->setFont(small);
            grid->addWidget(hint, row++, 1);
        }
    }
    m_roles = roles.roles;
    m_logoPreview = new QLabel(this);
    m_logoPreview->setObjectName(QStringLiteral("logoPreview"));
    m_logoPreview->setFixedSize(137, 121);
    m_logoPreview->setFrameShape(QFrame::Box);
    m_logoPreview->setAlignment(Qt::AlignCenter);
    auto* insert = new QPushButton(QStringLiteral("Insert Logo"), this);
    insert->setObjectName(QStringLiteral("insertLogoButton"));
    auto* save = new QPushButton(QStringLiteral("Simpan Data"), this);
    save->setObjectName(QStringLiteral("saveInstitutionButton"));
    grid->addWidget(m_logoPreview, row, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insert);
    buttons->addStretch();
    buttons->addWidget(save);
    grid->addLayout(buttons, row + 1, 0, 1, 2);

    // activated is emitted only for a user's choice, not for setCurrentIndex, so fill() sets
    // m_selectedType itself.
    connect(m_type, &QComboBox::activated, this, &InstitutionPanel::chooseType);
    connect(insert, &QPushButton::clicked, this, &InstitutionPanel::insertLogo);
    connect(save, &QPushButton::clicked, this, &InstitutionPanel::save);
}

// The check runs only as focus leaves the box, comparing the text with the entry last chosen
// through chooseType or fill. The event is always passed on to the base class, so nothing is
// swallowed.
bool InstitutionPanel::eventFilter(QObject* watched, QEvent* event) {
    // A typed type that is not the entry selected in the list falls back to "UNIVERSITAS".
    if (ui::isFocusLeaving(watched, m_type, event) &&
        m_type->currentText() != m_type->itemText(m_selectedType))
        m_type->setEditText(kInstitutionTypes.first());
    return QGroupBox::eventFilter(watched, event);
}

// Only the captions and m_roles follow the type; text already typed in the six fields is kept.
void InstitutionPanel::chooseType(int index) {
    m_selectedType = index;
    InstitutionRoles roles = rolesForType(m_type->itemText(index));
    // rowCaptions holds exactly five entries, one per row below the name.
    for (int i = 0; i < 5; ++i)
        m_rowCaptions[size_t(i)]->setText(roles.rowCaptions[size_t(i)]);
    m_roles = roles.roles;
}

void InstitutionPanel::insertLogo() {
    const QString file = m_dialogs.openFile(this, QString(), ui::kPictureFilter);
    // An empty path means the dialog was cancelled; the current logo stays.
    if (file.isEmpty())
        return;
    QFile in(file);
    // A file that cannot be opened yields empty bytes, which fail the image check below and get
    // the same message.
    QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (QImage::fromData(bytes).isNull()) {
        m_dialogs.info(this, QStringLiteral("File gambar tidak dapat dibaca"));
        return;
    }
    // The file's own bytes are stored as they are, not a re-encoded image.
    m_logo = bytes;
    ui::showPicture(m_logoPreview, m_logo);
}

void InstitutionPanel::save() {
    // A logged-in assessor is refused. When the context has no account name yet, for example right
    // after registration, the role check is skipped.
    if (!m_ctx.accountName().isEmpty() && m_ctx.isAssessor()) {
        m_dialogs.info(this, QStringLiteral("Hanya dosen pemilik data yang dapat melakukan proses "
                                            "ini"));
        return;
    }
    InstitutionData data;
    data.type = m_type->currentText();
    data.name = m_fields[0]->text();
    data.head = m_fields[1]->text();
    data.faculty = m_fields[2]->text();
    data.dean = m_fields[3]->text();
    data.department = m_fields[4]->text();
    data.departmentHead = m_fields[5]->text();
    data.logo = m_logo;
    data.roles = m_roles;
    // What counts as complete is decided by InstitutionData::complete().
    if (!data.complete()) {
        m_dialogs.info(this, QStringLiteral("Silahkan lengkapi semua data"));
        return;
    }
    Result saved = m_institution.save(data, m_ctx.user());
    // This status is tested before the general truth test so it gets its own message instead of
    // the generic failure dialog.
    if (saved.status() == Result::Status::NothingMatched) {
        m_dialogs.info(this, QStringLiteral("Penyimpanan gagal, akun pengguna tidak ditemukan"));
        return;
    }
    // The context is reloaded only after a successful save, so the header and login logic see the
    // new institution; a failure in either step reaches the same failure dialog with its Result.
    if (saved)
        saved = m_ctx.load(m_db);
    if (!saved) {
        m_dialogs.failure(this, QStringLiteral("Penyimpanan gagal, silahkan coba lagi"), saved);
        return;
    }
    // With a direct connection, MainWindow switches to the menu before this message appears.
    emit this->saved();
    m_dialogs.info(this, QStringLiteral("Data berhasil tersimpan"));
}

// A failed load leaves the fields as they are, without a message.
void InstitutionPanel::loadStored() {
    const ResultOf<InstitutionData> stored = m_institution.load();
    if (stored)
        fill(stored.value());
}

void InstitutionPanel::fill(const InstitutionData& data) {
    // The text is set first so a stored type that is not in the list still shows; the index is
    // changed only when the type is found.
    m_type->setEditText(data.type);
    int index = m_type->findText(data.type);
    if (index >= 0) {
        m_type->setCurrentIndex(index);
        m_selectedType = index;
    }
    const QString values[6] = {data.name, data.head,       data.faculty,
                               data.dean, data.department, data.departmentHead};
    for (int i = 0; i < 6; ++i)
        m_fields[size_t(i)]->setText(values[i]);
    m_roles = data.roles;
    // Rows rektor, fakultas, dekan, jurusan, kajur take roles a1, a3, a2, a4, a5.
    const int roleOfRow[5] = {0, 2, 1, 3, 4};
    for (int i = 0; i < 5; ++i)
        m_rowCaptions[size_t(i)]->setText(QStringLiteral("Nama ") +
                                          data.roles[size_t(roleOfRow[i])]);
    // The stored logo replaces m_logo even when it is empty.
    m_logo = data.logo;
    ui::showPicture(m_logoPreview, data.logo);
}

} // namespace bkd::app
