#pragma once
#include "ui/simples.h"

#include <QColor>
#include <QList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;

// One message addressed to the user. The window is created once per run of
// MostraMensagens and reused for every due message; "Marcar como lida" stores
// the read receipt and closes it with OK, Esc closes it without a receipt.
class TfrmExibirMensagem : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmExibirMensagem(QWidget *parent = nullptr);

    int idMensagem = 0;
    qint64 ProgressoMax = 0;

    QLabel *lblDsTitulo, *lblStatus;
    QTextEdit *redDsMensagem;
    QListWidget *lsvArquivos;
    QPushButton *btnMarcarComoLida;

    // Title colour for a message type; invalid for a type that keeps the colour.
    static QColor CorDoTipo(int nnTipoMensagem);
    void defineCorTitulo(const QColor &cor);
    // The name an attachment is saved under inside `pasta`: the stored name
    // without any folder part. Empty when nothing usable remains.
    static QString NomeLocal(const QString &nmArquivo);
    // The download address of a stored attachment name.
    static QString EnderecoAnexo(const QString &nmArquivo);

    void lsvArquivosDblClick();
    void btnMarcarComoLidaClick();
    // The window stays open while a download runs.
    void done(int resultado) override;

protected:
    void FormShow() override;

private:
    void CarregaArquivos();
    void mostraStatus(const QString &texto);
    bool m_baixando = false;
};

// A message due for the logged-in user.
struct TMensagemDevida {
    int idMensagem = 0;
    QString dsTitulo;
    int nnTipoMensagem = 0;
};

// The messages in circulation today, addressed to the user (directly, through
// one of the user's groups or the session branch) and without the user's read
// receipt; each once, oldest first.
QList<TMensagemDevida> MensagensDevidas();

// Shows, one after the other, every message due for the logged-in user.
void MostraMensagens();
