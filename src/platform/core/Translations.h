// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Installs the translation of the window texts for the system's language (QLocale()),
// when the program carries one, and Qt's own for its dialogs when installed. Under the C
// or an English locale nothing is installed and every text stays as written. Lines printed
// on standard output are never translated: scripts read them. Call once, after the
// application object exists.
void installTranslations(QCoreApplication& app);
