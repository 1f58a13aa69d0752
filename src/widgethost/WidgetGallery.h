// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundCall.h"
#include "ExtensionCatalog.h"

#include <QWidget>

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

signals:
    void chosen(const QString& kind, WidgetFamily family);
    void droppedAt(const QString& kind, WidgetFamily family, QPoint position);

private:
    QWidget* createSection(const InstalledWidget& widget);
    WidgetPreview* createPreview(const InstalledWidget& widget, WidgetFamily family,
                                 const IntentValues& defaults);

    BackgroundRunner& m_pool;
    std::shared_ptr<ResultInbox> m_inbox;
    QLineEdit* m_search;
    QHash<QString, QWidget*> m_sections;   // by kind
    QHash<QString, QString> m_searchTexts; // by kind
};

} // namespace dunmarrow
