// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

// One built-in help article. `icon` names a symbol (see symbolIcon); `body` is plain text
// with paragraphs separated by blank lines. Every value made gets a fresh random id.
struct HelpArticle
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString icon;
    QString body;

    friend bool operator==(const HelpArticle&, const HelpArticle&) = default;
};

// Covers id, title, icon and body, in that order.
[[nodiscard]] size_t qHash(const HelpArticle& article, size_t seed = 0) noexcept;

// The article tables, built anew (with new ids) at every call. Titles and bodies are the
// same text in every language: they are not looked up for translation.
[[nodiscard]] QList<HelpArticle> defaultAppArticles();
[[nodiscard]] QList<HelpArticle> defaultWidgetArticles();
