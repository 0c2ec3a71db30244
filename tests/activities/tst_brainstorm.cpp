// Brainstorms and their points: the required fields of both registers, points
// without a user, the brainstorm picked in its own register, and a branch
// deactivated since.
#include "ambiente.h"
#include "registros.h"

#include "activities/cadbrainstorm.h"
#include "activities/cadpontobrainstorm.h"
#include "ui/gradedados.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <functional>

namespace {

// Collects the display text of column c for every row of the grid's model, in row order. It gives
// an empty list when the grid has no rows.
QStringList coluna(const TGradeDados *g, int c)
{
    QStringList l;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        l << g->model()->index(r, c).data().toString();
    return l;
}

} // namespace

// Registers the filling callback as a metatype so that QTest data columns and QFETCH can carry it
// from each row into camposObrigatorios.
Q_DECLARE_METATYPE(std::function<void(TfrmCad_SP *)>)

class TstBrainStorm : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh admin environment whose clock reads 10/06/2024 14:30:05. The date
    // label and the dtRegistro assertions below depend on that exact time.
    void init() { m_amb = ambienteDoAdmin(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5))); }
    // Dropping the environment after each test keeps rows written by one test out of the next.
    void cleanup() { m_amb.reset(); }

    // Each register refuses to save without its required fields, says which
    // and puts the focus there; nothing is written.
    void camposObrigatorios_data()
    {
        using Preenche = std::function<void(TfrmCad_SP *)>;
        // True opens the point register and false opens the brainstorm register, so the same test
        // body serves both forms.
        QTest::addColumn<bool>("ponto");
        QTest::addColumn<Preenche>("preenche");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // The rows hold only a base-class pointer. These casts match the form that the ponto flag
        // of the same row opens.
        auto bs = [](TfrmCad_SP *f) { return static_cast<TfrmCadBrainStorm *>(f); };
        auto pt = [](TfrmCad_SP *f) { return static_cast<TfrmCadPontoBrainsStorm *>(f); };
        // Each row fills every required field but one, so exactly one message is expected, naming
        // the field left out. Here a branch is chosen (index 1) and the name stays empty.
        QTest::newRow("brainstorm sem nome") << false << Preenche([bs](TfrmCad_SP *f) { bs(f)->cbbFilial->setCurrentIndex(1); })
                                             << "Informe O Nome do BrainStorm!" << "edtNome";
        // A name of only spaces gets the same refusal as an empty one.
        QTest::newRow("brainstorm só brancos")
            << false << Preenche([bs](TfrmCad_SP *f) { bs(f)->edtNome->setText(QStringLiteral("   ")); })
            << "Informe O Nome do BrainStorm!" << "edtNome";
        QTest::newRow("brainstorm sem filial")
            << false << Preenche([bs](TfrmCad_SP *f) { bs(f)->edtNome->setText(QStringLiteral("IDEIAS")); })
            << "Informe a Filial!" << "cbbFilial";
        // Sets the brainstorm id directly, without going through the picker, and leaves the
        // description empty.
        QTest::newRow("ponto sem descrição") << true << Preenche([pt](TfrmCad_SP *f) { pt(f)->idBrainStorm = 1; })
                                             << "Informe a Descrição do Ponto BrainStorm!" << "edtNomePonto";
        QTest::newRow("ponto sem brainstorm")
            << true << Preenche([pt](TfrmCad_SP *f) { pt(f)->edtNomePonto->setText(QStringLiteral("UMA IDEIA")); })
            << "Informe o BrainStorm !" << "edtBrainStorm";
    }
    void camposObrigatorios()
    {
        using Preenche = std::function<void(TfrmCad_SP *)>;
        QFETCH(bool, ponto);
        QFETCH(Preenche, preenche);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        // Adds the row counts of both tables, so a single number catches a write to either
        // register.
        const QString conta = QStringLiteral("SELECT (SELECT COUNT(*) FROM vltBrainStorm) + (SELECT COUNT(*) FROM vltPontoBrainstorm)");
        const int antes = m_amb->valor(conta).toInt();
        TfrmCad_SP *f = ponto ? static_cast<TfrmCad_SP *>(abre<TfrmCadPontoBrainsStorm>())
                              : static_cast<TfrmCad_SP *>(abre<TfrmCadBrainStorm>());
        // Makes the form the active window. QApplication::focusWidget only reports focus inside
        // the active window.
        QApplication::setActiveWindow(f);
        f->tbtInclui->trigger();
        preenche(f);
        f->tbtGrava->trigger();
        // The refusal must be the only message shown, and it must carry the error icon.
        QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
        QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
        // Focus can move after the save returns, so QTRY_COMPARE polls until it reaches the named
        // field.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        // The form stays in insert mode, so the user can fill the field and save again.
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(m_amb->valor(conta).toInt(), antes);
    }

    void pontoSemUsuarioGuardadoNuloEListado()
    {
        auto *f = abre<TfrmCadPontoBrainsStorm>();
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de Ponto do BrainStorm"));
        // the demo's point without a user is listed; the first column shows 30 characters
        QCOMPARE(f->dbg->linhas(), 3);
        // The first grid column holds each point's text as listed.
        const QStringList textos = coluna(f->dbg, 0);
        QVERIFY(textos.contains(QStringLiteral("SEGUNDA VIA DO BOLETO NO PORTA")));
        // Every cell is cut at 30 characters, as in "SEGUNDA VIA DO BOLETO NO PORTA".
        for (const QString &t : textos)
            QVERIFY(t.size() <= 30);
        f->tbtInclui->trigger();
        // Starting an insert stamps the labels with the session user's trimmed name and with the
        // date from the fixed clock.
        QCOMPARE(f->lblNome->text(), QStringLiteral("Atualizado por: ") + m_amb->sessao().Nome.trimmed());
        QCOMPARE(f->lblData->text(), QStringLiteral("Data de Atualização: 10/06/2024"));
        QTest::keyClicks(f->edtNomePonto, QStringLiteral("cafe na recepcao"));
        // Lower-case typing comes out in upper case, so the saved text and the later SQL lookups
        // use "CAFE NA RECEPCAO".
        QCOMPARE(f->edtNomePonto->text(), QStringLiteral("CAFE NA RECEPCAO"));
        // the brainstorm from its own register, opened as a picker without toolbar
        AoAbrirModal([](QWidget *w) {
            auto *p = qobject_cast<TfrmCadBrainStorm *>(w);
            QVERIFY(p);
            QVERIFY(p->Secundaria);
            QVERIFY(!p->ToolBar1->isVisible());
            // Scans the picker's rows and selects the one whose idBrainStorm is 2, then confirms
            // with OK.
            for (int i = 0; i < p->dbg->linhas(); ++i)
                if (p->dbg->modelo()->valor(i, QStringLiteral("idBrainStorm")).toInt() == 2)
                    p->dbg->selecionaLinha(i);
            p->btnOK->click();
        });
        f->actBuscarBrainStorm->trigger();
        QCOMPARE(f->idBrainStorm, 2);
        QCOMPARE(f->edtBrainStorm->text(), QStringLiteral("REDUÇÃO DE CUSTOS NA FILIAL"));
        // Saves the new point with no user chosen. An empty message list means the save raised no
        // warning.
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList());
        const QString onde = QStringLiteral(" FROM vltPontoBrainstorm WHERE dsPonto = 'CAFE NA RECEPCAO'");
        QVERIFY(m_amb->valor(QStringLiteral("SELECT idPonto") + onde).toInt() > 0);
        // A point saved without a user stores NULL in idUsuario, not 0.
        QVERIFY(m_amb->valor(QStringLiteral("SELECT idUsuario") + onde).isNull());
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idBrainstorm") + onde).toInt(), 2);
        // The registering user is recorded on the row, here id 1.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idUsuarioRegistro") + onde).toInt(), 1);
        // After the save, the grid lists only the point just written.
        QCOMPARE(f->dbg->linhas(), 1);
        QCOMPARE(f->dbg->valor(QStringLiteral("Texto")).toString(), QStringLiteral("CAFE NA RECEPCAO"));
        QVERIFY(f->edtUsuario->text().isEmpty());
        QCOMPARE(f->idUsuario, 0);
        // found by its brainstorm too
        f->cmbLocalizaPor->setCurrentIndex(1);
        f->EdtTextoLocaliza->setText(QStringLiteral("custos"));
        f->BtnLocaliza->click();
        QCOMPARE(f->dbg->linhas(), 2);

        // a user cleared from a point is stored as null; the point stays listed
        const int id = m_amb->valor(QStringLiteral("SELECT idPonto FROM vltPontoBrainstorm WHERE idUsuario IS NOT NULL "
                                                   "AND idBrainstorm = 2")).toInt();
        QVERIFY(mostra(f, QStringLiteral("idPonto"), id));
        QVERIFY(!f->edtUsuario->text().isEmpty());
        f->tbtAltera->trigger();
        // Clearing the user during the change and saving writes NULL, and no message appears.
        f->actLimparUsuario->trigger();
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList());
        QVERIFY(m_amb->valor(QStringLiteral("SELECT idUsuario FROM vltPontoBrainstorm WHERE idPonto = :p"),
                             {{QStringLiteral("p"), id}})
                    .isNull());
        // The edited point stays listed as a single row.
        QCOMPARE(f->dbg->linhas(), 1);
        // a cancelled picker changes nothing
        f->tbtAltera->trigger();
        // Escape closes the picker without a choice, so the brainstorm id keeps its value of 2.
        AoAbrirModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        f->actBuscarBrainStorm->trigger();
        QCOMPARE(f->idBrainStorm, 2);
    }

    void filialDesativadaNaoFicaEscolhida()
    {
        // Branch 2 is deactivated before the form opens. Deactivated branches are left out of the
        // combo, so brainstorm 2 is shown with no branch chosen.
        m_amb->sql(QStringLiteral("UPDATE tbgFilial SET flDesativada = 1 WHERE idFilial = 2;"));
        auto *f = abre<TfrmCadBrainStorm>();
        QVERIFY(mostra(f, QStringLiteral("idBrainStorm"), 2));
        QCOMPARE(f->cbbFilial->itemText(0), QStringLiteral("-- ESCOLHA UMA FILIAL --"));
        // Four items: the placeholder plus three active branches.
        QCOMPARE(f->cbbFilial->count(), 4); // branches 1, 3 and 5 (4 was deactivated before)
        QCOMPARE(f->edtNome->text(), QStringLiteral("REDUÇÃO DE CUSTOS NA FILIAL"));
        QVERIFY(f->cbbFilial->currentIndex() <= 0);
        QVERIFY(f->lblNome->text().startsWith(QStringLiteral("Atualizado por: ")));
        // Saving unchanged must fail on the branch check, because the stored branch is not
        // selectable.
        f->tbtAltera->trigger();
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Informe a Filial!")});
        // Index 1 is the first active branch after the placeholder.
        f->cbbFilial->setCurrentIndex(1);
        f->tbtGrava->trigger();
        // The count is still 1, which is the earlier refusal, so this save showed nothing new.
        QCOMPARE(m_amb->servicos().mensagens.size(), 1);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idFilial FROM vltBrainStorm WHERE idBrainStorm = 2")).toInt(),
                 f->cbbFilial->itemData(1).toInt());
        // the save stamps the server's time and the user
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT dtRegistro FROM vltBrainStorm WHERE idBrainStorm = 2")).toDateTime(),
                 QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5)));
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idUsuarioRegistro FROM vltBrainStorm WHERE idBrainStorm = 2")).toInt(), 1);
        // a brainstorm with points is not deleted, and the user is told why
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        QCOMPARE(m_amb->servicos().ultimaMensagem(),
                 QStringLiteral("Tentativa de Excluir falhou!\n\n"
                                "Este registro está sendo usado por pontos de brainstorm e não pode ser excluído."));
    }

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
};

QTEST_MAIN(TstBrainStorm)
#include "tst_brainstorm.moc"
