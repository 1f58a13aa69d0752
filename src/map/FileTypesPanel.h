// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileKinds.h"
#include "TreeQueries.h"

#include <QWidget>
#include <functional>
#include <optional>

class EntryList;
class MapState;
class QComboBox;
class QStandardItemModel;
class QTreeView;

// File Types: totals of the files below the focused folder by kind or by extension (files,
// size, share), sortable. Choosing a type lists its largest files (at most kLimit) and
// tells the window to highlight its tiles (highlightChanged) while the panel is shown.
// Found again whenever the focus or the result changes, while the panel is shown, else
// when it next is. GUI thread only; the state outlives it.
class FileTypesPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileTypesPanel)

public:
    static constexpr std::size_t kLimit = 10'000;

    // A file type: a kind, or an extension (then `extension` is not null).
    struct Type
    {
        FileKind kind = FileKind::Other;
        QByteArray extension;
    };

    FileTypesPanel(MapState& state, QWidget* parent = nullptr);

    [[nodiscard]] EntryList& list() const { return *m_list; }
    [[nodiscard]] QTreeView& table() const { return *m_table; }
    [[nodiscard]] const TypeTotals& totals() const { return m_totals; }
    void setByExtension(bool byExtension);
    // The type chosen in the table, while the panel is shown; the map picks it out only
    // then, so leaving the panel gives the usual colours back.
    [[nodiscard]] std::optional<Type> chosenType() const
    {
        return isVisible() ? m_chosen : std::nullopt;
    }
    // Whether a file's name is of `type`.
    [[nodiscard]] static bool isOfType(const Type& type, std::string_view name,
                                       KindClassifier& kinds);
    [[nodiscard]] QString csv() const;
    void refresh();

signals:
    void highlightChanged();             // chosenType() changed
    void saveWanted(const QString& csv); // the user asked to save the totals as CSV

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void invalidate();
    void fillTable();
    void choose();

    MapState& m_state;
    KindClassifier m_kinds;
    TypeTotals m_totals;
    std::optional<Type> m_chosen;
    QComboBox* m_grouping;
    QStandardItemModel* m_model;
    QTreeView* m_table;
    EntryList* m_list;
    bool m_stale = true;
};
