// The protocol register on the demo data: only the user's own protocols (in
// the list, in every search, in consultation), the search checks, inserting
// with its prefilled fields, its checks and the number the database gives,
// the destination and subject lists, the refused change and delete, and the
// history and equipment pages.
#include "ambiente.h"

#include "sprints/cadprotocolo.h"
#include "sprints/listaanexos.h"
#include "sprints/historicoprotocolo.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Reads each grid row's nnProtocolo, the displayed number, in display order, so sort order and
// filtering can be compared as one list.
QList<int> numeros(const TfrmCadProtocolo *f)
{
    QList<int> r;
    for (int i = 0; i < f->dbg->linhas(); ++i)
        r << f->dbg->modelo()->valor(i, QStringLiteral("nnProtocolo")).toInt();
    return r;
}

// Only visible columns are listed, so hidden key columns such as idProtocolo do not count among
// the grid's four titles.
QStringList titulos(const TfrmCadProtocolo *f)
{
    QStringList r;
    const QAbstractItemModel *m = f->dbg->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!f->dbg->isColumnHidden(c))
            r << m->headerData(c, Qt::Horizontal).toString();
    return r;
}

QStringList itens(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// criterio is an index into cmbLocalizaPor. The data rows use 0 for number, 1 for title, 2 for
// status and 3 for date. The search runs through a real click on the button.
void localiza(TfrmCadProtocolo *f, int criterio, const QString &texto)
{
    f->cmbLocalizaPor->setCurrentIndex(criterio);
    f->EdtTextoLocaliza->setText(texto);
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
}

// Matches on idProtocolo rather than the displayed number, and returns false when the row is not
// in the logged-in user's grid.
bool seleciona(TfrmCadProtocolo *f, int id)
{
    for (int i = 0; i < f->dbg->linhas(); ++i)
        if (f->dbg->modelo()->valor(i, QStringLiteral("idProtocolo")).toInt() == id) {
            f->dbg->selecionaLinha(i);
            return true;
        }
    return false;
}

QStringList textos(const QTreeWidget *lv, int coluna)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(coluna);
    return r;
}

} // namespace

class TstCadProtocolo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void soOsProprios();
    void pesquisa_data();
    void pesquisa();
    void incluiPreencheEGrava();
    void gravaVerifica_data();
    void gravaVerifica();
    void destinoEAssunto();
    void alterarEExcluirRecusados();
    void historicoEEquipamentos();
    void paginaDeAnexos();
    void consulta();

private:
    // Logs in first, so the form loads that user's data when shown. WA_DeleteOnClose makes each
    // test's close() free the form.
    TfrmCadProtocolo *abre(const QString &login);
    // A new environment is built for every test in init, so the SQL changes and inserts made by
    // one test never reach the next.
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstCadProtocolo::init()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    // The fixed clock supplies the prefilled date and time, the seconds in the saved timestamp and
    // the date used by the search rows.
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2026, 6, 10), QTime(14, 30, 5)));
}

void TstCadProtocolo::cleanup()
{
    m_amb.reset();
}

TfrmCadProtocolo *TstCadProtocolo::abre(const QString &login)
{
    m_amb->logaComo(login);
    auto *f = new TfrmCadProtocolo;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

void TstCadProtocolo::soOsProprios()
{
    // Maria's protocols, newest first; the grid's four columns.
    auto *f = abre(QStringLiteral("maria"));
    QCOMPARE(numeros(f), (QList<int>{15, 7, 8, 6, 12, 5}));
    QCOMPARE(titulos(f), (QStringList{"Número", "Data", "Título", "Status Solic."}));
    // Another requester's number is not found, not even by number.
    localiza(f, 0, QStringLiteral("1"));
    QCOMPARE(f->dbg->linhas(), 0);
    localiza(f, 0, QStringLiteral("12"));
    QCOMPARE(numeros(f), (QList<int>{12}));
    f->close();
    // Someone who never opened a protocol sees an empty list.
    f = abre(QStringLiteral("lucas"));
    QCOMPARE(f->dbg->linhas(), 0);
    f->close();
}

void TstCadProtocolo::pesquisa_data()
{
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("esperado");
    QTest::addColumn<QString>("mensagem");
    const QString numero = QStringLiteral("Para pesquisar por Número, informe somente os algarismos do protocolo.");
    const QString data = QStringLiteral("Para pesquisar por Data, informe uma data válida no formato dd/mm/aaaa.");
    // Blanks around the digits and leading zeros are accepted, so " 007 " finds number 7.
    QTest::newRow("número") << 0 << "7" << QList<int>{7} << "";
    QTest::newRow("número com brancos") << 0 << " 007 " << QList<int>{7} << "";
    // Anything other than digits is refused with the number message, and the grid keeps the user's
    // full list unfiltered.
    QTest::newRow("número com letras") << 0 << "7a" << QList<int>{15, 7, 8, 6, 12, 5} << numero;
    QTest::newRow("número com aspas") << 0 << "1 or 1=1" << QList<int>{15, 7, 8, 6, 12, 5} << numero;
    QTest::newRow("título") << 1 << "PORTAL" << QList<int>{5} << "";
    // The % is matched as plain text, not as a wildcard, so no title matches it.
    QTest::newRow("título com curinga") << 1 << "%" << QList<int>{} << "";
    // A partial status text matches both rejected protocols.
    QTest::newRow("status") << 2 << "rejeit" << QList<int>{7, 8} << "";
    // 35 days before the fixed clock is the day the UPDATE in pesquisa gives protocol 5, so only
    // number 5 matches, though it has a time of day.
    QTest::newRow("data") << 3 << QDate(2026, 6, 10).addDays(-35).toString(QStringLiteral("dd/MM/yyyy")) << QList<int>{5} << "";
    QTest::newRow("data impossível") << 3 << "31/02/2026" << QList<int>{15, 7, 8, 6, 12, 5} << data;
}

void TstCadProtocolo::pesquisa()
{
    QFETCH(int, criterio);
    QFETCH(QString, texto);
    QFETCH(QList<int>, esperado);
    QFETCH(QString, mensagem);
    // The demo's dates are relative to the moment the database was created.
    m_amb->sql(QStringLiteral("UPDATE proProtocolo SET dtProtocolo = '2026-05-06 09:00:00.000' WHERE idProtocolo = 5;"));
    auto *f = abre(QStringLiteral("maria"));
    // The message log is cleared after the form opens, so only messages from this search are
    // compared.
    m_amb->servicos().limpa();
    localiza(f, criterio, texto);
    QCOMPARE(numeros(f), esperado);
    if (mensagem.isEmpty())
        QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    else
        QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    f->close();
}

void TstCadProtocolo::incluiPreencheEGrava()
{
    auto *f = abre(QStringLiteral("maria"));
    // Inserting switches to the main page and hides the history page until the row has been saved.
    f->tbtInclui->trigger();
    QCOMPARE(f->pgcDados->currentWidget(), f->tbsPrincipal);
    QVERIFY(!f->pgcDados->isTabVisible(f->pgcDados->indexOf(f->tbsHistorico)));
    // Prefilled from the server clock, the session and the user's person row.
    QCOMPARE(f->edtDtProtocolo->text(), QStringLiteral("10/06/2026"));
    QCOMPARE(f->edtHhProtocolo->text(), QStringLiteral("14:30"));
    QCOMPARE(f->edtNmFilial->text(), QStringLiteral("Filial Zona Norte"));
    QCOMPARE(f->edtNmSolicitante->text(), QStringLiteral("Maria Clara Oliveira"));
    QCOMPARE(f->edtNmStatusSolicitacao->text(), QStringLiteral("Aberto"));
    QCOMPARE(f->edtDsEmail->text(), QStringLiteral("maria@marvessa.com.br"));
    QCOMPARE(f->edtDsTelefone->text(), QStringLiteral("(11) 97777-0002")); // the text-message number first
    QVERIFY(f->edtNnProtocolo->text().isEmpty());

    f->cmbDestino->setCurrentIndex(f->cmbDestino->findText(QStringLiteral("Tecnologia da Informação")));
    f->cmbAssunto->setCurrentIndex(f->cmbAssunto->findText(QStringLiteral("Rede e internet")));
    QTest::keyClicks(f->edtDsTitulo, QStringLiteral("Wi-Fi da sala 3"));
    f->redDsSolicitacao->setPlainText(QStringLiteral("O sinal cai à tarde.\nDesde segunda."));
    f->tbtGrava->trigger();
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));

    // The new row has the highest id, and the form's ChaveID must point at it after saving.
    const int id = m_amb->valor(QStringLiteral("SELECT MAX(idProtocolo) FROM proProtocolo")).toInt();
    QCOMPARE(f->ChaveID, id);
    // All saved columns are joined into one string so they are checked in one comparison. The
    // number comes from the database, the timestamp keeps the clock's seconds, and the forecast,
    // conclusion and responsible fields stay null on insert.
    QCOMPARE(m_amb->valor(QStringLiteral(
                 "SELECT nnProtocolo || '|' || dtProtocolo || '|' || dsTitulo || '|' || dsEmail || '|' || dsTelefone "
                 "|| '|' || dsSolicitacao || '|' || idSolicitante || '|' || idFilial || '|' || idStatusSolicitacao "
                 "|| '|' || idStatusProducao || '|' || IFNULL(dtPrevisao, 'nulo') || '|' || IFNULL(dtConclusao, 'nulo') "
                 "|| '|' || IFNULL(nmResponsavel, 'nulo') || '|' || idAssunto || '|' || flRejeicaoLida "
                 "FROM proProtocolo WHERE idProtocolo = :id"),
                            {{QStringLiteral("id"), id}})
                 .toString(),
             QStringLiteral("18|2026-06-10 14:30:05.000|Wi-Fi da sala 3|maria@marvessa.com.br|(11) 97777-0002|"
                            "O sinal cai à tarde.\nDesde segunda.|2|2|1|1|nulo|nulo|nulo|4|0"));
    // The number the database gave, the status name, the detail pages.
    QCOMPARE(f->edtNnProtocolo->text(), QStringLiteral("18"));
    QCOMPARE(f->edtNmStatusSolicitacao->text(), QStringLiteral("Aberto"));
    QCOMPARE(f->dbg->linhas(), 1);
    QVERIFY(f->pgcDados->isTabVisible(f->pgcDados->indexOf(f->tbsHistorico)));
    f->close();
}

void TstCadProtocolo::gravaVerifica_data()
{
    QTest::addColumn<bool>("destino");
    QTest::addColumn<bool>("assunto");
    QTest::addColumn<QString>("telefone");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // The checks run in the order destination, subject, telephone, title, text, and each row fills
    // every field checked before the one it leaves out. Blanks alone, as in "  " or " \n ", count
    // as empty. foco is the objectName of the widget that must have focus afterwards.
    QTest::newRow("sem destino") << false << false << "1" << "t" << "x" << "Escolha o Destino!" << "cmbDestino";
    QTest::newRow("sem assunto") << true << false << "1" << "t" << "x" << "Escolha o Assunto!" << "cmbAssunto";
    QTest::newRow("sem telefone") << true << true << "  " << "t" << "x" << "Informe o Telefone!" << "edtDsTelefone";
    QTest::newRow("sem título") << true << true << "1" << "" << "x" << "Informe o Título!" << "edtDsTitulo";
    QTest::newRow("sem texto") << true << true << "1" << "t" << " \n " << "Informe a Descrição do Protocolo!"
                               << "redDsSolicitacao";
}

void TstCadProtocolo::gravaVerifica()
{
    QFETCH(bool, destino);
    QFETCH(bool, assunto);
    QFETCH(QString, telefone);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    auto *f = abre(QStringLiteral("maria"));
    // The window is activated so that the focus set by the failed check can be read from
    // focusWidget.
    f->activateWindow();
    const int antes = m_amb->valor(QStringLiteral("SELECT count(*) FROM proProtocolo")).toInt();
    f->tbtInclui->trigger();
    // Index 1 is the first real item after the placeholder at index 0.
    if (destino)
        f->cmbDestino->setCurrentIndex(1);
    if (assunto)
        f->cmbAssunto->setCurrentIndex(1);
    f->edtDsTelefone->setText(telefone);
    f->edtDsTitulo->setText(titulo);
    f->redDsSolicitacao->setPlainText(texto);
    m_amb->servicos().limpa();
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT count(*) FROM proProtocolo")).toInt(), antes);
    // The form stays in insert mode, so the user can fill the field and save again without losing
    // what was typed.
    QCOMPARE(f->Op, TOperacao::i);
    QCOMPARE(f->focusWidget() ? f->focusWidget()->objectName() : QString(), foco);
    f->close();
}

void TstCadProtocolo::destinoEAssunto()
{
    auto *f = abre(QStringLiteral("maria"));
    f->tbtInclui->trigger();
    // The internal destination (3) is never offered.
    QCOMPARE(itens(f->cmbDestino), (QStringList{"-- Selecione um destino --", "Manutenção Predial", "Marketing",
                                                "Tecnologia da Informação"}));
    // Before a destination is chosen, the subject list holds only its placeholder.
    QCOMPARE(itens(f->cmbAssunto), QStringList{"-- Selecione um Assunto --"});
    f->cmbDestino->setCurrentIndex(f->cmbDestino->findText(QStringLiteral("Manutenção Predial")));
    QCOMPARE(itens(f->cmbAssunto), (QStringList{"-- Selecione um Assunto --", "Climatização", "Elétrica e iluminação",
                                                "Móveis e instalações"}));
    // A new destination reloads the subjects and selects the placeholder.
    QCOMPARE(f->cmbAssunto->currentIndex(), 0);
    f->cmbAssunto->setCurrentIndex(1);
    // Another destination: the subject chosen is not in its list, so nothing is selected.
    f->cmbDestino->setCurrentIndex(f->cmbDestino->findText(QStringLiteral("Marketing")));
    QCOMPARE(itens(f->cmbAssunto), (QStringList{"-- Selecione um Assunto --", "Campanhas e materiais", "Redes sociais"}));
    // -1 means nothing is selected, not even the placeholder, and saving then reports the missing
    // subject.
    QCOMPARE(f->cmbAssunto->currentIndex(), -1);
    f->edtDsTelefone->setText(QStringLiteral("1"));
    f->edtDsTitulo->setText(QStringLiteral("t"));
    f->redDsSolicitacao->setPlainText(QStringLiteral("x"));
    m_amb->servicos().limpa();
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Escolha o Assunto!")});
    f->close();
}

void TstCadProtocolo::alterarEExcluirRecusados()
{
    auto *f = abre(QStringLiteral("maria"));
    const QString antes = m_amb->valor(QStringLiteral("SELECT dsTitulo FROM proProtocolo WHERE idProtocolo = 5")).toString();
    QVERIFY(seleciona(f, 5));
    m_amb->servicos().limpa();
    // Both actions are refused with an information message, the form stays in browse mode
    // (TOperacao::b), and protocol 5 is neither deleted nor changed.
    f->tbtAltera->trigger();
    f->tbtExclui->trigger();
    QCOMPARE(m_amb->servicos().textos(), (QStringList{"Não é permitido alterar nesta tela, apenas incluir.",
                                                      "Não é permitido excluir nesta tela, apenas incluir."}));
    QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Informacao);
    QCOMPARE(f->Op, TOperacao::b);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT count(*) FROM proProtocolo WHERE idProtocolo = 5")).toInt(), 1);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dsTitulo FROM proProtocolo WHERE idProtocolo = 5")).toString(), antes);
    f->close();
}

void TstCadProtocolo::historicoEEquipamentos()
{
    // Protocol 1 must be in the admin's grid, though it was not found in maria's.
    auto *f = abre(QStringLiteral("admin"));
    QVERIFY(seleciona(f, 1));
    // Switching to the data page loads the fields of the selected row into the editors and combo
    // boxes.
    f->PGC->setCurrentWidget(f->tbsDados);
    QCOMPARE(f->edtNnProtocolo->text(), QStringLiteral("1"));
    QCOMPARE(f->edtDsTitulo->text(), QStringLiteral("Trocar monitor da recepção"));
    QCOMPARE(f->redDsSolicitacao->toPlainText(),
             QStringLiteral("O monitor da recepção está com faixas verticais e pisca ao ligar."));
    QCOMPARE(f->cmbDestino->currentText(), QStringLiteral("Tecnologia da Informação"));
    QCOMPARE(f->cmbAssunto->currentText(), QStringLiteral("Equipamentos e periféricos"));
    f->pgcDados->setCurrentWidget(f->tbsHistorico);
    QCOMPARE(f->lsvHistorico->topLevelItemCount(), 4);
    QCOMPARE(textos(f->lsvHistorico, 1).first(), QStringLiteral("Protocolo aberto."));
    // Column 3 holds the equipment code for two of the four history lines and is blank for the
    // other two.
    QCOMPARE(textos(f->lsvHistorico, 3), (QStringList{"", "004512", "003877", ""}));
    QCOMPARE(f->lsvHistorico->topLevelItem(1)->text(2), QStringLiteral("Paulo Henrique Souza"));
    f->pgcDados->setCurrentWidget(f->tbsEquipamentos);
    // The equipment page lists the same two codes in ascending order, whatever order the history
    // gives them.
    QCOMPARE(textos(f->lsvEquipamentos, 0), (QStringList{"003877", "004512"}));
    QCOMPARE(f->lsvEquipamentos->topLevelItem(1)->text(1), QStringLiteral("Lumeno"));
    f->close();
    // A line written by someone who is not a user is not listed.
    f = abre(QStringLiteral("juliana"));
    QVERIFY(seleciona(f, 13));
    f->PGC->setCurrentWidget(f->tbsDados);
    f->pgcDados->setCurrentWidget(f->tbsHistorico);
    QCOMPARE(textos(f->lsvHistorico, 1), QStringList{QStringLiteral("Protocolo aberto.")});
    f->close();
}

// The Anexos page lists the files of the protocol selected in the list, and
// follows the selection to another protocol.
void TstCadProtocolo::paginaDeAnexos()
{
    // Three files are stored, two for protocol 1 and one for protocol 2. The list does not show
    // the part of each stored name up to and including the first underscore, and it shows the size
    // text as stored.
    m_amb->sql(QStringLiteral("INSERT INTO proArquivoProtocolo (idProtocolo, nmArquivo, dsTamanho) VALUES "
                              "(1, '130120261015_foto do monitor.jpg', '120 KB'), (1, '130120261016_nota.pdf', "
                              "'3 KB'), (2, '140120260900_planilha.xlsx', '9 KB')"));
    auto *f = abre(QStringLiteral("admin"));
    QVERIFY(seleciona(f, 1));
    f->PGC->setCurrentWidget(f->tbsDados);
    f->pgcDados->setCurrentWidget(f->tbsAnexos);
    QCOMPARE(f->anexos->protocolo(), 1);
    QCOMPARE(textos(f->anexos->lvAnexos, 0), (QStringList{"foto do monitor.jpg", "nota.pdf"}));
    QCOMPARE(textos(f->anexos->lvAnexos, 1), (QStringList{"120 KB", "3 KB"}));
    f->PGC->setCurrentWidget(f->tbsLista);
    QVERIFY(seleciona(f, 2));
    f->PGC->setCurrentWidget(f->tbsDados);
    // Going to another page and back to Anexos shows that the page follows the new selection, not
    // the protocol it first loaded.
    f->pgcDados->setCurrentWidget(f->tbsHistorico);
    f->pgcDados->setCurrentWidget(f->tbsAnexos);
    QCOMPARE(textos(f->anexos->lvAnexos, 0), QStringList{"planilha.xlsx"});
    f->close();
}

void TstCadProtocolo::consulta()
{
    m_amb->logaComo(QStringLiteral("maria"));
    auto *f = new TfrmCadProtocolo;
    f->setAttribute(Qt::WA_DeleteOnClose);
    // ChaveID and Consulta are set before show, so the form opens on that one protocol. Id 7 here
    // has number 7.
    f->ChaveID = 7;
    f->Consulta = true;
    f->show();
    QCOMPARE(numeros(f), QList<int>{7});
    f->close();
    // Another requester's protocol is not shown in consultation either.
    f = new TfrmCadProtocolo;
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Id 1 belongs to another requester, so consultation shows no row even though the id is given
    // directly.
    f->ChaveID = 1;
    f->Consulta = true;
    f->show();
    QCOMPARE(f->dbg->linhas(), 0);
    f->close();
}

QTEST_MAIN(TstCadProtocolo)
#include "tst_cadprotocolo.moc"
