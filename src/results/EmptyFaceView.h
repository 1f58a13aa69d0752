// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"

#include <QTimer>
#include <QWidget>

class BusyIndicatorView;
class QLabel;
class QPushButton;

// The window without a result: a status line, the folder in question, and either the
// "Select Folder" and "Begin" buttons or, while a scan runs, a busy indicator. Follows
// AppData.scanInProgress and currentDirectory. Only shows; the owner connects the buttons.
// While a scan runs, the folder line is redrawn at most every kScanRedrawMs: a scan enters
// thousands of folders a second, and laying out each path would take the CPU from the scan
// while nobody could read them. GUI thread only; AppData must outlive it.
class EmptyFaceView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyFaceView)

public:
    static constexpr int kIndicatorTopPadding = 40;
    static constexpr int kScanRedrawMs = 40;

    explicit EmptyFaceView(AppData& appData, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* selectFolderButton() const { return m_selectFolder; }
    [[nodiscard]] QPushButton* beginButton() const { return m_begin; }
    [[nodiscard]] QLabel* statusLine() const { return m_status; }
    [[nodiscard]] QLabel* folderLine() const { return m_folder; }
    [[nodiscard]] BusyIndicatorView* busyIndicator() const { return m_indicator; }

private:
    void showScanState();
    void showFolder();
    void folderChanged();
    [[nodiscard]] QWidget* makeButtons();
    [[nodiscard]] QWidget* makeIndicator();

    AppData& m_appData;
    QLabel* m_status;
    QLabel* m_folder;
    QPushButton* m_selectFolder = nullptr;
    QPushButton* m_begin = nullptr;
    QWidget* m_buttons;
    BusyIndicatorView* m_indicator = nullptr;
    QWidget* m_indicatorArea;
    QTimer m_folderRedraw;
};
