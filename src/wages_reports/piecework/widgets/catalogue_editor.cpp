/*
 * A configurable dialog for one catalogue entry: one edit per configured field plus a price edit.
 * Lbl_ID holds the entry's id, "0" meaning new. On the first show it loads the entry or clears the
 * card. Saving checks for a duplicate number, then replaces the row through piecework::saveEntry
 * with m_version and notes the written id in Saved.
 */
#include "wages_reports/piecework/widgets/catalogue_editor.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/db_error.h"
#include "platform/registry.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/hidden_label.h"
#include "wages_reports/piecework/row_replacement.h"
#include "wages_reports/piecework/widgets/wage_key_filter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

// Draws the next id from DMhrms's serial counter; the save calls it only when it draws a new id.
int NextCatalogueId(int counter) { return DMhrms->NextSerialNo(counter); }

CatalogueEditor::CatalogueEditor(CatalogueEditorConfig config, QWidget *parent)
    : QDialog(parent), m_config(std::move(config))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);
    // The mask is both the format of a loaded price and the text put into a blank price field.
    PriceMask = platform::Registry::value(m_config.maskKey);
    if (PriceMask.isEmpty())
        PriceMask = QStringLiteral("0.0000");
    buildWindow();
}

void CatalogueEditor::buildWindow()
{
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // Edits are added in config order, so m_edits[i] belongs to fields[i]; fieldEdit, loadEntry,
    // entryFromEdits and NewClick all rely on this pairing.
    for (const CatalogueEditorConfig::Field &f : m_config.fields) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(f.name);
        grid->addWidget(new QLabel(f.label, this), row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1, 1, 2);
        m_edits.push_back(edit);
        ++row;
    }
    Edt_Price = new QLineEdit(this);
    Edt_Price->setObjectName(QStringLiteral("Edt_Price"));
    grid->addWidget(new QLabel(m_config.priceLabel, this), row, 0, Qt::AlignRight);
    grid->addWidget(Edt_Price, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("元/件"), this), row, 2);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);

    Lbl_ID = platform::hiddenLabel(this, QStringLiteral("Lbl_ID"), QStringLiteral("0"));
    ChB_AutoSaveNew = new QCheckBox(QStringLiteral("保存自动新增"), this);
    ChB_AutoSaveNew->setObjectName(QStringLiteral("ChB_AutoSaveNew"));
    outer->addWidget(ChB_AutoSaveNew);
    auto *buttons = new QHBoxLayout;
    Btn_New = new QPushButton(QStringLiteral("新增"), this);
    Btn_New->setObjectName(QStringLiteral("Btn_New"));
    Btn_Save = new QPushButton(QStringLiteral("保存"), this);
    Btn_Save->setObjectName(QStringLiteral("Btn_Save"));
    Btn_Close = new QPushButton(QStringLiteral("关闭"), this);
    Btn_Close->setObjectName(m_config.closeName);
    // None of the buttons is auto-default; only Btn_Save is set as the dialog's default button.
    for (QPushButton *b : {Btn_New, Btn_Save, Btn_Close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    Btn_Save->setDefault(true);
    buttons->insertStretch(0);
    outer->addLayout(buttons);
    resize(360, sizeHint().height());

    // Digits, '.' and '-' are let through, with one dot at most; an empty field is refilled with
    // the mask at the next key press.
    WageKeyFilter::install(Edt_Price, piecework::WageKeyRule::amount(PriceMask));
    if (DMhrms)
        DMhrms->InstallEnterKeyPress(this);
    connect(Btn_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { NewClick(); }));
    connect(Btn_Save, &QPushButton::clicked, this, GuardedSlot(this, [this] { SaveClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
}

// Column names are compared ignoring case; the first match wins, and nullptr means no configured
// field has that column.
QLineEdit *CatalogueEditor::fieldEdit(const QString &column) const
{
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        if (m_config.fields[i].column.compare(column, Qt::CaseInsensitive) == 0)
            return m_edits[i];
    return nullptr;
}

void CatalogueEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading happens on the first show only, so showing the dialog again does not overwrite what
    // was typed.
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] {
        if (Lbl_ID->text() != QLatin1String("0"))
            loadEntry(Lbl_ID->text().toInt());
        else
            NewClick();
    });
}

bool CatalogueEditor::loadEntry(int id)
{
    const auto loaded = piecework::loadEntry(DMhrms->ADOConnectionHrms, *m_config.spec, id);
    // On failure the edits stay untouched and false is returned.
    if (!platform::succeeded(loaded))
        return false;
    if (!*loaded) {
        // Listed, but deleted elsewhere since: a save must not bring it back.
        m_version = platform::RowVersion::present(m_config.spec->table, {{m_config.spec->keyColumn, id}});
        return true;
    }
    const piecework::CatalogueEntry &entry = **loaded;
    m_version = entry.version;
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        m_edits[i]->setText(entry.text(m_config.fields[i].column));
    Edt_Price->setText(platform::formatFloat(PriceMask, entry.price));
    return true;
}

piecework::CatalogueEntry CatalogueEditor::entryFromEdits() const
{
    piecework::CatalogueEntry entry;
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        entry.setText(m_config.fields[i].column, m_edits[i]->text().trimmed());
    return entry;
}

bool CatalogueEditor::insertEntry(int id)
{
    piecework::CatalogueEntry entry = entryFromEdits();
    // Blank text gives 0. Text that is not a number throws the conversion error before any write,
    // and the DbError catch does not take it.
    entry.price = piecework::numberFromText(Edt_Price->text().trimmed(), piecework::PriceItem);
    try {
        piecework::insertEntry(DMhrms->ADOConnectionHrms, *m_config.spec, id, entry);
    } catch (const platform::DbError &) {
        platform::tell(piecework::databaseNotice(piecework::SaveFailedText));
        return false;
    }
    return true;
}

bool CatalogueEditor::numberExists(const QString &number)
{
    const auto found = piecework::numberExists(DMhrms->ADOConnectionHrms, *m_config.spec, number);
    // A failed lookup counts as no duplicate, so the save goes ahead without asking.
    return platform::succeeded(found) && *found;
}

void CatalogueEditor::NewClick()
{
    Lbl_ID->setText(QStringLiteral("0"));
    // Resetting both the id and the version makes the next save draw a new id instead of replacing
    // the entry just saved.
    m_version = {};
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        if (m_config.fields[i].column != m_config.keptColumn)
            m_edits[i]->clear();
    Edt_Price->setText(PriceMask);
}

bool CatalogueEditor::SaveClick()
{
    if (Edt_Price->text().trimmed().isEmpty())
        Edt_Price->setText(PriceMask);
    std::optional<platform::BusyCursor> busy;
    // The busy cursor lasts only until this method returns, and only when the config asks for it.
    if (m_config.busyWhileSaving)
        busy.emplace();
    // Its checks read before it writes: a server lost there is a failed save.
    const platform::LossCountedAs saving(platform::CountedAs::Save);
    if (!saveEntry())
        return false;
    // The card is cleared only after a successful save; a refused or failed save leaves the card
    // as typed.
    if (ChB_AutoSaveNew->isChecked())
        NewClick();
    return true;
}

bool CatalogueEditor::saveEntry()
{
    const QString number = m_edits.front()->text().trimmed();
    // The check uses the first field's trimmed text. Any answer but OK ends the save with nothing
    // written.
    if (numberExists(number)
        && platform::ask(QStringLiteral("确认"), m_config.duplicateText, platform::DialogIcon::Question,
                         platform::Ok | platform::Cancel)
               != platform::Ok)
        return false;
    // The counter is copied into the lambda so the id-drawing callback captures a plain value.
    const int counter = m_config.spec->counter;
    std::vector<piecework::CatalogueEntry> listed;
    const auto saved = piecework::saveEntry(
        DMhrms->ADOConnectionHrms, *m_config.spec, Lbl_ID->text().toInt(), m_version, entryFromEdits(),
        Edt_Price->text(), [counter] { return NextCatalogueId(counter); },
        [&](int written) { listed = platform::askListed(AskListed, {written}); });
    if (!platform::succeeded(saved))
        return false;
    platform::noteListedWrites(Saved, {*saved}, listed);
    return true;
}
