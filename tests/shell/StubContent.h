// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Stands in for a main window's content: the empty face with "Select Folder" (Ctrl+S) and
// "Begin" (Ctrl+B), the result face with "Select New Folder" (Ctrl+S) and "Rescan Current
// Folder" (Ctrl+R). Counts the clicks of each button by its text.
class StubContent : public QStackedWidget
{
public:
    StubContent()
    {
        addWidget(face({{"Select Folder", Qt::Key_S}, {"Begin", Qt::Key_B}}));
        addWidget(face({{"Select New Folder", Qt::Key_S}, {"Rescan Current Folder", Qt::Key_R}}));
    }
    void showResultFace(bool result) { setCurrentIndex(result ? 1 : 0); }
    [[nodiscard]] int clicks(const QString& text) const { return m_clicks.value(text); }
    [[nodiscard]] int totalClicks() const
    {
        int total = 0;
        for (int n : m_clicks)
            total += n;
        return total;
    }

private:
    QWidget* face(std::initializer_list<std::pair<const char*, Qt::Key>> buttons)
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        for (const auto& [text, key] : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(text));
            button->setShortcut(QKeySequence(Qt::CTRL | key));
            const QString name = button->text();
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, name] { ++m_clicks[name]; });
            column->addWidget(button);
        }
        return page;
    }

    QHash<QString, int> m_clicks;
};
