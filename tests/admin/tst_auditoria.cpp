/*
 * Tests the administration audit screen against a trail written by the registers themselves.
 * escreveTrilha logs in as different users, fixes the session clock, edits a parameter, inserts a
 * group and makes one direct Audita call, which leaves five audit rows. Each test then opens the
 * screen on that trail and checks the grid, the result count label and the Cadastro filter. The
 * checks cover date, register and text filters, refused periods, and how a 200000-row trail is
 * read in slices that Esc can stop.
 */
#include "ambiente.h"

#include "admin/auditoria.h"
#include "admin/cadgrupo.h"
#include "admin/cadparametro.h"
#include "data/administracao.h"
#include "data/consulta.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

QDateTime momento(int mes, int dia, int hora, int minuto)
{
    // Every moment falls in 2026, the year the data rows' date filters use.
    return QDateTime(QDate(2026, mes, dia), QTime(hora, minuto));
}

// The trail written by the registers themselves, at three moments:
//   10/03 09:00  admin   Parâmetro "SENHA - Tamanho Minimo": Valor 6 -> 8
//   02/04 15:30  admin   Grupo "Suporte" inserted: Nome, Grupo de negação, Permissão 114000006
//   20/04 08:15  maria   Empresa "Matriz": Nome fantasia (another register's row)
void escreveTrilha(TAmbienteTeste &amb)
{
    amb.logaComo(QStringLiteral("admin"));
    // The clock is fixed before each screen so its audit rows get exactly this moment and the
    // logged-in user.
    amb.sessao().relogio().fixa(momento(3, 10, 9, 0));
    {
        auto *p = new TfrmCadParametro;
        p->show();
        // The parameter is found by "Tamanho" and its value changed to 8, which audits one row,
        // Valor 6 to 8.
        p->cmbLocalizaPor->setCurrentIndex(0);
        p->EdtTextoLocaliza->setText(QStringLiteral("Tamanho"));
        QTest::mouseClick(p->BtnLocaliza, Qt::LeftButton);
        p->tbtAltera->trigger();
        p->edtValor->setText(QStringLiteral("8"));
        p->tbtGrava->trigger();
        delete p;
    }
    amb.sessao().relogio().fixa(momento(4, 2, 15, 30));
    {
        auto *g = new TfrmCadGrupo;
        g->show();
        g->tbtInclui->trigger();
        g->edtNmGrupo->setText(QStringLiteral("Suporte"));
        // Ticking permission 114000006 gives the new group a third audited field, after Nome and
        // Grupo de negação.
        g->ItemDaOperacao(QStringLiteral("114000006"))->setCheckState(0, Qt::Checked);
        g->tbtGrava->trigger();
        delete g;
    }
    amb.logaComo(QStringLiteral("maria"));
    amb.sessao().relogio().fixa(momento(4, 20, 8, 15));
    // Each entry is a field name, the old value and the new value. This one writes the single
    // Empresa row under maria.
    Administracao::Audita(QStringLiteral("Empresa"), 1, QStringLiteral("Matriz"),
                          {{QStringLiteral("Nome fantasia"), QStringLiteral("Velto"), QStringLiteral("Velto Matriz")}});
    QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().textos().join(u'|')));
    // One parameter row, three group rows and one company row make five.
    QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM velAuditoriaAdministracao")).toInt(), 5);
}

TfrmAuditoriaAdministracao *abre()
{
    auto *f = new TfrmAuditoriaAdministracao;
    // With WA_DeleteOnClose the window frees itself when closed, so callers never delete it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// Each row becomes its cells joined by '|'. An empty cell shows as "||", as in "Grupo de
// negação||Não".
QStringList linhas(const TGradeDados *g)
{
    QStringList l;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            celulas << g->model()->index(r, c).data().toString();
        l << celulas.join(u'|');
    }
    return l;
}

} // namespace

class TstAuditoria : public QObject {
    Q_OBJECT
private slots:
    void lista()
    {
        TAmbienteTeste amb;
        escreveTrilha(amb);
        amb.logaComo(QStringLiteral("admin"));
        QMdiArea area;
        area.show();
        // The window is opened by its class name, and it appears as a subwindow of the MDI area
        // set on the session.
        amb.sessao().AreaMdi = &area;
        QVERIFY(RegistroJanelas::abre(QStringLiteral("TfrmAuditoriaAdministracao")));
        auto *f = qobject_cast<TfrmAuditoriaAdministracao *>(area.subWindowList().first()->widget());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Auditoria da Administração"));
        QStringList titulos;
        for (int c = 0; c < f->dbgAuditoria->model()->columnCount(); ++c)
            titulos << f->dbgAuditoria->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{QStringLiteral("Data"), QStringLiteral("Usuário"), QStringLiteral("Cadastro"),
                                       QStringLiteral("Registro"), QStringLiteral("Campo"), QStringLiteral("Valor anterior"),
                                       QStringLiteral("Valor novo")}));
        // newest first, with the user's name
        QCOMPARE(linhas(f->dbgAuditoria),
                 (QStringList{
                     QStringLiteral("20/04/2026 08:15|Maria Clara Oliveira|Empresa|Matriz|Nome fantasia|Velto|Velto Matriz"),
                     QStringLiteral("02/04/2026 15:30|Carlos Eduardo Marques|Grupo|Suporte|Permissão 114000006 - "
                                    "Cadastro de Status de Atividade||Sim"),
                     QStringLiteral("02/04/2026 15:30|Carlos Eduardo Marques|Grupo|Suporte|Grupo de negação||Não"),
                     QStringLiteral("02/04/2026 15:30|Carlos Eduardo Marques|Grupo|Suporte|Nome||Suporte"),
                     QStringLiteral("10/03/2026 09:00|Carlos Eduardo Marques|Parâmetro|SENHA - Tamanho Minimo|Valor|6|8"),
                 }));
        // The label counts the five rows shown.
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 5"));
        // the usual registers are offered, and any other the trail holds
        QStringList cadastros;
        for (int i = 0; i < f->cbbCadastro->count(); ++i)
            cadastros << f->cbbCadastro->itemText(i);
        QCOMPARE(cadastros, (QStringList{QStringLiteral("Todos"), QStringLiteral("Usuário"), QStringLiteral("Grupo"),
                                         QStringLiteral("Parâmetro"), QStringLiteral("Empresa")}));
        QVERIFY(amb.servicos().mensagens.isEmpty());
    }

    void filtros_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("campos");
        const QStringList grupo{QStringLiteral("Permissão 114000006 - Cadastro de Status de Atividade"),
                                QStringLiteral("Grupo de negação"), QStringLiteral("Nome")};
        // April keeps the company row and the three group rows, newest first, and drops the March
        // parameter row.
        QTest::newRow("April") << "01/04/2026" << "30/04/2026" << "Todos" << ""
                               << QStringList{QStringLiteral("Nome fantasia")} + grupo;
        // An end date of 02/04 still includes the 15:30 group rows, so the end date covers its
        // whole day.
        QTest::newRow("up to a day includes that day") << "" << "02/04/2026" << "Todos" << ""
                                                       << grupo + QStringList{QStringLiteral("Valor")};
        QTest::newRow("from a day") << "03/04/2026" << "" << "Todos" << "" << QStringList{QStringLiteral("Nome fantasia")};
        QTest::newRow("one day") << "10/03/2026" << "10/03/2026" << "Todos" << "" << QStringList{QStringLiteral("Valor")};
        QTest::newRow("nothing in the period") << "01/01/2026" << "28/02/2026" << "Todos" << "" << QStringList();
        QTest::newRow("groups") << "" << "" << "Grupo" << "" << grupo;
        QTest::newRow("parameters") << "" << "" << "Parâmetro" << "" << QStringList{QStringLiteral("Valor")};
        QTest::newRow("users: none yet") << "" << "" << "Usuário" << "" << QStringList();
        QTest::newRow("text in the record") << "" << "" << "Todos" << "tamanho" << QStringList{QStringLiteral("Valor")};
        // Upper-case text matches the field name "Permissão 114000006 ...", so text is compared
        // without regard to case.
        QTest::newRow("text in the field") << "" << "" << "Todos" << "PERMISSÃO 1140"
                                           << QStringList{grupo.first()};
        // "Velto" appears only in the old and new values, and no row matches, so the values are
        // not searched.
        QTest::newRow("text not in the values") << "" << "" << "Todos" << "Velto" << QStringList();
        // A typed "%" matches nothing, so it is not treated as a wildcard.
        QTest::newRow("wildcard typed") << "" << "" << "Todos" << "%" << QStringList();
        QTest::newRow("all filters") << "01/04/2026" << "02/04/2026" << "Grupo" << "nome" << QStringList{QStringLiteral("Nome")};
    }
    void filtros()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, cadastro);
        QFETCH(QString, texto);
        QFETCH(QStringList, campos);
        TAmbienteTeste amb;
        escreveTrilha(amb);
        auto *f = abre();
        // Before any filter, the screen shows the whole trail of five rows.
        QCOMPARE(f->dbgAuditoria->linhas(), 5);
        if (!de.isEmpty())
            f->edtDtInicial->defineData(QDate::fromString(de, QStringLiteral("dd/MM/yyyy")));
        if (!ate.isEmpty())
            f->edtDtFinal->defineData(QDate::fromString(ate, QStringLiteral("dd/MM/yyyy")));
        f->cbbCadastro->setCurrentIndex(f->cbbCadastro->findText(cadastro));
        // findText returns -1 for an unknown name, which this check rejects.
        QVERIFY(f->cbbCadastro->currentIndex() >= 0);
        f->edtTexto->setText(texto);
        QTest::mouseClick(f->btnPesquisar, Qt::LeftButton);
        QVERIFY(amb.servicos().mensagens.isEmpty());
        QStringList obtidos;
        for (int r = 0; r < f->dbgAuditoria->linhas(); ++r)
            obtidos << f->dbgAuditoria->model()->index(r, 4).data().toString();
        QCOMPARE(obtidos, campos);
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: %1").arg(campos.size()));
    }

    void periodoRecusado()
    {
        TAmbienteTeste amb;
        escreveTrilha(amb);
        auto *f = abre();
        f->edtDtInicial->defineData(QDate(2026, 4, 10));
        f->edtDtFinal->defineData(QDate(2026, 4, 1));
        // Pesquisa returns false, and the grid keeps the five rows it had.
        QVERIFY(!f->Pesquisa());
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("A Data Final não pode ser anterior à Data Inicial.")});
        QCOMPARE(f->dbgAuditoria->linhas(), 5);
        amb.servicos().limpa();
        // Text that is not a real date is refused, quoting the text as typed.
        f->edtDtFinal->setText(QStringLiteral("31/02/2026"));
        QVERIFY(!f->Pesquisa());
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("'31/02/2026' não é uma data válida.")});
    }

    // A long trail: the first rows at once, the rest read in slices with the
    // count growing; Esc stops the reading and keeps the rows read.
    void trilhaLonga()
    {
        TAmbienteTeste amb({.demo = false});
        // Inserts 200000 rows one minute apart from 2026-01-01. Row i has registro i % 50 and
        // values "A"+i and "B"+i.
        amb.sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)"
            " INSERT INTO velAuditoriaAdministracao (dtRegistro, idUsuario, nmCadastro, idRegistro, dsRegistro, dsCampo,"
            "                                        dsValorAnterior, dsValorNovo)"
            " SELECT strftime('%Y-%m-%d %H:%M:%S.000', '2026-01-01', '+' || i || ' minutes'), 1, 'Grupo', i % 50,"
            "        'Grupo ' || (i % 50), 'Nome', 'A' || i, 'B' || i FROM n;"));
        auto *f = abre();
        // Right after opening, the grid is still reading. The label ends in "..." and the cancel
        // button is shown.
        QVERIFY(f->dbgAuditoria->lendo());
        QVERIFY(f->lblQtdResultado->text().endsWith(QStringLiteral("...")));
        QVERIFY(f->btnCancelaLeitura->isVisible());
        // newest first
        QCOMPARE(f->dbgAuditoria->model()->index(0, 6).data().toString(), QStringLiteral("B200000"));
        QTest::keyClick(f->dbgAuditoria, Qt::Key_Escape);
        QVERIFY(!f->dbgAuditoria->lendo());
        QVERIFY(f->isVisible()); // Esc stopped the reading, not the window
        // The rows read before Esc stay, and there are fewer than the whole trail.
        const int lidas = f->dbgAuditoria->linhas();
        QVERIFY(lidas > 0 && lidas < 200000);
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: %1 (leitura interrompida)").arg(lidas));
        QVERIFY(!f->btnCancelaLeitura->isVisible());
        // a search reads to the end from the event loop
        f->edtTexto->setText(QStringLiteral("Grupo 7"));
        // Return in the text field starts the search.
        QTest::keyClick(f->edtTexto, Qt::Key_Return);
        // The search reads to the end through the event loop, so the check waits up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(!f->dbgAuditoria->lendo(), 20000);
        // "Grupo 7" matches only rows with i % 50 = 7. That is 200000 / 50 = 4000 rows.
        QCOMPARE(f->dbgAuditoria->linhas(), 4000);
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 4000"));
    }
};

QTEST_MAIN(TstAuditoria)
#include "tst_auditoria.moc"
