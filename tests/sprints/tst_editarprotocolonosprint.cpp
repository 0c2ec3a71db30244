/*
 * Drives the sprint-protocol editor and its activity dialog through their widgets against a test
 * database (TAmbienteTeste), and checks what the screen shows against what is stored. Most tests
 * log in, load FixtureSprint, place protocol 9001 in sprint 901 with PoeNoSprint, and then open
 * the editor through abre, which frees it on close. Modal dialogs are answered ahead of time.
 * preencheAtividade registers an AoAbrirModal hook before the click that opens the activity
 * dialog, and removal confirmations are queued in amb.servicos().respostas. Messages the editor
 * raises are read back from amb.servicos().textos().
 */
#include "ambiente.h"
#include "fixture_sprint.h"
#include "outrousuario.h"

#include "sprints/editaatividadeprotocolo.h"
#include "sprints/editarprotocolonosprint.h"
#include "ui/dataedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The editor on a sprint-protocol, as the register opens it.
TfrmEditarProtocoloNoSprint *abre(int idProtocoloSprint)
{
    auto *ed = new TfrmEditarProtocoloNoSprint;
    // WA_DeleteOnClose makes close() free the editor, so the tests close it rather than delete it,
    // and each abre yields a new instance.
    ed->setAttribute(Qt::WA_DeleteOnClose);
    // The key is a plain field set after construction, so the editor loads its row only once
    // shown; the checks right after abre already see that row.
    ed->idProtocoloSprint = idProtocoloSprint;
    ed->show();
    return ed;
}

// Sets both the current item and the selection, so the row counts as chosen whichever of the two
// the editor's buttons look at.
void seleciona(QTreeWidget *l, int linha)
{
    l->setCurrentItem(l->topLevelItem(linha));
    l->topLevelItem(linha)->setSelected(true);
}

// Reads the progress straight from the table, to tell what the editor stored apart from what its
// spin box shows.
int progressoGravado(TAmbienteTeste &amb, int ps)
{
    return amb.valor(QStringLiteral("SELECT nrProgresso FROM proProtocoloSprint WHERE idProtocoloSprint = %1").arg(ps)).toInt();
}

// "observations|progress" of a stored sprint-protocol, and as the editor shows it.
QString gravado(TAmbienteTeste &amb, int ps)
{
    return amb.valor(QStringLiteral("SELECT dsObservacoes || '|' || nrProgresso FROM proProtocoloSprint "
                                    "WHERE idProtocoloSprint = :ps"),
                     {{QStringLiteral("ps"), ps}})
        .toString();
}

// Same "observations|progress" shape as gravado, so the conflict scenario can compare the screen
// with the store directly.
QString naTela(const TfrmEditarProtocoloNoSprint *ed)
{
    return ed->mmoDsObservacoes->toPlainText() + u'|' + QString::number(ed->edtNrProgresso->value());
}

// Protocol 9001 "Em Sprint" in sprint 901 (paulo responsible, priority 1),
// progress 50 and observations "original"; the sprint-protocol's key.
int protocoloEmSprint(TAmbienteTeste &amb)
{
    amb.logaComo(QStringLiteral("admin"));
    FixtureSprint(amb);
    amb.sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 3 WHERE idProtocolo = 9001"));
    // The arguments after the sprint are responsible 3 and priority 1, which abertura reads back
    // from the combo and the spin box.
    const int ps = PoeNoSprint(amb, 9001, 901, 3, 1);
    amb.sql(QStringLiteral("UPDATE proProtocoloSprint SET nrProgresso = 50, dsObservacoes = 'original' "
                           "WHERE idProtocoloSprint = %1").arg(ps));
    return ps;
}

// Fills the activity dialog when it opens and presses OK.
void preencheAtividade(const QString &ds, int peso, const QString &data = {})
{
    // Registered before the click that opens the dialog; it runs when the dialog shows modally, so
    // the click returns only after OK has closed it and the row exists.
    AoAbrirModal([ds, peso, data](QWidget *w) {
        auto *d = qobject_cast<TfrmEditaAtividadeProtocolo *>(w);
        QVERIFY(d);
        d->edtDsAtividade->setText(ds);
        d->edtNrPeso->setValue(peso);
        if (!data.isEmpty())
            d->edtDtPrevisao->setText(data);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
}

} // namespace

class TstEditarProtocoloNoSprint : public QObject {
    Q_OBJECT
private slots:
    void abertura()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        amb.sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 3 WHERE idProtocolo = 9001"));
        const int ps = PoeNoSprint(amb, 9001, 901, 3, 1);
        // Stored as text at midnight, the forecast must come back as 10/12/2026, day first, in the
        // date edit.
        amb.sql(QStringLiteral("UPDATE proProtocoloSprint SET nrProgresso = 40, dtPrevisao = '2026-12-10 00:00:00.000', "
                               "dsObservacoes = 'Ver com o solicitante' WHERE idProtocoloSprint = %1").arg(ps));
        // Inserted out of order: "primeira" has the lower order argument and is listed first,
        // while "segunda" shows its last argument, 3, in column 1.
        PoeAtividade(amb, ps, QStringLiteral("segunda"), 2, true, 3);
        PoeAtividade(amb, ps, QStringLiteral("primeira"), 1, false, 1);
        auto *ed = abre(ps);
        QCOMPARE(ed->edtTitulo->text(), QStringLiteral("Nº 90001  -  Protocolo 1  (Maria Clara Oliveira)"));
        // the stored row, whatever the caller's list showed
        QCOMPARE(ed->idProtocolo, 9001);
        QCOMPARE(ed->cmbResponsavel->currentData().toInt(), 3);
        QCOMPARE(ed->cmbStatusProducao->currentData().toInt(), 3);
        QCOMPARE(ed->edtNrPrioridade->value(), 1);
        QCOMPARE(ed->edtNrProgresso->value(), 40);
        QCOMPARE(ed->edtDtPrevisao->text(), QStringLiteral("10/12/2026"));
        QCOMPARE(ed->mmoDsObservacoes->toPlainText(), QStringLiteral("Ver com o solicitante"));
        QVERIFY(ed->lblUsuarioInseriu->text().startsWith(QStringLiteral("admin - ")));
        QCOMPARE(ed->lsvAtividades->topLevelItem(0)->text(0), QStringLiteral("primeira"));
        QCOMPARE(ed->lsvAtividades->topLevelItem(1)->text(1), QStringLiteral("3"));
        QVERIFY(ed->cmbResponsavel->isEnabled());
        ed->close();

        // without 105012107 the responsible and the priority are shown, not changed
        amb.sessao().Permissoes.removeAll(QStringLiteral("105012107"));
        // A new editor is needed to see the changed permissions; the previous one was freed by
        // close.
        ed = abre(ps);
        QVERIFY(!ed->cmbResponsavel->isEnabled());
        QVERIFY(!ed->edtNrPrioridade->isEnabled());
        ed->close();
    }

    // The progress follows the weights of the done activities and is stored
    // at each change, so it stays when the editor is cancelled; with no
    // activity left it is left as it was.
    void progresso()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        const int ps = PoeNoSprint(amb, 9001, 901, 3, 1);
        auto *ed = abre(ps);
        // Each pass registers its own hook before clicking Add, so each dialog is filled with its
        // own description and weight.
        for (auto [ds, peso] : {std::pair{"um", 1}, {"dois", 2}, {"cinco", 5}}) {
            preencheAtividade(QString::fromUtf8(ds), peso);
            QTest::mouseClick(ed->btnAdicionar, Qt::LeftButton);
        }
        QCOMPARE(ed->lsvAtividades->topLevelItemCount(), 3);
        // Orders are numbered 1, 2, 3 in the order the activities were added.
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(nrOrdem) FROM proAtividade WHERE idProtocoloSprint = %1")
                               .arg(ps)).toString(),
                 QStringLiteral("1,2,3"));
        // Three undone activities with weights 1, 2 and 5 give 0 of 8.
        QCOMPARE(ed->edtNrProgresso->value(), 0);
        seleciona(ed->lsvAtividades, 2);
        QTest::mouseClick(ed->btnConcluida, Qt::LeftButton);
        // Marking the weight-5 activity done gives 5 of 8 = 62.5, shown and stored as 62; spin
        // box, bar and table agree.
        QCOMPARE(ed->edtNrProgresso->value(), 62);
        QCOMPARE(ed->pgbProgresso->value(), 62);
        QCOMPARE(progressoGravado(amb, ps), 62);
        // double click switches the done flag back
        seleciona(ed->lsvAtividades, 2);
        // The signal is emitted directly, as the list would emit it on a double click on that row.
        emit ed->lsvAtividades->itemDoubleClicked(ed->lsvAtividades->topLevelItem(2), 0);
        QCOMPARE(progressoGravado(amb, ps), 0);
        seleciona(ed->lsvAtividades, 0);
        QTest::mouseClick(ed->btnConcluida, Qt::LeftButton);
        // Only the weight-1 activity done: 1 of 8 = 12.5, kept as 12.
        QCOMPARE(ed->edtNrProgresso->value(), 12);
        // removing from the last: 1 of 3, then 1 of 1; with none left there is
        // nothing to derive and the progress stays
        QList<int> passos;
        // From the bottom: removing weight 5 leaves 1 of 3 = 33, removing weight 2 leaves 1 of 1 =
        // 100, and the last removal leaves no weight, so 100 stays.
        for (int i = 2; i >= 0; --i) {
            seleciona(ed->lsvAtividades, i);
            // Answers the removal confirmation with Yes before it is asked.
            amb.servicos().respostas.enqueue(IServicos::mrYes);
            QTest::mouseClick(ed->btnRemover, Qt::LeftButton);
            passos << ed->edtNrProgresso->value();
        }
        QCOMPARE(passos, (QList<int>{33, 100, 100}));
        QCOMPARE(ed->lsvAtividades->topLevelItemCount(), 0);
        QCOMPARE(progressoGravado(amb, ps), 100);
        // cancelled: what the activities wrote stays
        QTest::mouseClick(ed->btnCancelar, Qt::LeftButton);
        QCOMPARE(progressoGravado(amb, ps), 100);
    }

    // The latest activity forecast becomes the editor's forecast; the arrows
    // exchange orders; an order beyond 255 is refused.
    void previsaoEOrdem()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        const int ps = PoeNoSprint(amb, 9001, 901, 3, 1);
        auto *ed = abre(ps);
        preencheAtividade(QStringLiteral("a"), 1, QStringLiteral("20/12/2026"));
        QTest::mouseClick(ed->btnAdicionar, Qt::LeftButton);
        preencheAtividade(QStringLiteral("b"), 1, QStringLiteral("05/12/2026"));
        QTest::mouseClick(ed->btnAdicionar, Qt::LeftButton);
        // Of 20/12 and 05/12 the later date wins, even though "b" was added last.
        QCOMPARE(ed->edtDtPrevisao->text(), QStringLiteral("20/12/2026"));
        seleciona(ed->lsvAtividades, 1);
        // "b" moves to the top and stays the current item, so a second press acts on it again.
        QTest::mouseClick(ed->btnAcima, Qt::LeftButton);
        QCOMPARE(ed->lsvAtividades->topLevelItem(0)->text(0), QStringLiteral("b"));
        QCOMPARE(ed->lsvAtividades->currentItem()->text(0), QStringLiteral("b"));
        QTest::mouseClick(ed->btnAcima, Qt::LeftButton);
        // On the first row the up arrow answers with this message.
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Esta atividade já é a primeira da lista."));

        // After the swap "a" holds order 2; raising it to 255 in the table leaves no order above
        // it for a new activity, so adding "c" is refused and the count stays 2.
        amb.sql(QStringLiteral("UPDATE proAtividade SET nrOrdem = 255 WHERE dsAtividade = 'a' AND idProtocoloSprint = %1").arg(ps));
        preencheAtividade(QStringLiteral("c"), 1);
        QTest::mouseClick(ed->btnAdicionar, Qt::LeftButton);
        QVERIFY(amb.servicos().textos().last().contains(QStringLiteral("255")));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM proAtividade WHERE idProtocoloSprint = %1").arg(ps)).toInt(), 2);
        ed->close();
    }

    // OK: responsible, a status other than the first, and valid dates.
    void ok()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        const int ps = PoeNoSprint(amb, 9001, 901, 3, 1);
        auto *ed = abre(ps);
        // Index 0 is the first status, which OK refuses.
        ed->cmbStatusProducao->setCurrentIndex(0);
        QTest::mouseClick(ed->btnOK, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Selecione o Status."));
        // Index 3 passes the status check, so the next message comes from the responsible check.
        ed->cmbStatusProducao->setCurrentIndex(3);
        ed->cmbResponsavel->setCurrentIndex(0);
        QTest::mouseClick(ed->btnOK, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Selecione o responsável."));
        ed->cmbResponsavel->setCurrentIndex(1);
        // "31/1" is a date typed only in part; the editor stays open after the message.
        ed->edtDtEntrega->setText(QStringLiteral("31/1"));
        QTest::mouseClick(ed->btnOK, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("A data de entrega digitada é inválida."));
        QVERIFY(ed->isVisible());
        // An empty delivery date is allowed, so this OK passes and hides the editor.
        ed->edtDtEntrega->clear();
        QTest::mouseClick(ed->btnOK, Qt::LeftButton);
        QVERIFY(!ed->isVisible());
    }

    // Two instances on one sprint-protocol (the user types observations,
    // the other user changes the progress).
    void outroUsuario_data() { ColunaCenariosDeConflito(); }
    void outroUsuario()
    {
        TAmbienteTeste amb;
        const int ps = protocoloEmSprint(amb);
        // Casts back from the QDialog that the scenario hands around.
        auto ed = [](QDialog *d) { return static_cast<TfrmEditarProtocoloNoSprint *>(d); };
        TEditorEmConflito e;
        e.tabela = QStringLiteral("proProtocoloSprint");
        e.chave = QStringLiteral("idProtocoloSprint");
        e.coluna = QStringLiteral("dsObservacoes");
        e.outraColuna = QStringLiteral("nrProgresso");
        // The value the other user's save writes into nrProgresso while this instance edits
        // dsObservacoes.
        e.valorDoOutro = 77;
        // Ownership stays with the returned unique_ptr, so unlike abre this does not set
        // WA_DeleteOnClose.
        e.abre = [](int id) {
            auto d = std::make_unique<TfrmEditarProtocoloNoSprint>();
            d->idProtocoloSprint = id;
            d->show();
            return std::unique_ptr<QDialog>(std::move(d));
        };
        e.tela = [ed](QDialog *d) { return naTela(ed(d)); };
        e.digita = [ed](QDialog *d, const QString &t) { ed(d)->mmoDsObservacoes->setPlainText(t); };
        e.salva = [ed](QDialog *d) { QTest::mouseClick(ed(d)->btnOK, Qt::LeftButton); };
        // Runs the row chosen from ColunaCenariosDeConflito with the hooks set above.
        ExecutaCenarioDeConflito(amb, e, ps);
    }

    // The progress the editor's own activity writes store is no other user's
    // save: OK stores over it.
    void progressoDasPropriasAtividadesNaoRecusaOk()
    {
        TAmbienteTeste amb;
        const int ps = protocoloEmSprint(amb);
        // QPointer, because OK closes the editor and WA_DeleteOnClose may free it before the
        // checks below.
        QPointer<TfrmEditarProtocoloNoSprint> ed = abre(ps);
        preencheAtividade(QStringLiteral("uma"), 1);
        QTest::mouseClick(ed->btnAdicionar, Qt::LeftButton);
        // Adding one undone activity stores 0 over the 50 left by protocoloEmSprint.
        QCOMPARE(progressoGravado(amb, ps), 0);
        ed->mmoDsObservacoes->setPlainText(QStringLiteral("minha"));
        QTest::mouseClick(ed->btnOK, Qt::LeftButton);
        // No message at all shows OK went through without a conflict warning.
        QVERIFY(amb.servicos().textos().isEmpty());
        QVERIFY(!ed || !ed->isVisible());
        // The row holds both the typed observations and the progress the activity derived.
        QCOMPARE(gravado(amb, ps), QStringLiteral("minha|0"));
    }

    void dialogoAtividade_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<int>("peso");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("mensagem"); // empty: accepted
        // Only spaces count as no description.
        QTest::newRow("sem descrição") << QStringLiteral("  ") << 1 << QString() << QStringLiteral("A descrição da atividade é obrigatória");
        QTest::newRow("peso 0") << QStringLiteral("x") << 0 << QString() << QStringLiteral("O peso deve ser no mínimo 1");
        QTest::newRow("data impossível") << QStringLiteral("x") << 1 << QStringLiteral("12/1") << QStringLiteral("A data digitada é inválida");
        QTest::newRow("ano 0001") << QStringLiteral("x") << 1 << QStringLiteral("01/02/0001")
                                  << QStringLiteral("A Data de Previsão deve estar entre 1900 e 2100.");
        // 251 characters, one above the limit the label counts against.
        QTest::newRow("longa demais") << QString(251, QLatin1Char('a')) << 1 << QString()
                                      << QStringLiteral("A descrição da atividade pode ter no máximo 250 caracteres.");
        QTest::newRow("sem data") << QStringLiteral("x") << 1 << QString() << QString();
        QTest::newRow("com data") << QStringLiteral("x") << 2 << QStringLiteral("01/02/2027") << QString();
    }
    void dialogoAtividade()
    {
        QFETCH(QString, descricao);
        QFETCH(int, peso);
        QFETCH(QString, data);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb;
        // Built on its own, with no editor behind it.
        TfrmEditaAtividadeProtocolo d;
        d.show();
        d.edtDsAtividade->setText(descricao);
        // The label counts the characters as they are set, for example 251 for the longest row.
        QCOMPARE(d.lblDsAtividade->text(), QStringLiteral("Descrição  (%1/250)").arg(descricao.size()));
        d.edtNrPeso->setValue(peso);
        d.edtDtPrevisao->setText(data);
        // Return in the description field triggers the validation; the dialog is accepted only on
        // the rows with an empty message.
        QTest::keyClick(d.edtDsAtividade, Qt::Key_Return);
        QCOMPARE(d.result() == QDialog::Accepted, mensagem.isEmpty());
        if (!mensagem.isEmpty())
            QCOMPARE(amb.servicos().textos().last(), mensagem);
        else if (!data.isEmpty())
            QCOMPARE(d.dados().dtPrevisao.date(), QDate(2027, 2, 1));
    }
};

QTEST_MAIN(TstEditarProtocoloNoSprint)
#include "tst_editarprotocolonosprint.moc"
