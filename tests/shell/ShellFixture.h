// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DunmarrowApp.h"
#include "MemorySettingsStore.h"
#include "StubContent.h"

#include <QPointer>

// A picker that is never answered with a folder and counts how often it was asked.
class CountingPicker final : public FolderPicker
{
public:
    std::optional<QUrl> chooseFolder() override
    {
        ++asked;
        return std::nullopt;
    }
    int asked = 0;
};

// An application made of stand-ins: settings in memory, the stub content, and a browser
// that only records the addresses it is asked to open.
struct ShellFixture
{
    explicit ShellFixture(std::unique_ptr<SettingsStore> store = nullptr)
    {
        ShellEnvironment env;
        env.settings = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
        env.folderPicker = std::make_unique<CountingPicker>();
        env.makeContent = [this](const ContentContext& context) {
            initialFolders.append(context.initialFolder);
            content = new StubContent;
            return content.data();
        };
        env.developerWebsite = QUrl(QStringLiteral("https://maker.example/"));
        env.openUrl = [this](const QUrl& url) {
            openedUrls.append(url);
            return true;
        };
        env.showMap = [this](QWidget* shown, AppData&, SettingsStore&) { mapsShown.append(shown); };
        app = std::make_unique<DunmarrowApp>(std::move(env));
    }

    std::unique_ptr<DunmarrowApp> app;
    QPointer<StubContent> content;
    QList<std::optional<QUrl>> initialFolders;
    QList<QUrl> openedUrls;
    QList<QWidget*> mapsShown; // the content whose Map was asked for
};
