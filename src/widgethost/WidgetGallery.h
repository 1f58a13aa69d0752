// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundCall.h"
#include "ExtensionCatalog.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace dunmarrow {

class WidgetPreview;

// Every installed widget in small, medium and large previews drawn from its snapshot, with
// a search field. Reports which widget and size the user picked; adds nothing itself.
class WidgetGallery : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetGallery)

public:
    static constexpr std::array kPreviewFamilies{
        WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge};

    WidgetGallery(const ExtensionCatalog& catalog, BackgroundRunner& pool,
                  QWidget* parent = nullptr);
    ~WidgetGallery() override;

    // Shows only the widgets whose name or kind contains text (any case).
    void setFilter(const QString& text);
    [[nodiscard]] QLineEdit* searchField() const { return m_search; }
    [[nodiscard]] QList<WidgetPreview*> previews(const QString& kind) const;
    [[nodiscard]] bool isShown(const QString& kind) const;
    // The words shown when the search matches nothing; hidden otherwise.
    [[nodiscard]] QLabel* noMatchLabel() const { return m_noMatch; }
    // Whether to say that closing the gallery, with no widget placed, quits the host.
    void setQuitNoteShown(bool shown);

signals:
    void chosen(const QString& kind, WidgetFamily family);
    void droppedAt(const QString& kind, WidgetFamily family, QPoint position);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createSection(const InstalledWidget& widget);
    WidgetPreview* createPreview(const InstalledWidget& widget, WidgetFamily family,
                                 const IntentValues& defaults);

    BackgroundRunner& m_pool;
    std::shared_ptr<ResultInbox> m_inbox;
    QLineEdit* m_search;
    QLabel* m_noMatch;
    QLabel* m_quitNote;
    QHash<QString, QWidget*> m_sections;   // by kind
    QHash<QString, QString> m_searchTexts; // by kind
};

} // namespace dunmarrow
