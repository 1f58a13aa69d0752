// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetGallery.h"

#include "WidgetPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dunmarrow {

WidgetGallery::WidgetGallery(const ExtensionCatalog& catalog, BackgroundRunner& pool,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_pool(pool), m_inbox(std::make_shared<ResultInbox>(this)),
      m_search(new QLineEdit(this))
{
    setWindowTitle(tr("Widgets"));
    m_search->setPlaceholderText(tr("Search Widgets"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &WidgetGallery::setFilter);

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    for (const InstalledWidget& widget : catalog.widgets())
        sections->addWidget(createSection(widget));
    if (catalog.widgets().isEmpty())
        sections->addWidget(new QLabel(tr("No widgets are installed."), content));
    sections->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(scroll);
    resize(content->sizeHint().width() + 48, 560);
}

WidgetGallery::~WidgetGallery()
{
    m_inbox->close();
}

QWidget* WidgetGallery::createSection(const InstalledWidget& widget)
{
    const QString kind = widget.definition->kind();
    const QString name = widget.definition->displayName().isEmpty()
                             ? widget.extensionName
                             : widget.definition->displayName();
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    auto* title = new QLabel(name, section);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* row = new QHBoxLayout;
    // The intent is asked here, on the GUI thread, once for all sizes; only the snapshot
    // runs on a worker.
    const IntentValues defaults = normalizedIntentValues(widget.definition->intent(), {});
    for (WidgetFamily family : kPreviewFamilies)
        row->addWidget(createPreview(widget, family, defaults), 0, Qt::AlignTop);
    row->addStretch(1);
    layout->addLayout(row);
    m_sections.insert(kind, section);
    m_searchTexts.insert(kind, name + u' ' + widget.extensionName + u' ' + kind);
    return section;
}

WidgetPreview* WidgetGallery::createPreview(const InstalledWidget& widget, WidgetFamily family,
                                            const IntentValues& defaults)
{
    const auto definition = widget.definition;
    auto* preview = new WidgetPreview(definition, family);
    preview->setObjectName(widgetFamilyKey(family));
    const auto context = TimelineContext::forFamily(family);
    preview->showEntry(definition->placeholder(context));
    const QString kind = definition->kind();
    connect(preview, &WidgetPreview::chosen, this, [=, this] { emit chosen(kind, family); });
    connect(preview, &WidgetPreview::droppedAt, this,
            [=, this](QPoint position) { emit droppedAt(kind, family, position); });
    runInBackground(
        m_pool, m_inbox,
        [definition, context, defaults] { return definition->snapshot(defaults, context); },
        [preview](AnyEntry entry) { preview->showEntry(entry); });
    return preview;
}

void WidgetGallery::setFilter(const QString& text)
{
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        const bool match =
            m_searchTexts.value(it.key()).contains(text.trimmed(), Qt::CaseInsensitive);
        it.value()->setVisible(match);
    }
}

QList<WidgetPreview*> WidgetGallery::previews(const QString& kind) const
{
    QWidget* section = m_sections.value(kind);
    return section ? section->findChildren<WidgetPreview*>() : QList<WidgetPreview*>{};
}

bool WidgetGallery::isShown(const QString& kind) const
{
    QWidget* section = m_sections.value(kind);
    return section && !section->isHidden();
}

} // namespace dunmarrow
