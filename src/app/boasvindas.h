#pragma once
#include "ui/simples.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The news of the running version. Closing it in any way records the version
// in Config.ini ([nmSistema] MensagemUltimaVersao), so the news show once per
// version after login; the menu shows them on demand.
class TfrmBoasVindas : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmBoasVindas(QWidget *parent = nullptr);

    QLabel *lblTitulo, *lblVersao, *lblDica;
    QTextEdit *redVersoes;
    QPushButton *btnFechar;

    // The Config.ini key, in section nmSistema, read by the main window after login.
    static QString ChaveMensagemUltimaVersao();
    // Whether the news of the running version are still to be shown.
    static bool NovidadesPendentes();
    // Shows the window modally over the main window.
    static void Mostra();

    void done(int resultado) override;

protected:
    void FormShow() override;

private:
    void CarregaNotas();
};
