// SWOT analyses, their points and the points' branches: the point dialog
// writes the point and its branches together or not at all, refused writes
// are told, and the registers' required choices.
#include "ambiente.h"
#include "outrousuario.h"
#include "registros.h"

#include "activities/cadpontoswot.h"
#include "activities/cadswot.h"
#include "activities/editapontoswot.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The branch list: "name" of each row, "*" in front when ticked.
QStringList filiais(const QTreeWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lista->topLevelItem(i);
        // Only Qt::Checked earns the star, so a partially checked row is listed without one. A
        // ticked "Matriz - Centro" gives "*Matriz - Centro" and an unticked "Filial Campinas"
        // gives "Filial Campinas".
        r << (it->checkState(0) == Qt::Checked ? QStringLiteral("*") : QString()) + it->text(0);
    }
    return r;
}

// Sets the check state of every top-level row whose first-column text equals nome exactly. If no
// row matches, nothing changes; if several match, all are set. Child rows are not searched.
void marca(QTreeWidget *lista, const QString &nome, bool marcado)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(0) == nome)
            lista->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class TstSWOT : public QObject {
    Q_OBJECT
private slots:
    // Each test function gets a new admin environment built with the moment 10/06/2024 14:30:05,
    // the date the registration label is later expected to show, so no database change carries
    // over between functions.
    void init() { m_amb = ambienteDoAdmin(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5))); }
    // Dropping the environment after each function means the next init starts from the seed data
    // again.
    void cleanup() { m_amb.reset(); }

    void pontoEFiliaisJuntosOuNada()
    {
        // Counts are taken before the save so the checks afterwards compare against the seed data,
        // whatever it holds.
        const int pontos = contaPontos();
        const int vinculos = contaVinculos();
        // the second branch insert fails on the server
        m_amb->sql(QStringLiteral("CREATE TRIGGER trFalha BEFORE INSERT ON vltPontoFilial WHEN NEW.idFilial = 3 "
                                  "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END;"));
        // idPontoSWOT is left at 0 and only idSWOT is set, so the dialog is editing a new point of
        // analysis 1.
        TfrmEditaPontoSWOT dlg;
        dlg.idSWOT = 1;
        dlg.edtSWOT->setText(QStringLiteral("Expansão na Região Metropolitana"));
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Edita Ponto de SWOT"));
        // The dialog opens on the point page, not on the branches page.
        QCOMPARE(dlg.pgcPonto->currentWidget(), dlg.tbsPonto);
        // a new point lists no branch until all are shown
        QCOMPARE(dlg.lsvPontoFilial->topLevelItemCount(), 0);
        dlg.chkExibirTodas->setChecked(true);
        // Ticking "show all" lists the five branches of the seed data, so there are rows to tick.
        QCOMPARE(dlg.lsvPontoFilial->topLevelItemCount(), 5);
        dlg.edtDsPonto->setText(QStringLiteral("Equipe de vendas experiente"));
        escolhe(dlg.CmbTipoSWOT, 1);
        escolhe(dlg.CmbObjetivo, 11);
        marca(dlg.lsvPontoFilial, QStringLiteral("Matriz - Centro"), true);
        marca(dlg.lsvPontoFilial, QStringLiteral("Filial Campinas"), true);
        // ticked rows are bold teal
        const QTreeWidgetItem *matriz = dlg.lsvPontoFilial->findItems(QStringLiteral("Matriz - Centro"), Qt::MatchExactly).first();
        QVERIFY(matriz->font(0).bold());
        // The teal expected here is RGB 0,128,128.
        QCOMPARE(matriz->foreground(0).color(), QColor(0x00, 0x80, 0x80));

        // The trigger aborts the insert of branch 3. The point and link counts then match those
        // taken before, which shows that nothing from this save remained, not even the point or
        // the other branch.
        dlg.tbtSalvar->trigger();
        // The failure produces exactly one message, with the server's text after the fixed prefix.
        QCOMPARE(m_amb->servicos().mensagens.size(), 1);
        QVERIFY(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("Aconteceu um erro ao tentar gravar: ")));
        QVERIFY(m_amb->servicos().ultimaMensagem().contains(QStringLiteral("falha simulada")));
        QVERIFY(dlg.isVisible());
        // The id stays 0 after the refused save, so the retry below inserts the point again
        // instead of updating one that was never kept.
        QCOMPARE(dlg.idPontoSWOT, 0);
        QCOMPARE(contaPontos(), pontos);
        QCOMPARE(contaVinculos(), vinculos);

        // mended, the same dialog stores it once, with both branches
        m_amb->sql(QStringLiteral("DROP TRIGGER trFalha;"));
        // the list shown again keeps the ticks not saved yet
        dlg.chkExibirTodas->setChecked(false);
        // With "show all" off, the list still shows both ticks that were never saved, marked by a
        // star.
        QCOMPARE(filiais(dlg.lsvPontoFilial), QStringList({QStringLiteral("*Filial Campinas"), QStringLiteral("*Matriz - Centro")}));
        dlg.tbtSalvar->trigger();
        // The same dialog, retried once the trigger is gone, is now accepted and receives the new
        // id.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.idPontoSWOT > 0);
        QCOMPARE(contaPontos(), pontos + 1);
        // The inner ORDER BY fixes the order GROUP_CONCAT sees, so the two links compare as "1,3"
        // whatever order they were inserted in.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT GROUP_CONCAT(idFilial) FROM (SELECT idFilial FROM vltPontoFilial "
                                             "WHERE idPontoSWOT = :p ORDER BY idFilial)"),
                              {{QStringLiteral("p"), dlg.idPontoSWOT}})
                     .toString(),
                 QStringLiteral("1,3"));
        // The stored point records user id 1 as the one who registered it.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idUsuarioRegistro FROM vltPontoSWOT WHERE idPontoSWOT = :p"),
                              {{QStringLiteral("p"), dlg.idPontoSWOT}})
                     .toInt(),
                 1);
        // The count is still one, so the successful save added no message of its own.
        QCOMPARE(m_amb->servicos().mensagens.size(), 1);
    }

    void alteracaoRecusadaEContadaENadaGravado()
    {
        // Setting idPontoSWOT before show makes the dialog load point 1 from the seed data.
        TfrmEditaPontoSWOT dlg;
        dlg.idPontoSWOT = 1;
        dlg.show();
        QCOMPARE(dlg.edtDsPonto->text(), QStringLiteral("Marca conhecida na capital"));
        QCOMPARE(dlg.CmbTipoSWOT->itemData(dlg.CmbTipoSWOT->currentIndex()).toInt(), 1);
        QCOMPARE(dlg.CmbObjetivo->itemData(dlg.CmbObjetivo->currentIndex()).toInt(), 11);
        QVERIFY(dlg.chbFlAprovado->isChecked());
        QVERIFY(dlg.lblUsuarioCadatroEData->text().startsWith(QStringLiteral("Cadastrado por: Carlos Eduardo Marques | Em: ")));
        // Point 1 starts linked to two branches, both ticked.
        QCOMPARE(filiais(dlg.lsvPontoFilial),
                 QStringList({QStringLiteral("*Filial Zona Norte"), QStringLiteral("*Matriz - Centro")}));
        // Unticking one branch gives the save a pending link change to write.
        marca(dlg.lsvPontoFilial, QStringLiteral("Filial Zona Norte"), false);
        // another user deletes the point meanwhile: neither it nor its branches are written
        m_amb->sql(QStringLiteral("DELETE FROM vltPontoSWOT WHERE idPontoSWOT = 1;"));
        // The links are counted after the point is deleted, so only changes made by the save
        // itself would alter this count.
        const int vinculos = contaVinculos();
        dlg.tbtSalvar->trigger();
        QCOMPARE(m_amb->servicos().mensagens.size(), 1);
        QCOMPARE(m_amb->servicos().ultimaMensagem(),
                 QStringLiteral("Este registro foi excluído por outro usuário. Nada foi gravado."));
        // The refused save leaves the dialog open and not accepted.
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(contaVinculos(), vinculos);
    }

    // Two instances on one point (the user types the point, the other user
    // changes its justification).
    void outroUsuario_data() { ColunaCenariosDeConflito(); }
    void outroUsuario()
    {
        // static_cast is enough because every dialog the callbacks receive is created by abre
        // below as a TfrmEditaPontoSWOT.
        auto dlg = [](QDialog *d) { return static_cast<TfrmEditaPontoSWOT *>(d); };
        TEditorEmConflito e;
        e.tabela = QStringLiteral("vltPontoSWOT");
        e.chave = QStringLiteral("idPontoSWOT");
        e.coluna = QStringLiteral("dsPonto");
        e.outraColuna = QStringLiteral("dsJustificativa");
        e.valorDoOutro = QStringLiteral("Pesquisa refeita por outro usuário.");
        // Opens the dialog on the given point id and hands ownership to the scenario as a plain
        // QDialog.
        e.abre = [](int id) {
            auto d = std::make_unique<TfrmEditaPontoSWOT>();
            d->idPontoSWOT = id;
            d->show();
            return std::unique_ptr<QDialog>(std::move(d));
        };
        e.tela = [dlg](QDialog *d) {
            // Both columns are read into one string joined by '|', for example "Marca conhecida na
            // capital|<justification>". One comparison then covers the field this user types and
            // the one the other user changes.
            return dlg(d)->edtDsPonto->text() + u'|' + dlg(d)->mmoDsJustificativa->toPlainText();
        };
        // The user types only into the point description, the column named in e.coluna.
        e.digita = [dlg](QDialog *d, const QString &t) { dlg(d)->edtDsPonto->setText(t); };
        e.salva = [dlg](QDialog *d) { dlg(d)->tbtSalvar->trigger(); };
        // Runs the current data row's scenario on point 1.
        ExecutaCenarioDeConflito(*m_amb, e, 1);
    }

    void escolhasObrigatoriasDoDialogo()
    {
        TfrmEditaPontoSWOT dlg;
        dlg.idSWOT = 1;
        dlg.show();
        // Starting on the branches page shows that a refused save brings the point page back to
        // the front.
        dlg.pgcPonto->setCurrentWidget(dlg.tbsFiliais);
        // Saving with neither type nor objective reports only the type. After a type is chosen,
        // the next save reports the objective. One message per save, in that order.
        dlg.tbtSalvar->trigger();
        escolhe(dlg.CmbTipoSWOT, 2);
        dlg.tbtSalvar->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList({QStringLiteral("É obrigatório a escolha de um Tipo SWOT!"),
                                                          QStringLiteral("É obrigatório a escolha de um Objetivo!")}));
        QCOMPARE(dlg.pgcPonto->currentWidget(), dlg.tbsPonto);
        QVERIFY(dlg.isVisible());
        // Cancelar writes nothing
        const int pontos = contaPontos();
        // Cancel closes the dialog as rejected and adds no point.
        dlg.tbtCancelar->trigger();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(contaPontos(), pontos);
    }

    void paginaPontosDaAnalise()
    {
        auto *f = abre<TfrmCadSWOT>();
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de SWOT"));
        // The grid starts with the two analyses of the seed data. Analysis 1 has three points.
        QCOMPARE(f->dbg->linhas(), 2);
        QVERIFY(mostra(f, QStringLiteral("idSWOT"), 1));
        QVERIFY(f->lblUsuarioCadatroEData->text().startsWith(QStringLiteral("Atualizado por: Carlos Eduardo Marques | Em: ")));
        QCOMPARE(f->CmbRegional->currentText(), QStringLiteral("Região Metropolitana"));
        f->pgcDados->setCurrentWidget(f->tbsPontos);
        QTreeWidget *l = f->lsvPontoSWOT;
        QCOMPARE(l->topLevelItemCount(), 3);
        QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("Marca conhecida na capital"));
        QCOMPARE(l->topLevelItem(0)->text(1), QStringLiteral("01 - FORTE (IN)"));
        // The third point's row is drawn in bold.
        QVERIFY(l->topLevelItem(2)->font(0).bold());

        // nothing selected
        f->btnExcluirPonto->click();
        // With no row selected, the only message is the request to select one; no question is
        // asked.
        QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Selecione um Ponto para excluir")});
        // Clearing the messages lets each following step check only its own messages.
        m_amb->servicos().limpa();

        // "no" keeps it
        l->setCurrentItem(l->topLevelItem(0));
        // The queued "no" answers the delete question, so the point stays in the list.
        m_amb->servicos().respostas.enqueue(IServicos::mrNo);
        f->btnExcluirPonto->click();
        QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Dejesa realmente excluir este Ponto do SWOT?")});
        QCOMPARE(l->topLevelItemCount(), 3);
        m_amb->servicos().limpa();

        // gone meanwhile: the refusal is told, not taken as done
        m_amb->sql(QStringLiteral("DELETE FROM vltPontoSWOT WHERE idPontoSWOT = 1;"));
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        f->btnExcluirPonto->click();
        // Two messages: the confirmation question, then the failure carrying the server's reason.
        QCOMPARE(m_amb->servicos().mensagens.size(), 2);
        QCOMPARE(m_amb->servicos().ultimaMensagem(),
                 QStringLiteral("Não foi possível excluir o Ponto do SWOT: \n\nEste registro foi excluído por outro usuário."));
        // The row still leaves the list, as the list now matches the database, which no longer has
        // point 1.
        QCOMPARE(l->topLevelItemCount(), 2);
        m_amb->servicos().limpa();

        // the Delete key; its branches go with it
        l->setCurrentItem(l->topLevelItem(0));
        // The id is read before the delete because afterwards the row is gone and the links are
        // checked by this id.
        const int id = l->topLevelItem(0)->data(0, Qt::UserRole).toInt();
        QTest::keyClick(l, Qt::Key_Delete);
        QCOMPARE(l->topLevelItemCount(), 1);
        // No link of the deleted point remains.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoFilial WHERE idPontoSWOT = :p"),
                              {{QStringLiteral("p"), id}})
                     .toInt(),
                 0);

        // "Incluir Ponto" opens the dialog for this analysis; the list follows
        AoAbrirModal([](QWidget *w) {
            // The hook runs when the modal opens. It checks that the dialog was opened for this
            // analysis as a new point.
            auto *d = qobject_cast<TfrmEditaPontoSWOT *>(w);
            QVERIFY(d);
            QCOMPARE(d->edtSWOT->text(), QStringLiteral("Expansão na Região Metropolitana"));
            QCOMPARE(d->idPontoSWOT, 0);
            d->edtDsPonto->setText(QStringLiteral("Aluguel caro no centro"));
            escolhe(d->CmbTipoSWOT, 4);
            escolhe(d->CmbObjetivo, 1);
            // Saving inside the hook ends the modal, so the click returns and the list is checked
            // after the save.
            d->tbtSalvar->trigger();
        });
        f->btnIncluirPonto->click();
        // One point left after the deletes, plus the new one, gives two rows.
        QCOMPARE(l->topLevelItemCount(), 2);
        // The new point is stored under analysis 1, the analysis shown.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idSWOT FROM vltPontoSWOT WHERE dsPonto = 'Aluguel caro no centro'")).toInt(), 1);
    }

    void analiseExigeRegionalEEmpresa()
    {
        auto *f = abre<TfrmCadSWOT>();
        QApplication::setActiveWindow(f);
        f->tbtInclui->trigger();
        // A record being added shows no registration label.
        QVERIFY(f->lblUsuarioCadatroEData->text().isEmpty());
        f->edtDsSWOT->setText(QStringLiteral("Nova análise"));
        // Saving with no Regional is refused. After Regional 3 is chosen, the next save is refused
        // for the missing Empresa. One message per save.
        f->tbtGrava->trigger();
        escolhe(f->CmbRegional, 3);
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList({QStringLiteral("É obrigatório a escolha de uma Regional!"),
                                                          QStringLiteral("É obrigatório a escolha de uma Empresa!")}));
        escolhe(f->CmbEmpresa, 2);
        f->edtDtInicio->defineValor(QDateTime(QDate(2024, 7, 1), QTime()));
        f->tbtGrava->trigger();
        // The message count is still two, so the accepted save added none.
        QCOMPARE(m_amb->servicos().mensagens.size(), 2);
        QCOMPARE(f->dbg->linhas(), 1);
        // No end date was entered, so dtFim is stored as NULL. The registering user is id 1.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltSWOT WHERE dsSWOT = 'Nova análise' AND idRegional = 3 "
                                             "AND idEmpresa = 2 AND dtFim IS NULL AND idUsuarioRegistro = 1"))
                     .toInt(),
                 1);
        // an analysis with points is not deleted
        QVERIFY(mostra(f, QStringLiteral("idSWOT"), f->ChaveID));
        // A lowercase search text finds "Região Metropolitana", so the search does not depend on
        // case.
        f->EdtTextoLocaliza->setText(QStringLiteral("metropolitana"));
        f->BtnLocaliza->click();
        QCOMPARE(f->dbg->linhas(), 1);
        QVERIFY(mostra(f, QStringLiteral("idSWOT"), 1));
        m_amb->servicos().limpa();
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        // Analysis 1 has points, so the delete is refused with the database's reason, and its row
        // is still there.
        QCOMPARE(m_amb->servicos().ultimaMensagem(),
                 QStringLiteral("Tentativa de Excluir falhou!\n\n"
                                "Este registro está sendo usado por pontos de SWOT e não pode ser excluído."));
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltSWOT WHERE idSWOT = 1")).toInt(), 1);
    }

    void registroDePontosEFiliais()
    {
        auto *f = abre<TfrmCadPontoSWOT>();
        QApplication::setActiveWindow(f);
        // The seed data holds four points. The grid shows five columns.
        QCOMPARE(f->dbg->linhas(), 4);
        QCOMPARE(f->dbg->model()->columnCount(), 5);
        // required choices, in order, each on the first page
        f->tbtInclui->trigger();
        QVERIFY(f->lblUsuarioCadatroEData->text().isEmpty());
        f->edtDsPonto->setText(QStringLiteral("Novo ponto"));
        f->tbtGrava->trigger();
        escolhe(f->CmbTipoSWOT, 3);
        f->tbtGrava->trigger();
        escolhe(f->CmbObjetivo, 2);
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList({QStringLiteral("É obrigatório a escolha de um Tipo SWOT!"),
                                                          QStringLiteral("É obrigatório a escolha de um Objetivo!"),
                                                          QStringLiteral("É obrigatório a escolha de um SWOT!")}));
        // After the SWOT refusal, focus moves to the SWOT combo. QTRY_COMPARE waits because focus
        // can settle only after events are processed.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->CmbSWOT));
        escolhe(f->CmbSWOT, 2);
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().mensagens.size(), 3);
        QCOMPARE(f->dbg->linhas(), 1);
        // The date in the label is the moment the environment was built with in init.
        QVERIFY(f->lblUsuarioCadatroEData->text().startsWith(QStringLiteral("Cadastrado por: Carlos Eduardo Marques | Em: 10/06/2024")));

        // branches of point 1: ticked and saved with "Gravar"; nothing ticked removes all
        f->EdtTextoLocaliza->setText(QStringLiteral("capital"));
        f->BtnLocaliza->click();
        QVERIFY(mostra(f, QStringLiteral("idPontoSWOT"), 1));
        f->pgcDados->setCurrentWidget(f->tbsFiliais);
        // Point 1 starts with two saved links.
        QCOMPARE(filiais(f->lsvPontoFilial),
                 QStringList({QStringLiteral("*Filial Zona Norte"), QStringLiteral("*Matriz - Centro")}));
        f->chkExibirTodas->setChecked(true);
        QCOMPARE(f->lsvPontoFilial->topLevelItemCount(), 5);
        marca(f->lsvPontoFilial, QStringLiteral("Filial Campinas"), true);
        f->btnGravarFiliais->click();
        // With Campinas also ticked, "Gravar" stores the three links 1, 2 and 3.
        QCOMPARE(vinculosDe(1), QStringLiteral("1,2,3"));
        // Two clicks on "mark all" tick every row and then untick every row, leaving none ticked.
        QTest::mouseClick(f->chkMarcarTodas, Qt::LeftButton); // ticks all
        QTest::mouseClick(f->chkMarcarTodas, Qt::LeftButton); // unticks all
        QCOMPARE(PontoMarcados(f->lsvPontoFilial), 0);
        f->btnGravarFiliais->click();
        // GROUP_CONCAT over no rows gives NULL, which reads as an empty QString, so all links of
        // point 1 are gone.
        QCOMPARE(vinculosDe(1), QString());
        // Still three messages, all from the earlier refusals. Saving branches adds none.
        QCOMPARE(m_amb->servicos().mensagens.size(), 3);
    }

private:
    // Both counts cover the whole table, not one point or one analysis.
    int contaPontos() { return m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoSWOT")).toInt(); }
    int contaVinculos() { return m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoFilial")).toInt(); }
    // Returns the point's branch ids in ascending order joined by commas, for example "1,2,3", or
    // an empty string when there are none.
    QString vinculosDe(int ponto)
    {
        return m_amb
            ->valor(QStringLiteral("SELECT GROUP_CONCAT(idFilial) FROM (SELECT idFilial FROM vltPontoFilial "
                                   "WHERE idPontoSWOT = :p ORDER BY idFilial)"),
                    {{QStringLiteral("p"), ponto}})
            .toString();
    }
    // Each ticked row adds the bool true, that is 1, to the count.
    static int PontoMarcados(const QTreeWidget *l)
    {
        int n = 0;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            n += l->topLevelItem(i)->checkState(0) == Qt::Checked;
        return n;
    }

    // Created in init and reset in cleanup, so it exists only while a test function runs.
    std::unique_ptr<TAmbienteTeste> m_amb;

    // "Alterar Ponto" on a point another user deleted meanwhile: the notice,
    // not an empty dialog, and the list read again.
    void pontoExcluidoPorOutroUsuario()
    {
        auto *f = abre<TfrmCadSWOT>();
        QVERIFY(mostra(f, QStringLiteral("idSWOT"), 1));
        f->pgcDados->setCurrentWidget(f->tbsPontos);
        QTreeWidget *l = f->lsvPontoSWOT;
        const int antes = l->topLevelItemCount();
        QVERIFY(antes > 0);
        l->setCurrentItem(l->topLevelItem(0));
        const int id = l->topLevelItem(0)->data(0, Qt::UserRole).toInt();
        // The point is deleted directly in the database after the row is selected, so the list
        // still shows it.
        m_amb->sql(QStringLiteral("DELETE FROM vltPontoSWOT WHERE idPontoSWOT = %1;").arg(id));
        m_amb->servicos().limpa();
        // The handler is called directly instead of through a button.
        f->btnAlterarPontoClick();
        QCOMPARE(m_amb->servicos().textos(), QStringList{"Este registro foi excluído por outro usuário."});
        // The notice is followed by a new read of the list, which then shows one row fewer.
        QCOMPARE(l->topLevelItemCount(), antes - 1);
    }
};

QTEST_MAIN(TstSWOT)
#include "tst_swot.moc"
