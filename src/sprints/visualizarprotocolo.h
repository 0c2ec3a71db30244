#pragma once
#include "ui/simples.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class TDataEdit;
class TListaAnexosProtocolo;

// One protocol as the people who work on it see it, whoever its requester:
// its text, its data, its attachments (which they may add to, download and
// delete) and its history (to which they may add free lines). A panel without
// a window of its own: the sprint-protocol editor embeds it, the protocol
// chooser shows it in a plain window. The host sets idProtocolo, chooses the
// first page and calls MontaProtocolo, MontaAnexos and MontaHistorico in this
// order; before closing its window it asks podeFechar() (an attachment
// transfer may be running) and closes on fechamentoPronto when that said no.
class TframeVisualizarProtocolo : public QWidget {
    Q_OBJECT
public:
    explicit TframeVisualizarProtocolo(QWidget *parent = nullptr);

    int idProtocolo = 0;

    // Pages drawn as flat buttons: "Texto do Protocolo", "Protocolo", "Anexos", "Histórico".
    QTabWidget *pgcProtocolo = nullptr;
    QWidget *tbsTexto = nullptr, *tbsProtocolo = nullptr, *tbsAnexos = nullptr, *tbsHistorico = nullptr;
    QTextEdit *redDsSolicitacao = nullptr;
    QLineEdit *edtNnProtocolo = nullptr;
    TDataEdit *edtDtProtocolo = nullptr;
    QLineEdit *edtHhProtocolo = nullptr, *edtNmStatusSolicitacao = nullptr, *edtNmSolicitante = nullptr,
              *edtDsEmail = nullptr, *edtDsTelefone = nullptr, *edtNmFilial = nullptr, *edtNmDestino = nullptr,
              *edtDsAssunto = nullptr, *edtDsTitulo = nullptr;
    TListaAnexosProtocolo *anexos = nullptr;
    QPushButton *btnIncluirHistorico = nullptr;
    QTreeWidget *lvHistorico = nullptr;

    // The longest history line the procedure stores.
    static constexpr int TamanhoMaximoHistorico = 250;

    void MontaProtocolo();
    void MontaAnexos();
    void MontaHistorico();

    bool podeFechar();

public slots:
    void IncluirHistoricoClick();

signals:
    void fechamentoPronto();
};

// The protocol viewer in a plain modal window of its own (a fixed client area
// of 735 by 450, centred on the screen, minimise but no maximise), as the
// protocol chooser opens it on a double click. `titulo` is the caption.
class TfrmVisualizaProtocolo : public TfrmSimples {
    Q_OBJECT
public:
    TfrmVisualizaProtocolo(int idProtocolo, const QString &titulo, QWidget *parent = nullptr);

    TframeVisualizarProtocolo *frameVisualizarProtocolo1 = nullptr;

    // Shows the window modally over `sobre` until the user closes it.
    static void Mostra(QWidget *sobre, int idProtocolo, const QString &titulo);

    void done(int resultado) override;

protected:
    void FormShow() override;

private:
    int m_resultadoPendente = 0;
};
