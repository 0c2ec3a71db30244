// A company's first day on a new installation: the administrator, right
// after the first start, follows the guide through the windows, and the
// people and destinations he creates are used at once for real work.
#include "ambiente.h"

#include "activities/editaatividade.h"
#include "admin/cadorganizacao.h"
#include "admin/cadusuario.h"
#include "admin/primeirospassos.h"
#include "app/ganchos.h"
#include "sprints/cadprotocolo.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/listavinculos.h"
#include "../planning/fixture_planejamento.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

namespace {

// The register the guide's line for `janela` opens, in the main frame.
template<typename T>
T *abrePeloGuia(QMdiArea &area, const QString &janela)
{
    // Gives nullptr when the guide is closed, the line is missing, no sub-window is active, or the
    // active one holds another type; callers QVERIFY the result.
    TfrmPrimeirosPassos *guia = TfrmPrimeirosPassos::Aberto();
    if (!guia)
        return nullptr;
    // A line's button is named "btn" followed by the window's class name.
    auto *linha = guia->findChild<QPushButton *>(QStringLiteral("btn") + janela);
    if (!linha)
        return nullptr;
    linha->click();
    // Clicking the line makes the opened register the active sub-window, which is read back here.
    QMdiSubWindow *sub = area.activeSubWindow();
    return sub ? qobject_cast<T *>(sub->widget()) : nullptr;
}

// Gives the guide's line names, sorted so comparisons do not depend on layout order; empty when
// the guide is closed.
QStringList linhasDoGuia()
{
    QStringList l;
    if (TfrmPrimeirosPassos *guia = TfrmPrimeirosPassos::Aberto())
        for (QPushButton *b : guia->findChildren<QPushButton *>())
            if (b->objectName().startsWith(QStringLiteral("btnTfrm")))
                l << b->objectName().mid(3);
    l.sort();
    return l;
}

void fecha(QMdiArea &area)
{
    area.closeAllSubWindows();
    // Lets events queued by the closes run before the guide is checked; the checks still poll with
    // QTRY_.
    QCoreApplication::processEvents();
}

} // namespace

class TstPrimeiraInstalacao : public QObject {
    Q_OBJECT
private slots:
    void doGuiaAoTrabalho()
    {
        TAmbienteTeste amb(TAmbienteTeste::Opcoes{.demo = false, .administrador = true});
        // The first start asked for the administrator's password.
        amb.sql(QStringLiteral("UPDATE segUsuario SET dsSenha = '%1' WHERE nmLogin = 'admin';")
                    .arg(TGeral::DigestoSenha(QStringLiteral("Adm2026x"))));
        TLocal &s = amb.sessao();
        QVERIFY(s.Fazer_Login(QStringLiteral("admin"), QStringLiteral("Adm2026x"), 0));
        s.SelecionaOperacoes();
        QMainWindow janela;
        auto *area = new QMdiArea;
        janela.setCentralWidget(area);
        janela.resize(1000, 700);
        janela.show();
        // The session needs the area and window so registers open as sub-windows and the guide can
        // dock in the window.
        s.AreaMdi = area;
        s.JanelaPrincipal = &janela;

        // After the login the guide lists what is missing.
        QVERIFY(Ganchos().primeirosPassos);
        // Called directly, as it would be after a login.
        Ganchos().primeirosPassos();
        QPointer<TfrmPrimeirosPassos> guia = TfrmPrimeirosPassos::Aberto();
        QVERIFY(guia && guia->isVisible());
        // docked at the main window's side, so it never hides behind it
        QCOMPARE(janela.dockWidgetArea(qobject_cast<QDockWidget *>(guia->parentWidget())), Qt::RightDockWidgetArea);
        // Sorted order, as linhasDoGuia gives it.
        QCOMPARE(linhasDoGuia(), (QStringList{"TfrmCadDepartamento", "TfrmCadDestino", "TfrmCadUsuario"}));

        // A department headed by the administrator.
        auto *dep = abrePeloGuia<TfrmCadDepartamento>(*area, QStringLiteral("TfrmCadDepartamento"));
        QVERIFY(dep);
        dep->tbtInclui->trigger();
        dep->edtNmDepartamento->setText(QStringLiteral("Tecnologia"));
        dep->CmbResponsavel->setCurrentIndex(dep->CmbResponsavel->findText(QStringLiteral("Administrador")));
        dep->tbtGrava->trigger();
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().ultimaMensagem()));
        fecha(*area);
        // QTRY_COMPARE polls until the guide has refreshed after the register closed.
        QTRY_COMPARE(linhasDoGuia(), (QStringList{"TfrmCadDestino", "TfrmCadUsuario"}));

        // A second user in that department, with a temporary password.
        auto *usu = abrePeloGuia<TfrmCadUsuario>(*area, QStringLiteral("TfrmCadUsuario"));
        QVERIFY(usu);
        usu->tbtInclui->trigger();
        usu->edtNmPessoa->setText(QStringLiteral("Bianca Santos"));
        usu->edtNmLogin->setText(QStringLiteral("bianca"));
        usu->CmbDepartamento->setCurrentIndex(usu->CmbDepartamento->findText(QStringLiteral("Tecnologia")));
        usu->CmbFilial->setCurrentIndex(usu->CmbFilial->findText(QStringLiteral("Matriz")));
        usu->tbtGrava->trigger();
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().ultimaMensagem()));
        const int bianca = amb.valor(QStringLiteral("SELECT idPessoa FROM segUsuario WHERE nmLogin = 'bianca'")).toInt();
        // Above 1 because the administrator is person 1.
        QVERIFY(bianca > 1);
        // The yes answers the reset confirmation; the message then holds the temporary password.
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        usu->tbtRedefinirSenha->trigger();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Senha provisória: (\\S+)")).match(amb.servicos().ultimaMensagem());
        QVERIFY2(m.hasMatch(), qPrintable(amb.servicos().ultimaMensagem()));
        // Cleared so the later isEmpty checks see only new messages.
        amb.servicos().mensagens.clear();
        fecha(*area);
        QTRY_COMPARE(linhasDoGuia(), QStringList{"TfrmCadDestino"});

        // A destination, then (the guide asks next) a subject of it.
        auto *dst = abrePeloGuia<TfrmCadDestino>(*area, QStringLiteral("TfrmCadDestino"));
        QVERIFY(dst);
        dst->tbtInclui->trigger();
        dst->edtNmDestino->setText(QStringLiteral("Suporte"));
        dst->tbtGrava->trigger();
        fecha(*area);
        // The subject line appears only once a destination exists.
        QTRY_COMPARE(linhasDoGuia(), QStringList{"TfrmCadAssunto"});
        auto *ass = abrePeloGuia<TfrmCadAssunto>(*area, QStringLiteral("TfrmCadAssunto"));
        QVERIFY(ass);
        ass->tbtInclui->trigger();
        ass->edtDsAssunto->setText(QStringLiteral("Impressora"));
        ass->CmbDestino->setCurrentIndex(ass->CmbDestino->findText(QStringLiteral("Suporte")));
        ass->tbtGrava->trigger();
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().ultimaMensagem()));
        fecha(*area);
        // Nothing is missing: the guide is gone.
        QTRY_VERIFY(!guia);

        // A protocol to that destination.
        auto *pro = new TfrmCadProtocolo;
        pro->setAttribute(Qt::WA_DeleteOnClose);
        pro->show();
        pro->tbtInclui->trigger();
        pro->cmbDestino->setCurrentIndex(pro->cmbDestino->findText(QStringLiteral("Suporte")));
        pro->cmbAssunto->setCurrentIndex(pro->cmbAssunto->findText(QStringLiteral("Impressora")));
        QTest::keyClicks(pro->edtDsTitulo, QStringLiteral("Impressora do 2º andar"));
        pro->edtDsEmail->setText(QStringLiteral("admin@empresa.com.br"));
        pro->edtDsTelefone->setText(QStringLiteral("(41) 3333-0000"));
        pro->redDsSolicitacao->setPlainText(QStringLiteral("Não imprime desde ontem."));
        pro->tbtGrava->trigger();
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().ultimaMensagem()));
        QCOMPARE(amb.valor(QStringLiteral("SELECT D.nmDestino || '/' || A.dsAssunto || '/' || P.idSolicitante "
                                          "FROM proProtocolo P JOIN proAssuntoDestino A ON A.idAssunto = P.idAssunto "
                                          "JOIN proDestino D ON D.idDestino = A.idDestino"))
                     .toString(),
                 QStringLiteral("Suporte/Impressora/1"));
        pro->close();

        // An activity of the department's objective given to the new user.
        amb.sql(QStringLiteral("INSERT INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade) VALUES (2, 'Em Andamento');"));
        const int idDep = amb.valor(QStringLiteral("SELECT idDepartamento FROM tbgDepartamento")).toInt();
        const int plano = FixturePlanejamento::plano(QStringLiteral("PLANO 2027"), 1);
        amb.sql(QStringLiteral("INSERT INTO vltObjetivo (cdObjetivo, nmObjetivo, idTipoObjetivo, idDepartamento, "
                               "idObjetivoSuperior, idUsuarioCadastro) VALUES ('1', 'INFRAESTRUTURA', 3, %1, 419, 1);")
                    .arg(idDep));
        // MAX gives the id of the objective just inserted.
        const int objetivo = amb.valor(QStringLiteral("SELECT MAX(idObjetivo) FROM vltObjetivo")).toInt();
        const int po = FixturePlanejamento::noPlano(plano, objetivo);
        // Both fixture ids must be positive before the activity window uses them.
        QVERIFY(plano > 0 && po > 0);
        TfrmEditaAtividade ed;
        ed.idPlanejamento = plano;
        ed.idObjetivo = objetivo;
        ed.idPlanejamentoObjetivo = po;
        ed.idUsuarioGestor = 1;
        ed.show();
        QTest::keyClicks(ed.edtNmAtividade, QStringLiteral("TROCAR A IMPRESSORA"));
        QTest::keyClicks(ed.edtDtInicioPrevisto, QStringLiteral("01032027"));
        QTest::keyClicks(ed.edtDtFimPrevisto, QStringLiteral("30032027"));
        ed.CmbStatusAtividade->setCurrentIndex(ed.CmbStatusAtividade->findData(2));
        QTreeWidgetItem *item = ed.lsvUsuariosPendentes->itemDaChave(bianca);
        QVERIFY2(item, "the new user is offered to the activity");
        ed.lsvUsuariosPendentes->setCurrentItem(item);
        // The double click moves Bianca into the activity's user list, where the next line finds
        // her.
        emit ed.lsvUsuariosPendentes->itemDoubleClicked(item, 0);
        ed.lsvAtividadeUsuario->setCurrentItem(ed.lsvAtividadeUsuario->itemDaChave(bianca));
        // Makes her the responsible user, which the query below checks as flResponsavel 1.
        ed.btnTornarResponsavel->click();
        amb.servicos().mensagens.clear();
        ed.tbtSalvar->trigger();
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().ultimaMensagem()));
        QCOMPARE(amb.valor(QStringLiteral("SELECT A.nmAtividade || '/' || AU.idUsuario || '/' || AU.flResponsavel "
                                          "FROM vltAtividade A JOIN vltAtividadeUsuario AU ON AU.idAtividade = A.idAtividade "
                                          "WHERE AU.idUsuario = :u"),
                           {{QStringLiteral("u"), bianca}})
                     .toString(),
                 QStringLiteral("TROCAR A IMPRESSORA/%1/1").arg(bianca));

        // The new user logs in with the temporary password and must change it.
        s.LimpaUsuario();
        // Closing the forced password change modal leaves the login failed.
        AoAbrirModal([](QWidget *w) { w->close(); }); // declines the forced change
        QVERIFY(!s.Fazer_Login(QStringLiteral("bianca"), m.captured(1), 0));
        QVERIFY(amb.servicos().textos().join(u'\n').contains(QStringLiteral("SUA SENHA EXPIROU")));
    }
};

QTEST_MAIN(TstPrimeiraInstalacao)
#include "tst_primeirainstalacao.moc"
