// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypesPanel.h"

#include "CsvExport.h"
#include "EntryList.h"
#include "FormatBytes.h"
#include "KindColoring.h"
#include "MapColumns.h"
#include "MapState.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Totals the files below the focused folder by kind or extension, and lists the files of the type
// chosen in the table. A change of focus runs invalidate(), which marks m_totals stale; refresh()
// computes them again, and fillTable() turns them into rows. Switching the grouping needs only
// fillTable(), as m_totals holds both groupings. choose() reads the type back from the roles of
// the current row, keeps it in m_chosen and fills the list. Where m_chosen or the panel's
// visibility changes the answer of chosenType(), highlightChanged() tells the window.
enum Role
{
    SortRole = Qt::UserRole + 1,
    KindRole,
    ExtensionRole, // null for a kind's row
    CsvRole,
};

// Builds one table row of four items, which the model owns once they are appended. The shown text
// is formatted for the locale, so the raw numbers go into SortRole; `whole` is the byte total that
// the share is taken of.
QList<QStandardItem*> rowOf(const TypeTotal& total, bool byExtension, std::int64_t whole)
{
    // The extension "png" is shown as ".png", an empty one as "(none)".
    const QString name = !byExtension                ? fileKindName(total.kind)
                         : total.extension.isEmpty() ? FileTypesPanel::tr("(none)")
                                                     : QString::fromUtf8("." + total.extension);
    auto* type = new QStandardItem(name);
    type->setData(name.toLower(), SortRole);
    type->setData(int(total.kind), KindRole);
    // An extension's row holds a valid value here even when the extension is empty; choose() tells
    // the two sorts of row apart by that.
    type->setData(byExtension ? QVariant(total.extension) : QVariant(), ExtensionRole);
    type->setData(KindColoring::colorOf(total.kind), Qt::DecorationRole);
    auto* files = new QStandardItem(QLocale().toString(qint64(total.files)));
    files->setData(qint64(total.files), SortRole);
    files->setData(qint64(total.files), CsvRole);
    auto* size = new QStandardItem(QString::fromStdString(formatBytes(total.bytes)));
    size->setData(qint64(total.bytes), SortRole);
    size->setData(qint64(total.bytes), CsvRole);
    const double share = shareOf(total.bytes, whole);
    auto* shareItem = new QStandardItem(percentText(share));
    shareItem->setData(share, SortRole);
    for (QStandardItem* item : {files, size, shareItem})
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return {type, files, size, shareItem};
}

} // namespace

FileTypesPanel::FileTypesPanel(MapState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_grouping(new QComboBox(this)),
      m_model(new QStandardItemModel(this)), m_table(new QTreeView(this)),
      m_list(new EntryList(state, this))
{
    // The positions matter: setByExtension() and fillTable() take index 1 for extensions. Adding
    // the first item changes the current index, but the signal is connected further down, so no
    // table is filled yet.
    m_grouping->addItems({tr("By kind"), tr("By extension")});
    // There is no proxy here: sorting moves the model's own rows, so csv() finds them in the shown
    // order.
    m_model->setSortRole(SortRole);
    m_table->setModel(m_model);
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setAllColumnsShowFocus(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    auto* copy = new QPushButton(tr("Copy as CSV"), this);
    auto* save = new QPushButton(tr("Save as CSV…"), this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(m_grouping);
    controls->addStretch(1);
    controls->addWidget(copy);
    controls->addWidget(save);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(split, 1);
    // Follows every new result and edit too (focusChanged comes after each).
    connect(&m_state, &MapState::focusChanged, this, &FileTypesPanel::invalidate);
    connect(m_grouping, &QComboBox::currentIndexChanged, this, &FileTypesPanel::fillTable);
    // Connected after setModel(), which creates this selection model. Moving to another column of
    // the same row doesn't search the files again.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FileTypesPanel::choose);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(csv()); });
    connect(save, &QPushButton::clicked, this, [this] { emit saveWanted(csv()); });
}

void FileTypesPanel::setByExtension(bool byExtension)
{
    // A changed index refills the table through currentIndexChanged; setting the same index does
    // nothing.
    m_grouping->setCurrentIndex(byExtension ? 1 : 0);
}

bool FileTypesPanel::isOfType(const Type& type, std::string_view name, KindClassifier& kinds)
{
    // A null extension means "go by kind", and an empty one that isn't null means names without an
    // extension. So the empty extension matches "README", while a null one with kind Images
    // matches "a.png" if the classifier counts "png" as an image.
    const QByteArray extension = fileExtensionOf(name);
    return type.extension.isNull() ? kinds.kindOfExtension(extension) == type.kind
                                   : extension == type.extension;
}

QString FileTypesPanel::csv() const
{
    return csvOf(*m_model, CsvRole);
}

void FileTypesPanel::invalidate()
{
    // A hidden panel only notes that its totals are old and lets go of the list and the choice;
    // the search waits for showEvent().
    m_stale = true;
    if (isVisible()) {
        refresh();
        return;
    }
    m_list->setNodes({}); // its entries may not be in the new result
    if (m_chosen) {
        m_chosen.reset();
        emit highlightChanged();
    }
}

void FileTypesPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Comes before the signal, because filling the table again drops the choice; only one that is
    // still there is announced.
    refresh();
    if (m_chosen)
        emit highlightChanged();
}

void FileTypesPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // isVisible() is false by now, so chosenType() already answers with nothing, while m_chosen
    // stays for the next time the panel is shown.
    if (m_chosen)
        emit highlightChanged();
}

void FileTypesPanel::refresh()
{
    // Calling this again costs nothing until invalidate() has run. Without a valid focus the
    // totals become empty and the table shows only its headings.
    if (!m_stale)
        return;
    m_stale = false;
    const FolderItem focus = m_state.focus();
    m_totals = focus.isValid() ? typeTotals(*m_state.tree(), focus.index(), m_kinds,
                                            m_state.links().repeatedFolders())
                               : TypeTotals{};
    fillTable();
}

void FileTypesPanel::fillTable()
{
    const bool byExtension = m_grouping->currentIndex() == 1;
    // clear() drops the columns with the rows, so the labels must be set before the resize mode of
    // section 0 can be.
    m_model->clear();
    m_model->setHorizontalHeaderLabels({tr("Type"), tr("Files"), tr("Size"), tr("Share")});
    for (const TypeTotal& total : byExtension ? m_totals.extensions : m_totals.kinds)
        m_model->appendRow(rowOf(total, byExtension, m_totals.bytes));
    m_table->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->header()->setStretchLastSection(false);
    // Appended rows are not sorted in by themselves, so this has to come after the loop; it also
    // replaces a sort order the user had picked.
    m_table->sortByColumn(2, Qt::DescendingOrder);
    // The chosen row went with the old rows, so its files and the highlight go too.
    m_list->setNodes({});
    if (m_chosen) {
        m_chosen.reset();
        emit highlightChanged();
    }
}

void FileTypesPanel::choose()
{
    // The kind and the extension are stored on the first item of a row only, whichever column is
    // current.
    const QModelIndex row = m_table->selectionModel()->currentIndex().siblingAtColumn(0);
    const FolderItem focus = m_state.focus();
    if (!row.isValid() || !focus.isValid())
        return;
    // A kind's row leaves the extension null, ".png" gives "png", and "(none)" must end up empty
    // but not null. Left null, it would stand for the whole kind instead of the names without an
    // extension.
    const QVariant extension = row.data(ExtensionRole);
    m_chosen = Type{FileKind(row.data(KindRole).toInt()),
                    extension.isValid() ? extension.toByteArray() : QByteArray()};
    if (extension.isValid() && m_chosen->extension.isNull())
        m_chosen->extension = QByteArray(""); // names without an extension
    // Uses the same focus and the same repeated folders as typeTotals() in refresh(), so the list
    // and the totals cover the same files, up to kLimit of them.
    m_list->setNodes(filesOfType(*m_state.tree(), focus.index(), m_kinds, m_chosen->kind,
                                 m_chosen->extension, kLimit, m_state.links().repeatedFolders()));
    emit highlightChanged();
}
