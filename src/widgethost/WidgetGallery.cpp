// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetGallery.h"

#include "FamilyName.h"
#include "WidgetPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace dunmarrow {

// Builds one section per catalog widget up front and afterwards only shows or hides them. Each
// preview starts with a placeholder and gets its snapshot from a worker through the inbox. Clicks
// and drops on a preview are passed on as signals that carry the widget's kind and family. The two
// hashes filled while building, both keyed by kind, serve the search and the lookups.
WidgetGallery::WidgetGallery(const ExtensionCatalog& catalog, BackgroundRunner& pool,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_pool(pool), m_inbox(std::make_shared<ResultInbox>(this)),
      m_search(new QLineEdit(this)), m_noMatch(new QLabel(this)), m_quitNote(new QLabel(this))
{
    // The window manager appends the application's name ("Dunmarrow Widgets").
    setWindowTitle(tr("Add Widgets"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setWordWrap(true);
    m_noMatch->hide();
    m_quitNote->setText(tr("No widget is on the desktop. Closing this window quits Dunmarrow "
                           "Widgets; start it again to come back."));
    m_quitNote->setWordWrap(true);
    m_quitNote->hide();
    auto* close = new QShortcut(QKeySequence::Cancel, this);
    // Goes through close() and so through closeEvent, which means that the key press is also
    // reported by closed().
    connect(close, &QShortcut::activated, this, &QWidget::close);
    m_search->setPlaceholderText(tr("Search Widgets"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &WidgetGallery::setFilter);

    // Created without a parent; the scroll area takes ownership in setWidget.
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    for (const InstalledWidget& widget : catalog.widgets())
        sections->addWidget(createSection(widget));
    if (catalog.widgets().isEmpty())
        sections->addWidget(new QLabel(tr("No widgets are installed."), content));
    // Keeps the sections at the top when a search leaves only a few of them visible.
    sections->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_noMatch);
    layout->addWidget(scroll);
    layout->addWidget(m_quitNote);
    // Comes last, since the size hint depends on the sections already in the layout.
    resize(content->sizeHint().width() + 48, 560);
}

WidgetGallery::~WidgetGallery()
{
    // Results still under way hold bare pointers to previews. The previews are child widgets,
    // deleted only after this body, so the inbox closes while they still exist.
    m_inbox->close();
}

// Builds the title and the row of previews for one widget and records the section under its kind.
// The caller puts the returned widget, which has no parent yet, into a layout.
QWidget* WidgetGallery::createSection(const InstalledWidget& widget)
{
    const QString kind = widget.definition->kind();
    const QString name = widget.shownName();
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
    for (WidgetFamily family : kPreviewFamilies) {
        auto* column = new QVBoxLayout;
        column->addWidget(createPreview(widget, family, defaults), 0, Qt::AlignTop);
        auto* size = new QLabel(familyDisplayName(family), section);
        size->setAlignment(Qt::AlignHCenter);
        column->addWidget(size);
        column->addStretch(1);
        row->addLayout(column);
    }
    row->addStretch(1);
    // Adding the row to the section's layout makes the section the parent of the previews;
    // previews() relies on that to find them.
    layout->addLayout(row);
    m_sections.insert(kind, section);
    // One string holds all that can be searched: "Clock", "Tools" and "org.clock" become "Clock
    // Tools org.clock", so "tools" finds the widget by its extension.
    m_searchTexts.insert(kind, name + u' ' + widget.extensionName + u' ' + kind);
    return section;
}

// Returns a preview that can be used at once, showing the placeholder until the snapshot arrives.
WidgetPreview* WidgetGallery::createPreview(const InstalledWidget& widget, WidgetFamily family,
                                            const IntentValues& defaults)
{
    const auto definition = widget.definition;
    auto* preview = new WidgetPreview(definition, family);
    preview->setObjectName(widgetFamilyKey(family));
    const auto context = TimelineContext::forFamily(family);
    preview->showEntry(definition->placeholder(context));
    const QString kind = definition->kind();
    // The kind and family are captured by value because both are gone when this method returns.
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
    bool any = false;
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        // An empty search text is contained in every string, so clearing the field shows all
        // sections again. Spaces around the text do not count.
        const bool match =
            m_searchTexts.value(it.key()).contains(text.trimmed(), Qt::CaseInsensitive);
        it.value()->setVisible(match);
        any = any || match;
    }
    m_noMatch->setText(tr("No widget matches \u201c%1\u201d.").arg(text.trimmed()));
    // With no sections at all, the label about missing widgets already explains the empty window.
    m_noMatch->setVisible(!any && !m_sections.isEmpty());
}

void WidgetGallery::setQuitNoteShown(bool shown)
{
    m_quitNote->setVisible(shown);
}

void WidgetGallery::closeEvent(QCloseEvent* event)
{
    // The base class handles the event first; receivers of closed() may go on to quit the
    // application.
    QWidget::closeEvent(event);
    emit closed();
}

QList<WidgetPreview*> WidgetGallery::previews(const QString& kind) const
{
    QWidget* section = m_sections.value(kind);
    // An unknown kind gives a null section and so an empty list.
    return section ? section->findChildren<WidgetPreview*>() : QList<WidgetPreview*>{};
}

bool WidgetGallery::isShown(const QString& kind) const
{
    QWidget* section = m_sections.value(kind);
    // Asks isHidden, not isVisible, so that the answer depends on the filter even while the
    // gallery itself is not on screen.
    return section && !section->isHidden();
}

} // namespace dunmarrow
