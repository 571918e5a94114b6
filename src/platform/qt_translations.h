// Qt's own texts (file dialogs, button captions of message boxes, the
// printing dialogs) in German, to match the program's German texts whatever
// language the system is set to. The catalogues come from Debian's
// qt6-translations-l10n.
#pragma once

class QCoreApplication;

namespace tapetra {

// Installs the German catalogue of Qt's base module into `app`. False when
// it is not installed; Qt then speaks English.
bool LoadGermanQtTranslations(QCoreApplication& app);

} // namespace tapetra
