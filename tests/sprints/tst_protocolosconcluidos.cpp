// The requester's concluded-or-rejected list on the demo data: what is
// listed, the buttons each row enables, the status flow of approve, reject
// and "Marcar como Lido" with their exact history lines, one transaction for
// status and history, a protocol changed by someone else in between, and the
// openings from the menu, the checks after login and a double click.
#include "ambiente.h"

#include "app/ganchos.h"
#include "data/dm.h"
#include "data/procedimento.h"
#include "sprints/cadprotocolo.h"
#include "sprints/entradatexto.h"
#include "sprints/historicoprotocolo.h"
#include "sprints/protocolosconcluidos.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Reads one column of every top-level row in display order, so a comparison checks both content
// and order; column 0 holds the protocol number as shown.
QStringList linhas(const QTreeWidget *lv, int coluna = 0)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(coluna);
    return r;
}

// Looks a row up by the protocol id kept in Qt::UserRole of column 0, not by the number shown,
// since numeroComSeisAlgarismos makes the two differ. Setting both the current item and the
// selection lets the form's selection handling fill the history and enable buttons. Returns false
// when the protocol is not listed, so callers wrap it in QVERIFY.
bool seleciona(TfrmProtocolosConcluidosOuRejeitados *w, int idProtocolo)
{
    for (int i = 0; i < w->lsvProtocolo->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = w->lsvProtocolo->topLevelItem(i);
        if (it->data(0, Qt::UserRole).toInt() == idProtocolo) {
            w->lsvProtocolo->setCurrentItem(it);
            it->setSelected(true);
            return true;
        }
    }
    return false;
}

// Packs request status, production status and the rejection-read flag into one string such as
// "2/6/0"; IFNULL keeps a NULL flag from turning the whole concatenation NULL and shows it as
// "nulo".
QString estado(TAmbienteTeste &amb, int id)
{
    return amb.valor(QStringLiteral("SELECT idStatusSolicitacao || '/' || idStatusProducao || '/' || IFNULL(flRejeicaoLida, 'nulo') "
                                    "FROM proProtocolo WHERE idProtocolo = :id"),
                     {{QStringLiteral("id"), id}})
        .toString();
}

// Counts every history line of the protocol; callers compare it with a count taken before the
// action, so the demo data's own lines don't matter.
int linhasHistorico(TAmbienteTeste &amb, int id)
{
    return amb.valor(QStringLiteral("SELECT count(*) FROM proHistorico WHERE idProtocolo = :id"), {{QStringLiteral("id"), id}})
        .toInt();
}

// Newest line by highest idHistorico, as text|user|date|equipment, with a missing equipment shown
// as "nulo"; fluxoDeStatus compares the whole string, date included.
QString ultimoHistorico(TAmbienteTeste &amb, int id)
{
    return amb.valor(QStringLiteral("SELECT dsHistorico || '|' || idUsuario || '|' || dtHistorico || '|' || IFNULL(idEquipamento, 'nulo') "
                                    "FROM proHistorico WHERE idProtocolo = :id ORDER BY idHistorico DESC LIMIT 1"),
                     {{QStringLiteral("id"), id}})
        .toString();
}

// Answers the reason box: types `motivo` and presses OK, or cancels when null.
void respondeMotivo(const QString &motivo)
{
    // The checks run inside the handler given to AoAbrirModal, which receives the dialog widget; a
    // failing QVERIFY or QCOMPARE returns from this lambda only.
    AoAbrirModal([motivo](QWidget *w) {
        auto *caixa = qobject_cast<TfrmEntradaTexto *>(w);
        QVERIFY(caixa);
        QCOMPARE(caixa->windowTitle(), QStringLiteral("Reprovar protocolo"));
        QCOMPARE(caixa->lblPergunta->text(), QStringLiteral("Digite o motivo da sua reprovação: "));
        QVERIFY(caixa->edtTexto->text().isEmpty());
        // A null QString cancels, while an empty but non-null one presses OK with no text, which
        // is how the "reprovar sem motivo" row gets "MOTIVO: " with nothing after it.
        if (motivo.isNull()) {
            caixa->btnCancelar->click();
            return;
        }
        caixa->edtTexto->insert(motivo);
        caixa->btnOK->click();
    });
}

} // namespace

// Each test function and each data row starts from a fresh TAmbienteTeste built in init and
// dropped in cleanup, so database changes never leak between rows.
class TstProtocolosConcluidos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listaDoSolicitante();
    void botoesPorStatus_data();
    void botoesPorStatus();
    void fluxoDeStatus_data();
    void fluxoDeStatus();
    void falhaNoHistoricoNaoMudaStatus();
    void alteradoPorOutroUsuarioNaoSobrescreve();
    void numeroComSeisAlgarismos();
    void marcarComoLidoNaoDesfazTransacaoAlheia();
    void aberturas();
    void cliqueDuploAbreCadastroEmConsulta();

private:
    TfrmProtocolosConcluidosOuRejeitados *abre(const QString &login);
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstProtocolosConcluidos::init()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    // The session clock is fixed so history dates can be compared as an exact literal in
    // fluxoDeStatus.
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2026, 6, 10), QTime(14, 30, 5)));
}

void TstProtocolosConcluidos::cleanup()
{
    m_amb.reset();
}

// Logs in before building the form because MontaProtocolos lists the session user's protocols.
// WA_DeleteOnClose makes each w->close() free the form, so every test closes what it opened.
TfrmProtocolosConcluidosOuRejeitados *TstProtocolosConcluidos::abre(const QString &login)
{
    m_amb->logaComo(login);
    auto *w = new TfrmProtocolosConcluidosOuRejeitados;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->MontaProtocolos();
    w->show();
    return w;
}

void TstProtocolosConcluidos::listaDoSolicitante()
{
    // Maria: concluded 5, delivered 6, rejected and unread 7, newest first; not
    // her read rejection (8) nor her protocols in other statuses.
    auto *w = abre(QStringLiteral("maria"));
    // Newest first: protocol 7, then 6, then 5, padded to six digits.
    QCOMPARE(linhas(w->lsvProtocolo), (QStringList{"000007", "000006", "000005"}));
    QCOMPARE(linhas(w->lsvProtocolo, 2),
             (QStringList{"Ar-condicionado da sala de TI", "Instalar antivírus nas estações", "Novo portal do cliente - layout"}));
    QCOMPARE(linhas(w->lsvProtocolo, 3), (QStringList{"Rejeitado", "Em Atendimento", "Em Atendimento"}));
    QVERIFY(w->lsvHistorico->topLevelItemCount() == 0);
    // With nothing selected all three action buttons start disabled.
    for (QPushButton *b : {w->btnMarcarComoLido, w->btnAprovar, w->btnReprovar})
        QVERIFY(!b->isEnabled());
    // Selecting shows the protocol's history: dates, texts, the writer's name.
    QVERIFY(seleciona(w, 5));
    QCOMPARE(linhas(w->lsvHistorico, 1), (QStringList{"Protocolo aberto.",
                                                     "Status da Produção alterado de \"Aguardando Análise\" para \"Em Sprint\"",
                                                     "Status da Produção alterado de Em Sprint para Concluído"}));
    QCOMPARE(w->lsvHistorico->topLevelItem(0)->text(2), QStringLiteral("Maria Clara Oliveira"));
    // Sixteen characters matches the dd/MM/yyyy hh:mm format, e.g. "10/06/2026 14:30".
    QCOMPARE(w->lsvHistorico->topLevelItem(0)->text(0).size(), 16); // dd/MM/yyyy hh:mm
    // Losing the selection clears the history and the buttons.
    w->lsvProtocolo->clearSelection();
    QCOMPARE(w->lsvHistorico->topLevelItemCount(), 0);
    QVERIFY(!w->btnAprovar->isEnabled());
    w->close();
    // Paulo's protocol both concluded and rejected is listed once; admin has nothing.
    w = abre(QStringLiteral("paulo"));
    QCOMPARE(linhas(w->lsvProtocolo), (QStringList{"000009"}));
    w->close();
    w = abre(QStringLiteral("admin"));
    QCOMPARE(w->lsvProtocolo->topLevelItemCount(), 0);
    w->close();
}

// lido is the expected state of "Marcar como Lido"; aprovarReprovar covers both Aprovar and
// Reprovar. The last row enables all three, so the two conditions are checked independently.
void TstProtocolosConcluidos::botoesPorStatus_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("protocolo");
    QTest::addColumn<bool>("lido");
    QTest::addColumn<bool>("aprovarReprovar");
    QTest::newRow("rejeitado (solicitação 3)") << "maria" << 7 << true << false;
    QTest::newRow("concluído (produção 6)") << "maria" << 5 << false << true;
    QTest::newRow("entregue (produção 11)") << "maria" << 6 << false << false;
    QTest::newRow("concluído e rejeitado") << "paulo" << 9 << true << true;
}

void TstProtocolosConcluidos::botoesPorStatus()
{
    QFETCH(QString, login);
    QFETCH(int, protocolo);
    QFETCH(bool, lido);
    QFETCH(bool, aprovarReprovar);
    auto *w = abre(login);
    QVERIFY(seleciona(w, protocolo));
    QCOMPARE(w->btnMarcarComoLido->isEnabled(), lido);
    QCOMPARE(w->btnAprovar->isEnabled(), aprovarReprovar);
    QCOMPARE(w->btnReprovar->isEnabled(), aprovarReprovar);
    w->close();
}

void TstProtocolosConcluidos::fluxoDeStatus_data()
{
    QTest::addColumn<int>("protocolo");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QList<int>>("respostas");
    QTest::addColumn<QString>("motivo"); // null: the reason box is cancelled
    QTest::addColumn<QString>("estadoFinal");
    QTest::addColumn<QString>("historico"); // empty: no line written
    QTest::addColumn<QString>("mensagem");
    // Each list is the answer queue for the confirmation question; sim answers Yes, nao answers
    // No.
    const QList<int> sim{IServicos::mrYes}, nao{IServicos::mrNo};
    QTest::newRow("aprovar") << 5 << "aprovar" << sim << QString() << "4/5/0" << "Protocolo aprovado."
                             << "O protocolo nº 000005 foi aprovado por você!";
    // Answering No leaves the status "2/6/0", writes no history line and shows no message.
    QTest::newRow("aprovar, não") << 5 << "aprovar" << nao << QString() << "2/6/0" << "" << "";
    QTest::newRow("reprovar") << 5 << "reprovar" << sim << "Falta o relatório" << "1/1/0"
                              << "Protocolo reprovado. MOTIVO: Falta o relatório"
                              << "O protocolo nº 000005 foi reprovado por você!";
    QTest::newRow("reprovar sem motivo") << 5 << "reprovar" << sim << "" << "1/1/0" << "Protocolo reprovado. MOTIVO: "
                                         << "O protocolo nº 000005 foi reprovado por você!";
    QTest::newRow("reprovar, não") << 5 << "reprovar" << nao << QString() << "2/6/0" << "" << "";
    // Yes to the confirmation but a cancelled reason box still changes nothing, so the reason is
    // asked after the confirmation and its cancel aborts the action.
    QTest::newRow("reprovar, motivo cancelado") << 5 << "reprovar" << sim << QString() << "2/6/0" << "" << "";
    // Marking as read only sets the flag: "3/13/0" becomes "3/13/1" with no history line and no
    // message.
    QTest::newRow("marcar como lido") << 7 << "lido" << sim << QString() << "3/13/1" << "" << "";
    QTest::newRow("marcar como lido, não") << 7 << "lido" << nao << QString() << "3/13/0" << "" << "";
}

void TstProtocolosConcluidos::fluxoDeStatus()
{
    QFETCH(int, protocolo);
    QFETCH(QString, acao);
    QFETCH(QList<int>, respostas);
    QFETCH(QString, motivo);
    QFETCH(QString, estadoFinal);
    QFETCH(QString, historico);
    QFETCH(QString, mensagem);
    auto *w = abre(QStringLiteral("maria"));
    // Counted before the click so the later comparison is relative to whatever the demo data
    // already holds.
    const int antes = linhasHistorico(*m_amb, protocolo);
    QVERIFY(seleciona(w, protocolo));
    for (int r : respostas)
        m_amb->servicos().respostas.enqueue(r);
    // The reason box handler is registered only when the first answer is Yes, because after a No
    // the reason box is never opened.
    if (acao == u"reprovar" && respostas.first() == IServicos::mrYes)
        respondeMotivo(motivo);
    QPushButton *botao = acao == u"aprovar" ? w->btnAprovar : acao == u"reprovar" ? w->btnReprovar : w->btnMarcarComoLido;
    QTest::mouseClick(botao, Qt::LeftButton);

    QCOMPARE(estado(*m_amb, protocolo), estadoFinal);
    if (historico.isEmpty()) {
        QCOMPARE(linhasHistorico(*m_amb, protocolo), antes);
    } else {
        QCOMPARE(linhasHistorico(*m_amb, protocolo), antes + 1);
        // Signed by the user, dated by the server clock, without equipment.
        QCOMPARE(ultimoHistorico(*m_amb, protocolo), historico + QStringLiteral("|2|2026-06-10 14:30:05.000|nulo"));
    }
    if (mensagem.isEmpty()) {
        // With no message expected, none of the texts shown may be a success message ("por você")
        // or an error starting with "ERRO".
        for (const QString &t : m_amb->servicos().textos())
            QVERIFY2(!t.contains(QStringLiteral("por você")) && !t.startsWith(QStringLiteral("ERRO")), qPrintable(t));
    } else {
        QCOMPARE(m_amb->servicos().ultimaMensagem(), mensagem);
        // The list is built again: the protocol has left it.
        QVERIFY(!linhas(w->lsvProtocolo).contains(QStringLiteral("00000%1").arg(protocolo)));
    }
    // Once marked as read, protocol 7 drops out of the list, like the already-read rejection 8 in
    // listaDoSolicitante.
    if (estadoFinal.endsWith(u'1') && acao == u"lido")
        QVERIFY(!linhas(w->lsvProtocolo).contains(QStringLiteral("000007")));
    // Whatever path the action took, no transaction may be left open.
    QVERIFY(!DM()->emTransacao());
    w->close();
}

void TstProtocolosConcluidos::falhaNoHistoricoNaoMudaStatus()
{
    auto *w = abre(QStringLiteral("maria"));
    // The TEMP trigger aborts every history insert. Status and history go in one transaction, so
    // the status must roll back to "2/6/0" and the error message must start with "ERRO: " and
    // carry the trigger's text.
    m_amb->sql(QStringLiteral("CREATE TEMP TRIGGER trFalhaHistorico BEFORE INSERT ON proHistorico "
                              "BEGIN SELECT RAISE(ABORT, 'histórico indisponível'); END;"));
    const int antes = linhasHistorico(*m_amb, 5);
    QVERIFY(seleciona(w, 5));
    m_amb->servicos().respostas.enqueue(IServicos::mrYes);
    QTest::mouseClick(w->btnAprovar, Qt::LeftButton);
    QCOMPARE(estado(*m_amb, 5), QStringLiteral("2/6/0"));
    QCOMPARE(linhasHistorico(*m_amb, 5), antes);
    QVERIFY(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("ERRO: ")));
    QVERIFY(m_amb->servicos().ultimaMensagem().contains(QStringLiteral("histórico indisponível")));
    QVERIFY(!DM()->emTransacao());
    // Still listed, and approving works once the history can be written.
    QVERIFY(linhas(w->lsvProtocolo).contains(QStringLiteral("000005")));
    // With the trigger dropped the same protocol is selected again and approval succeeds, going to
    // "4/5/0" with exactly one new history line.
    m_amb->sql(QStringLiteral("DROP TRIGGER temp.trFalhaHistorico;"));
    QVERIFY(seleciona(w, 5));
    m_amb->servicos().respostas.enqueue(IServicos::mrYes);
    QTest::mouseClick(w->btnAprovar, Qt::LeftButton);
    QCOMPARE(estado(*m_amb, 5), QStringLiteral("4/5/0"));
    QCOMPARE(linhasHistorico(*m_amb, 5), antes + 1);
    w->close();
}

void TstProtocolosConcluidos::alteradoPorOutroUsuarioNaoSobrescreve()
{
    auto *w = abre(QStringLiteral("maria"));
    // Another user takes the protocol back into development after the list was built.
    m_amb->sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 4 WHERE idProtocolo = 5;"));
    const int antes = linhasHistorico(*m_amb, 5);
    // Both actions are tried against the same stale list row, one after the other.
    for (const char *acao : {"aprovar", "reprovar"}) {
        QVERIFY(seleciona(w, 5));
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        if (qstrcmp(acao, "reprovar") == 0)
            respondeMotivo(QStringLiteral("motivo"));
        QTest::mouseClick(qstrcmp(acao, "aprovar") == 0 ? w->btnAprovar : w->btnReprovar, Qt::LeftButton);
        // The other user's change survives: "2/4/0", no history line, and a message naming the
        // conflict.
        QCOMPARE(estado(*m_amb, 5), QStringLiteral("2/4/0"));
        QCOMPARE(linhasHistorico(*m_amb, 5), antes);
        QCOMPARE(m_amb->servicos().ultimaMensagem(),
                 QStringLiteral("O protocolo nº 000005 foi alterado por outro usuário depois que a lista foi montada. "
                                "Nada foi gravado; a lista foi atualizada."));
        // The list now shows what the database holds: the protocol is gone from it.
        QVERIFY(!linhas(w->lsvProtocolo).contains(QStringLiteral("000005")));
        // Put back for the second action's list.
        m_amb->sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 6 WHERE idProtocolo = 5;"));
        w->MontaProtocolos();
        // Changed again after the rebuild so the second action meets the same stale row as the
        // first.
        m_amb->sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 4 WHERE idProtocolo = 5;"));
    }
    w->close();
}

void TstProtocolosConcluidos::numeroComSeisAlgarismos()
{
    // Protocol 5 gets a short number and protocol 6 one longer than six digits.
    m_amb->sql(QStringLiteral("UPDATE proProtocolo SET nnProtocolo = 42 WHERE idProtocolo = 5;"
                              "UPDATE proProtocolo SET nnProtocolo = 1234567 WHERE idProtocolo = 6;"));
    auto *w = abre(QStringLiteral("maria"));
    // 42 is padded to "000042" while 1234567 is shown whole. The order stays that of protocols 7,
    // 6, 5, so the list is not sorted by the number shown.
    QCOMPARE(linhas(w->lsvProtocolo), (QStringList{"000007", "1234567", "000042"}));
    QVERIFY(seleciona(w, 5));
    m_amb->servicos().respostas.enqueue(IServicos::mrYes);
    QTest::mouseClick(w->btnAprovar, Qt::LeftButton);
    // The message uses the displayed number of protocol 5, not its id.
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("O protocolo nº 000042 foi aprovado por você!"));
    w->close();
}

void TstProtocolosConcluidos::marcarComoLidoNaoDesfazTransacaoAlheia()
{
    auto *w = abre(QStringLiteral("maria"));
    // Any update of flRejeicaoLida is aborted, so the mark-as-read action fails while another
    // transaction is open.
    m_amb->sql(QStringLiteral("CREATE TEMP TRIGGER trFalhaLida BEFORE UPDATE OF flRejeicaoLida ON proProtocolo "
                              "BEGIN SELECT RAISE(ABORT, 'leitura indisponível'); END;"));
    QVERIFY(seleciona(w, 7));
    {
        // Someone else's transaction, open while the action fails.
        TTransacao alheia;
        TProcedimento sp(QStringLiteral("SPIproHistorico2"));
        sp.param(QStringLiteral("idHistorico"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("dtHistorico"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dsHistorico"), QStringLiteral("linha da outra transação"))
            .param(QStringLiteral("idUsuario"), 2)
            .param(QStringLiteral("idProtocolo"), 7)
            .param(QStringLiteral("idEquipamento"), QMetaType::Int, QVariant());
        sp.executaGravacao();
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        QTest::mouseClick(w->btnMarcarComoLido, Qt::LeftButton);
        QVERIFY(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("ERRO: ")));
        QVERIFY(DM()->emTransacao());
        alheia.confirma();
    }
    // After commit the newest line is the foreign one and the flag is still 0, so only the failed
    // update was undone.
    QCOMPARE(ultimoHistorico(*m_amb, 7).section(u'|', 0, 0), QStringLiteral("linha da outra transação"));
    QCOMPARE(estado(*m_amb, 7), QStringLiteral("3/13/0"));
    w->close();
}

void TstProtocolosConcluidos::aberturas()
{
    // After login: nothing shown when nothing waits; the count comes back.
    m_amb->logaComo(QStringLiteral("admin"));
    QVariantMap saida;
    QCOMPARE(RegistroJanelas::abreDialogo(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados"), nullptr,
                                          {{QStringLiteral("SoQuandoHouver"), true}}, &saida),
             1);
    QCOMPARE(saida.value(QStringLiteral("Quantidade")).toInt(), 0);
    // ... the list when something waits.
    m_amb->logaComo(QStringLiteral("maria"));
    int listados = -1;
    // The handler records the row count and checks that focus is on the protocol list, then
    // rejects to end the modal loop.
    AoAbrirModal([&listados](QWidget *w) {
        auto *janela = qobject_cast<TfrmProtocolosConcluidosOuRejeitados *>(w);
        QVERIFY(janela);
        listados = janela->lsvProtocolo->topLevelItemCount();
        QCOMPARE(janela->focusWidget(), janela->lsvProtocolo);
        janela->reject();
    });
    RegistroJanelas::abreDialogo(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados"), nullptr,
                                 {{QStringLiteral("SoQuandoHouver"), true}}, &saida);
    QCOMPARE(listados, 3);
    QCOMPARE(saida.value(QStringLiteral("Quantidade")).toInt(), 3);
    // The menu opens it even empty.
    m_amb->logaComo(QStringLiteral("admin"));
    listados = -1;
    AoAbrirModal([&listados](QWidget *w) {
        auto *janela = qobject_cast<TfrmProtocolosConcluidosOuRejeitados *>(w);
        QVERIFY(janela);
        listados = janela->lsvProtocolo->topLevelItemCount();
        janela->reject();
    });
    // The menu hook must be set; it opens the form without SoQuandoHouver, so even an empty list
    // is shown.
    QVERIFY(Ganchos().protocolosConcluidos);
    Ganchos().protocolosConcluidos();
    QCOMPARE(listados, 0);
}

void TstProtocolosConcluidos::cliqueDuploAbreCadastroEmConsulta()
{
    auto *w = abre(QStringLiteral("maria"));
    QVERIFY(seleciona(w, 6));
    // -1 and 0 are starting values the handler must overwrite; they show whether the handler ran
    // at all.
    int linhasCadastro = -1, chave = 0;
    AoAbrirModal([&](QWidget *janela) {
        auto *cad = qobject_cast<TfrmCadProtocolo *>(janela);
        QVERIFY(cad);
        QVERIFY(cad->Consulta);
        linhasCadastro = cad->dbg->linhas();
        chave = cad->dbg->modelo()->valor(0, QStringLiteral("idProtocolo")).toInt();
        cad->reject();
    });
    // The signal is emitted directly with the item that seleciona made current, protocol 6.
    emit w->lsvProtocolo->itemDoubleClicked(w->lsvProtocolo->currentItem(), 0);
    // The registration form opens in Consulta mode holding exactly one row, keyed by protocol 6.
    QCOMPARE(linhasCadastro, 1);
    QCOMPARE(chave, 6);
    w->close();
}

QTEST_MAIN(TstProtocolosConcluidos)
#include "tst_protocolosconcluidos.moc"
