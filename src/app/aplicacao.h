#pragma once
#include <QApplication>
#include <QStringList>
#include <exception>

// Brazilian Portuguese for the whole process, called once the application
// object exists (main(), the test kit, the benchmarks): the default locale
// (dates, numbers) and Qt's own pt_BR translations, so that the standard
// dialogs and buttons (file and folder dialogs, input boxes, printing) speak
// Portuguese. The translations are loaded from Qt's translations folder
// (QLibraryInfo; Debian package qt6-translations-l10n) once per application
// object; false when they were not found (Qt's own texts then stay English).
bool ConfiguraIdioma();
// The catalogues of Qt's translations folder ConfiguraIdioma loads, without
// the language ("qtbase" → qtbase_pt_BR.qm).
QStringList CatalogosTraducaoQt();

// The program's application object. Every event is delivered through
// notify(); an exception that escapes an event handler (a slot, a timer, a
// paint) is caught there and shown by AppException, and the program goes on
// with the next event.
class TAplicacao : public QApplication {
    Q_OBJECT
public:
    TAplicacao(int &argc, char **argv);

    bool notify(QObject *receptor, QEvent *evento) override;

    // The application-wide error box: "ACONTECEU UM ERRO: ", a line break and
    // the message, through the session's services (the real dialogs when no
    // session exists yet). Closes the busy overlay and restores the cursor
    // first, so that the box is seen and the program is usable afterwards.
    static void AppException(const QString &mensagem);
    static void AppException(const std::exception &erro);
    // The message an exception carries (ErroVelto keeps its own text).
    static QString MensagemDe(const std::exception &erro);
};
