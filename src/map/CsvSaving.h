// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class QWidget;
class ResultInbox;

// Asks where to save a list as CSV and writes it there off the GUI thread (writeCsvFile);
// a failure is told in a dialog over `parent`, through `inbox`, which `parent`'s owner
// closes when it goes.
void saveCsvAs(QWidget* parent, const QString& csv, const std::shared_ptr<ResultInbox>& inbox);
