#pragma once
#include "ui/simples.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class THistoricoProtocolo;

// "Protocolos Concluídos ou Rejeitados": the requester's side of the protocol
// cycle. Lists the logged-in user's protocols concluded by the executing area
// (production 6 or 11), which he approves or rejects (production 6 only),
// and those rejected (request 3) whose rejection he has not read, which he
// marks as read. Each row carries the protocol's key (column 0, Qt::UserRole),
// its request status (column 1) and its production status (column 2).
//
// Approving and rejecting change the protocol only when it still holds the
// statuses the list showed, in one transaction with the history line;
// otherwise nothing is written and the user is told.
class TfrmProtocolosConcluidosOuRejeitados : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmProtocolosConcluidosOuRejeitados(QWidget *parent = nullptr);

    QTreeWidget *lsvProtocolo = nullptr;
    THistoricoProtocolo *lsvHistorico = nullptr;
    QPushButton *btnMarcarComoLido = nullptr;
    QPushButton *btnAprovar = nullptr;
    QPushButton *btnReprovar = nullptr;

    // Fills the list; returns the number of protocols listed.
    int MontaProtocolos();
    void MontaHistorico();

    // Builds the list and shows the window modally over `sobre`; with
    // `soQuandoHouver` (the checks after login) only when something is listed.
    // Returns the number of protocols listed at opening.
    static int Mostra(QWidget *sobre, bool soQuandoHouver);

public slots:
    void btnAprovarClick();
    void btnReprovarClick();
    void btnMarcarComoLidoClick();
    void lsvProtocoloDblClick();

protected:
    void FormShow() override;

private:
    void selecaoAlterada();
    // Status change and history line of the selected protocol in one
    // transaction, only while the protocol holds the statuses the row shows.
    // False (and the user told) when another user changed it meanwhile.
    bool AlteraComHistorico(int producao, int solicitacao, const QString &historico);
    QTreeWidgetItem *selecionado() const;
};
