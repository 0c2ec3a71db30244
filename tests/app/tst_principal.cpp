// The main window: menus, toolbar, status bar, login sequence, close
// question, F2, the window menu and the window factory.
#include "cenario_principal.h"
#include "ui/permissoes.h"

#include "app/aplicacao.h"
#include "data/arquivoini.h"
#include "ui/fabrica.h"

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QScreen>
#include <QSet>
#include <QtTest>

// A register stand-in opened through the window factory.
class TfrmTesteRegistro : public QDialog {
    Q_OBJECT
public:
    // Sets only a title and a 300×200 size; registroUmPorClasse checks that the sub-window keeps
    // that size.
    explicit TfrmTesteRegistro(QWidget *parent = nullptr) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Cadastro de Teste"));
        resize(300, 200);
    }
};

namespace {
// Walks a '|'-separated path of exact action texts, ampersands included, from the menu bar down
// into each found action's menu. If two actions share a text, the last one wins, and any missing
// part returns null. For example, "Cadastro|CRUDs|SWOT" finds Cadastro, then CRUDs in its menu,
// then SWOT in that menu.
QAction *itemDoMenu(QMenuBar *barra, const QString &caminho)
{
    const QStringList partes = caminho.split(u'|');
    QList<QAction *> acoes = barra->actions();
    QAction *achada = nullptr;
    for (const QString &parte : partes) {
        // Reset for each part, so a miss is caught even after earlier parts matched.
        achada = nullptr;
        for (QAction *a : std::as_const(acoes))
            if (a->text() == parte)
                achada = a;
        if (!achada)
            return nullptr;
        // A leaf without a menu leaves the list unchanged, so a further part would be looked up
        // among its siblings.
        if (achada->menu())
            acoes = achada->menu()->actions();
    }
    return achada;
}

// Opens a plain 240×160 widget as an MDI child through the window factory and returns its
// sub-window, giving tests child windows to count, order and close.
QMdiSubWindow *abreFilha(const QString &titulo)
{
    auto *w = new QWidget;
    w->setWindowTitle(titulo);
    w->resize(240, 160);
    return Fabrica::mostraFilha(w);
}
} // namespace

class TstPrincipal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program's own windows are registered with the first environment;
        // the stand-in replaces the real planning register after that.
        { TAmbienteTeste registro({.demo = false, .conectar = false}); }
        // The replacement records CriaForm's result in a static member, because a captureless
        // lambda cannot reach the test instance. registroUmPorClasse reads -1 after a new window
        // and 0 after an existing one is brought back.
        RegistroJanelas::registra(QStringLiteral("TfrmCadPlanejamento"),
                                  [] { m_ultimoResultado = CriaForm<TfrmTesteRegistro>(false); });
    }

    void barraDeMenus()
    {
        // Only visible top-level menus count, in menu bar order.
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        QStringList titulos;
        for (QAction *a : w.menuBar()->actions())
            if (a->isVisible())
                titulos << a->text();
        QCOMPARE(titulos, (QStringList{QStringLiteral("&Programa"), QStringLiteral("Cadastro"),
                                       QStringLiteral("&Ferramentas"), QStringLiteral("Ovrin"),
                                       QStringLiteral("&Janela"), QStringLiteral("Aj&uda")}));
    }

    // The "CRUDs" sub-menu and the "Administração" menu follow the
    // installation's settings (unset: on for the embedded database), and
    // "Administração" also needs its operation code.
    void menusDaInstalacao_data()
    {
        // Instalacao.ini values as "Secao/Chave=Valor".
        QTest::addColumn<QStringList>("instalacao");
        QTest::addColumn<bool>("codigo");
        QTest::addColumn<bool>("cruds");
        QTest::addColumn<bool>("administracao");
        // An SQL Server driver turns both defaults off. Explicit values then override them, with
        // '1' and 'sim' both counting as on.
        const QString driver = QStringLiteral("BancoCorporativo/Driver=SQLServer");
        const QString adm = QStringLiteral("Instalacao/AdministracaoPropria="), cruds = QStringLiteral("Instalacao/MenuCRUDs=");
        QTest::newRow("padrão, sem o código") << QStringList() << false << true << false;
        QTest::newRow("padrão, com o código") << QStringList() << true << true << true;
        QTest::newRow("desligados") << QStringList{adm + "0", cruds + "0"} << true << false << false;
        QTest::newRow("servidor do grupo") << QStringList{driver} << true << false << false;
        QTest::newRow("servidor, ligados") << QStringList{driver, adm + "1", cruds + "sim"} << true << true << true;
    }

    void menusDaInstalacao()
    {
        QFETCH(QStringList, instalacao);
        QFETCH(bool, codigo);
        QFETCH(bool, cruds);
        QFETCH(bool, administracao);
        TCenarioPrincipal c;
        // Grants group 1 the operation row (1, 44), which the rows marked "com o código" need
        // before Administração can appear.
        if (codigo)
            c.amb.sql(QStringLiteral("INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (1, 44);"));
        TArquivoIni ini = c.amb.sessao().Instalacao();
        for (const QString &v : std::as_const(instalacao)) {
            // Splits 'Secao/Chave=Valor' at the first / and the first =. For
            // 'Instalacao/MenuCRUDs=0', barra is 10 and igual is 20, giving section Instalacao,
            // key MenuCRUDs (9 characters from index 11) and value 0.
            const qsizetype barra = v.indexOf(u'/'), igual = v.indexOf(u'=');
            ini.defineValor(v.left(barra), v.mid(barra + 1, igual - barra - 1), v.mid(igual + 1));
        }
        // Written before the window is built, so the window constructed next sees these settings.
        ini.grava();
        TfrmPrincipal w(SemArgumentos());
        QCOMPARE(w.mnuCRUDs->menuAction()->isVisible(), cruds);
        QCOMPARE(w.mnuAdministracao->menuAction()->isVisible(), administracao);
        // Every non-separator entry of Administração must be enabled and carry operation
        // 114000012.
        if (administracao)
            for (QAction *a : w.mnuAdministracao->actions())
                QVERIFY2(a->isSeparator() || (a->isEnabled() && OperacaoDe(a) == 114000012), qPrintable(a->text()));
    }

    void itensDoMenu_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tag");
        const struct {
            const char *caminho, *nome;
            int tag;
        } itens[] = {
            {"&Programa|Fazer Login", "FazerLogin", 0},
            {"&Programa|Altera Minha Senha", "AlteraMinhaSenha1", 0},
            {"&Programa|Protocolos Concluídos ou Rejeitados", "mniProtocolosConcludosouRejeitados1", 0},
            {"&Programa|Cadastro de Protocolo", "mniCadastrodeProtocolo1", 0},
            {"&Programa|&Reiniciar programa", "ReiniciarProgra2", 0},
            {"&Programa|&Instalar Última Versão", "InstalarltimaVerso1", 0},
            {"&Programa|&Instalar Penúltima Versão", "InstalarPenltimaVerso1", 0},
            {"&Programa|&Fechar programa", "FecharPrograma", 0},
            {"Cadastro|Planejamento", "Planejamento1", 114000010},
            {"Cadastro|BrainStorm", "BrainStorm1", 114000004},
            {"Cadastro|Pontos BrainStorm", "PontosBrainStorm1", 114000005},
            {"Cadastro|Objetivos", "Objetivos1", 114000003},
            {"Cadastro|Status de Atividade", "StatusdeAtividade1", 114000006},
            {"Cadastro|Indicadores", "Indicadores1", 114000007},
            {"Cadastro|CRUDs|Atividade", "Atividade1", 114000009},
            {"Cadastro|CRUDs|Ponto SWOT", "PontoSWOT1", 114000001},
            {"Cadastro|CRUDs|SWOT", "SWOT1", 114000002},
            {"&Ferramentas|Calculadora do Windows", "CalculadoradoWindows1", 0},
            {"&Ferramentas|Alterar Minha Senha", "AlterarMinhaSenha", 0},
            {"Ovrin|Comandos Indicadores", "ComandosIndicadores1", 114000008},
            {"&Janela|Fechar Todas", "FecharTodas", 0},
            {"&Janela|Restaurar Todas", "RestaurarTodas", 0},
            {"&Janela|Minimizar Todas", "MinimizarTodas", 0},
            {"&Janela|Organizar em Cascata", "OrganizaremCascata1", 0},
            {"Aj&uda|Novidades", "Novidades2", 0},
            {"Aj&uda|Portal Duror Marvessa", "PortalGrupoMarvessa1", 0},
            {"Aj&uda|Sobre...", "Sobre1", 0},
        };
        // Row names are the expected objectNames, so a failing row names its action.
        for (const auto &i : itens)
            QTest::newRow(i.nome) << QString::fromUtf8(i.caminho) << QString::fromLatin1(i.nome) << i.tag;
    }

    void itensDoMenu()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, nome);
        QFETCH(int, tag);
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        QAction *a = itemDoMenu(w.menuBar(), caminho);
        QVERIFY2(a, qPrintable(caminho));
        QCOMPARE(a->objectName(), nome);
        // The tag property must exist even when it is 0, the value used by entries tied to no
        // operation.
        QVERIFY(a->property("tag").isValid()); // tagged, 0 included
        QCOMPARE(OperacaoDe(a), tag);
        // Every entry must also carry a status tip.
        QVERIFY(!a->statusTip().isEmpty());
    }

    void barraDeFerramentasEStatus()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        QToolBar *tlb = w.findChild<QToolBar *>(QStringLiteral("TLB"));
        QVERIFY(tlb);
        QCOMPARE(tlb->iconSize(), QSize(48, 48));
        QStringList nomes;
        for (QAction *a : tlb->actions())
            nomes << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        // Separators are written as '-', so the order of buttons and gaps is compared as a single
        // list.
        QCOMPARE(nomes, (QStringList{QStringLiteral("ToolButton1"), QStringLiteral("tbtBloqueia"), QStringLiteral("-"),
                                     QStringLiteral("btnPlanejamento"), QStringLiteral("btnSprint")}));
        const struct {
            const char *nome, *dica;
            int tag;
        } botoes[] = {
            {"ToolButton1", "Procedimentos da Empresa", 0},
            {"tbtBloqueia", "Bloqueia o programa, exibindo a janela de Login", 0},
            {"btnPlanejamento", "Cadastro de Planejamento", 114000010},
            {"btnSprint", "", 0},
        };
        for (const auto &b : botoes) {
            QAction *a = Achar(&w, QString::fromLatin1(b.nome));
            QVERIFY(a);
            QCOMPARE(a->toolTip(), QString::fromUtf8(b.dica));
            QCOMPARE(OperacaoDe(a), b.tag);
            // An icon that renders a null 48×48 pixmap fails, naming the button.
            QVERIFY2(!a->icon().pixmap(48, 48).isNull(), b.nome);
        }

        QStatusBar *sb = w.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
        QVERIFY(sb);
        // Expected widths of the six status panels: the first is 100, the rest 200.
        const int larguras[] = {100, 200, 200, 200, 200, 200};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.Painel(i)->width(), larguras[i]);
        // The clock timer fires every 600000 ms, that is every 10 minutes.
        QCOMPARE(w.tmrRelogio->interval(), 600000);
        for (const char *nome : {"ImgPrincipal", "lblnmPrograma", "lblNmPrograma2", "lbldsPrograma", "LBLUsuario",
                                 "lblFilial", "LblNmUsuario"})
            QVERIFY2(w.findChild<QLabel *>(QString::fromLatin1(nome)), nome);
        QVERIFY(!w.ImagemPadrao.isNull());
    }

    void permissoesDoUsuario_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("habilitados");
        QTest::addColumn<QStringList>("desabilitados");
        // Entries enabled whatever the user's groups; both rows check them.
        const QStringList livres{QStringLiteral("FazerLogin"), QStringLiteral("ReiniciarProgra2"),
                                 QStringLiteral("Sobre1"), QStringLiteral("ToolButton1"), QStringLiteral("btnSprint")};
        QTest::newRow("com grupo") << QStringLiteral("ana.souza")
                                   << (livres + QStringList{QStringLiteral("Planejamento1"),
                                                            QStringLiteral("btnPlanejamento"),
                                                            QStringLiteral("Objetivos1")})
                                   << QStringList{QStringLiteral("BrainStorm1"), QStringLiteral("Indicadores1"),
                                                  QStringLiteral("ComandosIndicadores1"), QStringLiteral("SWOT1")};
        // This login has no group, so every tagged entry listed here stays disabled.
        QTest::newRow("sem grupo") << QStringLiteral("bruno.lima") << livres
                                   << QStringList{QStringLiteral("Planejamento1"), QStringLiteral("btnPlanejamento"),
                                                  QStringLiteral("Objetivos1"), QStringLiteral("BrainStorm1")};
    }

    void permissoesDoUsuario()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, habilitados);
        QFETCH(QStringList, desabilitados);
        TCenarioPrincipal c;
        // Set before construction, because the window logs in while it is being built.
        c.proximoLogin = login;
        TfrmPrincipal w(SemArgumentos());
        for (const QString &n : habilitados)
            QVERIFY2(Achar(&w, n)->isEnabled(), qPrintable(n));
        for (const QString &n : desabilitados)
            QVERIFY2(!Achar(&w, n)->isEnabled(), qPrintable(n));
    }

    void reloginTrocaPermissoes()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        QVERIFY(Achar(&w, QStringLiteral("Planejamento1"))->isEnabled());
        c.proximoLogin = QStringLiteral("bruno.lima");
        // A second login recomputes enablement from the new user's groups and updates the
        // upper-case login label.
        w.FazerLoginClick();
        QVERIFY(!Achar(&w, QStringLiteral("Planejamento1"))->isEnabled());
        QCOMPARE(w.LBLUsuario->text(), QStringLiteral("BRUNO.LIMA"));
    }

    void passosDepoisDoLogin()
    {
        TCenarioPrincipal c;
        // The first element is the program name; Login, Senha, Filial, Servidor and Database are
        // handed to the first login.
        TfrmPrincipal w(QStringList{QStringLiteral("velto"), QStringLiteral("Login=ana.souza"),
                                    QStringLiteral("Senha=x"), QStringLiteral("Filial=1"),
                                    QStringLiteral("Servidor=srv"), QStringLiteral("Database=db")});
        // Hooks run in this order after the first login. novidades disappears later, once
        // MensagemUltimaVersao holds the current version.
        QCOMPARE(c.chamadas, (QStringList{QStringLiteral("login"), QStringLiteral("novidades"),
                                          QStringLiteral("mensagens"), QStringLiteral("relogio")}));
        QCOMPARE(c.parametros.first().Login, QStringLiteral("ana.souza"));
        QCOMPARE(c.parametros.first().Filial, 1);
        QCOMPARE(w.LBLUsuario->text(), QStringLiteral("ANA.SOUZA"));
        QCOMPARE(w.lblFilial->text(), QStringLiteral("MATRIZ CURITIBA"));
        QCOMPARE(w.LblNmUsuario->text(), QStringLiteral("Ana Souza"));
        QCOMPARE(w.lblnmPrograma->text(), QStringLiteral("Velto"));
        QCOMPARE(w.lblNmPrograma2->text(), QStringLiteral("Velto"));
        QCOMPARE(w.lblnmPrograma->palette().color(QPalette::WindowText), c.sessao().CorSistema);
        QCOMPARE(w.lbldsPrograma->text(), c.sessao().dsSistema);
        const QStringList paineis{QStringLiteral("Velto"), QStringLiteral("Versão: 1.0.8.3"),
                                  QStringLiteral("Conexão: Principal"), QStringLiteral("ANA.SOUZA"),
                                  QStringLiteral("Ana Souza")};
        for (int i = 0; i < paineis.size(); ++i)
            QCOMPARE(w.Painel(i)->text(), paineis.at(i));
        // Right-aligned 16 pixels from the right edge of the client area.
        const int direita = w.AreaMdi()->viewport()->width() - 16;
        // geometry().right() is one less than x + width, hence the +1 before comparing with the
        // edge.
        QCOMPARE(w.LBLUsuario->geometry().right() + 1, direita);
        QCOMPARE(w.LblNmUsuario->geometry().right() + 1, direita);

        // The first activation runs the first-run checks, once.
        c.chamadas.clear();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // QTRY_COMPARE lets the event loop run. A list holding exactly one call shows that the
        // first-run checks ran once.
        QTRY_COMPARE(c.chamadas, QStringList{QStringLiteral("primeiraExecucao")});
        QCOMPARE(w.windowTitle(), QStringLiteral("Velto - Versão 1.0.8.3"));

        // Re-login: the command-line values are gone, the news were seen,
        // and the first-run checks run again at once.
        c.sessao().Ini->defineValor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao"), c.sessao().Versao);
        c.chamadas.clear();
        w.FazerLoginClick();
        // novidades is absent because the stored version now matches, and primeiraExecucao follows
        // relogio without waiting for an activation.
        QCOMPARE(c.chamadas, (QStringList{QStringLiteral("login"), QStringLiteral("mensagens"),
                                          QStringLiteral("relogio"), QStringLiteral("primeiraExecucao")}));
        const TParametrosLogin &p = c.parametros.last();
        // Login, Senha and Filial from the command line serve only the first login, while Servidor
        // and Database carry over.
        QVERIFY(p.Login.isEmpty());
        QVERIFY(p.Senha.isEmpty());
        QCOMPARE(p.Filial, 0);
        QCOMPARE(p.Servidor, QStringLiteral("srv"));
        QCOMPARE(p.Database, QStringLiteral("db"));
    }

    void relogioSemControleDeHorario()
    {
        TCenarioPrincipal c;
        // Clearing the hook before the window is built leaves the clock timer stopped and panel 5
        // empty.
        Ganchos().relogio = nullptr;
        TfrmPrincipal w(SemArgumentos());
        QVERIFY(!w.tmrRelogio->isActive());
        QVERIFY(w.Painel(5)->text().isEmpty());
    }

    void loginCanceladoEncerra()
    {
        TCenarioPrincipal c;
        c.loginAceito = false;
        TfrmPrincipal w(SemArgumentos());
        // A refused login ends the program with code 0 and sets the session's Encerrando flag.
        QCOMPARE(c.servicos().encerramentos, QList<int>{0});
        QVERIFY(c.sessao().Encerrando);
        // Ending asks nothing.
        w.show();
        QVERIFY(w.close());
        // No message at all, so the close question is skipped while ending.
        QVERIFY(c.servicos().mensagens.isEmpty());
    }

    void fundoDaEmpresa_data()
    {
        QTest::addColumn<QString>("linhas"); // empresa:dtFim:cor;...
        QTest::addColumn<QColor>("fundo");   // invalid: the built-in one
        QTest::addColumn<QColor>("corFontes");
        const QColor nenhuma;
        QTest::newRow("sem linha") << QString() << nenhuma << QColor(Qt::black);
        // A row whose end is midnight of the clock's day still applies, while one ending the day
        // before does not, so the end is compared by date.
        QTest::newRow("da empresa, vale até hoje")
            << QStringLiteral("Duror Alimentos:2026-03-10:clRed") << QColor(Qt::blue) << QColor(Qt::red);
        QTest::newRow("da empresa, venceu ontem") << QStringLiteral("Duror Alimentos:2026-03-09:clRed") << nenhuma
                                                  << QColor(Qt::black);
        QTest::newRow("todas as empresas")
            << QStringLiteral("-- TODAS AS EMPRESAS --:2026-12-31:$0000FF00") << QColor(Qt::green)
            << QColor(0, 255, 0);
        // When both rows match, the company row wins over the all-companies row, as the blue
        // background and its own label colour show.
        QTest::newRow("a da empresa antes de todas")
            << QStringLiteral("-- TODAS AS EMPRESAS --:2026-12-31:clGreen;Duror Alimentos:2026-12-31:255")
            << QColor(Qt::blue) << QColor(255, 0, 0);
        // A row for another company is ignored, leaving the built-in image and black labels.
        QTest::newRow("de outra empresa") << QStringLiteral("Marvessa Transportes:2026-12-31:clRed") << nenhuma
                                          << QColor(Qt::black);
    }

    void fundoDaEmpresa()
    {
        QFETCH(QString, linhas);
        QFETCH(QColor, fundo);
        QFETCH(QColor, corFontes);
        TCenarioPrincipal c;
        c.sessao().relogio().fixa(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
        // Each row gets its own colour: blue for the company, green for all.
        for (const QString &linha : linhas.split(u';', Qt::SkipEmptyParts)) {
            const QStringList l = linha.split(u':');
            QImage img(8, 8, QImage::Format_RGB32);
            // Blue for company rows and green for '--' rows, so pixel (0,0) of the chosen
            // background tells which row was used.
            img.fill(l[0].startsWith(QStringLiteral("--")) ? Qt::green : Qt::blue);
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            TConsulta q(QStringLiteral("INSERT INTO segImagemSistemas (imgPrincipal, cdCorLabels, nmFantasiaEmpresa, "
                                       "dtInicio, dtFim) VALUES (:img, :cor, :emp, '2026-01-01 00:00:00.000', :fim)"));
            // Values are bound rather than pasted, so the PNG bytes and colour text reach the row
            // unchanged. dtInicio lies well before the clock in every case.
            q.bind(QStringLiteral("img"), png)
                .bind(QStringLiteral("cor"), l[2])
                .bind(QStringLiteral("emp"), l[0])
                .bind(QStringLiteral("fim"), l[1] + QStringLiteral(" 00:00:00.000"));
            q.executa();
        }
        TfrmPrincipal w(SemArgumentos());
        if (fundo.isValid()) {
            QCOMPARE(w.Fundo().toImage().pixelColor(0, 0), fundo);
        } else {
            // With no row applying, the background must be the very same pixmap as ImagemPadrao,
            // compared by cacheKey.
            QCOMPARE(w.Fundo().cacheKey(), w.ImagemPadrao.cacheKey());
        }
        QCOMPARE(c.sessao().CorFontesLogin, corFontes);
        // The main image label shows the chosen background.
        QCOMPARE(w.ImgPrincipal->pixmap().cacheKey(), w.Fundo().cacheKey());
    }

    void fechamentoDaJanela_data()
    {
        QTest::addColumn<int>("filhas");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QString>("mensagem");
        const QString pergunta = QStringLiteral("Deseja realmente sair do programa?");
        QTest::newRow("sem filhas, sim") << 0 << int(IServicos::mrYes) << true << pergunta;
        QTest::newRow("sem filhas, não") << 0 << int(IServicos::mrNo) << false << pergunta;
        // With any child open, closing is refused with a notice rather than a yes/no question, and
        // the queued answer is ignored.
        QTest::newRow("uma filha") << 1 << int(IServicos::mrYes) << false
                                   << QStringLiteral("Feche todas as janelas primeiro.");
        QTest::newRow("duas filhas") << 2 << int(IServicos::mrYes) << false
                                     << QStringLiteral("Feche todas as janelas primeiro.");
    }

    void fechamentoDaJanela()
    {
        QFETCH(int, filhas);
        QFETCH(int, resposta);
        QFETCH(bool, fecha);
        QFETCH(QString, mensagem);
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        for (int i = 0; i < filhas; ++i)
            abreFilha(QStringLiteral("Filha %1").arg(i));
        // Messages from construction are cleared so only the closing dialog is compared, and the
        // queued answer replies to it.
        c.servicos().limpa();
        c.servicos().respostas.enqueue(resposta);
        Achar(&w, QStringLiteral("FecharPrograma"))->trigger();
        QCOMPARE(c.servicos().textos(), QStringList{mensagem});
        // The message is a yes/no question only when no child is open.
        QCOMPARE(c.servicos().mensagens.first().simNao, filhas == 0);
        QCOMPARE(w.isVisible(), !fecha);
    }

    void teclaF2_data()
    {
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<int>("logins");
        // Only plain F2 logs in again; any modifier leaves it alone.
        QTest::newRow("F2") << int(Qt::NoModifier) << 1;
        QTest::newRow("Ctrl+F2") << int(Qt::ControlModifier) << 0;
        QTest::newRow("Shift+F2") << int(Qt::ShiftModifier) << 0;
        QTest::newRow("Alt+F2") << int(Qt::AltModifier) << 0;
    }

    void teclaF2()
    {
        QFETCH(int, modificadores);
        QFETCH(int, logins);
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        // Construction already logged in once, so the count starts from zero here.
        c.parametros.clear();
        QTest::keyClick(&w, Qt::Key_F2, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(c.parametros.size(), logins);
        // Also from a control inside the frame.
        QTest::keyClick(w.AreaMdi()->viewport(), Qt::Key_F2, Qt::KeyboardModifiers(modificadores));
        // Twice the single count, because the key also works from a widget inside the frame.
        QCOMPARE(c.parametros.size(), 2 * logins);
    }

    void loginComFilhasAbertas()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        abreFilha(QStringLiteral("A"));
        abreFilha(QStringLiteral("B"));
        c.parametros.clear();
        c.servicos().limpa();
        // F2 and the menu entry are both refused while children are open, each with the same
        // notice, and neither starts a login nor ends the program.
        QTest::keyClick(&w, Qt::Key_F2);
        Achar(&w, QStringLiteral("FazerLogin"))->trigger();
        QVERIFY(c.parametros.isEmpty());
        QCOMPARE(c.servicos().textos(), QStringList(2, QStringLiteral("Feche todas as janelas antes de Fazer Login.")));
        QVERIFY(c.servicos().encerramentos.isEmpty());
    }

    void registroUmPorClasse()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        QAction *menu = Achar(&w, QStringLiteral("Planejamento1"));
        QAction *botao = Achar(&w, QStringLiteral("btnPlanejamento"));
        menu->trigger();
        // -1 means the registry's creator made a new window.
        QCOMPARE(m_ultimoResultado, -1);
        QCOMPARE(w.AreaMdi()->subWindowList().size(), 1);
        QMdiSubWindow *sub = w.AreaMdi()->subWindowList().first();
        // The register keeps the size it gave itself.
        QCOMPARE(sub->widget()->size(), QSize(300, 200));
        auto *outra = abreFilha(QStringLiteral("Outra"));
        // Opening another child makes it active, so the next trigger must bring the register back
        // to the front.
        QCOMPARE(w.AreaMdi()->activeSubWindow(), outra);

        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        // The toolbar button shares the register with the menu entry: it restores and activates
        // the minimized window instead of adding another, and reports 0.
        botao->trigger();
        QCOMPARE(m_ultimoResultado, 0);
        QCOMPARE(w.AreaMdi()->subWindowList().size(), 2);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(w.AreaMdi()->activeSubWindow(), sub);

        // Closed, it is created anew.
        sub->close();
        // Closing is deferred, so the list size is polled until it drops.
        QTRY_COMPARE(w.AreaMdi()->subWindowList().size(), 1);
        menu->trigger();
        QCOMPARE(m_ultimoResultado, -1);
        QCOMPARE(w.AreaMdi()->subWindowList().size(), 2);
    }

    // Entries whose window or feature is not in this build say so instead
    // of doing nothing; the others open their window.
    void entradaSemJanelaAvisa()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        // Pairs of action name and registered class. A null class means the entry depends on a
        // hook in Ganchos instead.
        const QList<QPair<const char *, const char *>> entradas = {
            {"BrainStorm1", "TfrmCadBrainStorm"},       {"PontosBrainStorm1", "TfrmCadPontoBrainsStorm"},
            {"Objetivos1", "TfrmCadObjetivo"},           {"Indicadores1", "TfrmCadIndicador"},
            {"Atividade1", "TfrmCadAtividade"},          {"PontoSWOT1", "TfrmCadPontoSWOT"},
            {"SWOT1", "TfrmCadSWOT"},                    {"ComandosIndicadores1", "TfrmCadComandoIndicador"},
            {"btnSprint", "TfrmCadSprint"},              {"mniCadastrodeProtocolo1", "TfrmCadProtocolo"},
            {"mniProtocolosConcludosouRejeitados1", nullptr}, {"ToolButton1", nullptr},
        };
        int avisos = 0;
        for (const auto &[acao, classe] : entradas) {
            // Entries whose class is registered or whose hook is set open real windows and are
            // skipped here.
            const bool existe = classe ? RegistroJanelas::existe(QString::fromLatin1(classe))
                                       : (qstrcmp(acao, "ToolButton1") == 0 ? bool(Ganchos().procedimentosEmpresa)
                                                                           : bool(Ganchos().protocolosConcluidos));
            if (existe)
                continue;
            c.servicos().limpa();
            QAction *a = Achar(&w, QString::fromLatin1(acao));
            QVERIFY2(a, acao);
            a->setEnabled(true); // restricted entries stay closed until a login
            a->trigger();
            QVERIFY2(w.AreaMdi()->subWindowList().isEmpty(), acao);
            // No sub-window opens, and exactly one notice is shown.
            QCOMPARE(c.servicos().textos(), QStringList{QStringLiteral("Esta opção ainda não está disponível nesta versão.")});
            ++avisos;
        }
        // Reports how many entries still lack a window, without failing the test.
        qInfo("%d entradas ainda sem janela", avisos);
    }

    void menuJanela()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        QMdiArea *area = w.AreaMdi();
        auto *a = abreFilha(QStringLiteral("Alfa"));
        auto *b = abreFilha(QStringLiteral("Beta"));
        auto *g = abreFilha(QStringLiteral("Gama"));
        // aboutToShow is emitted by hand because the window list is rebuilt on it and the menu is
        // never actually opened.
        emit w.mnuJanela->aboutToShow();
        QStringList lista;
        QString marcada;
        for (QAction *ac : w.mnuJanela->actions())
            if (ac->objectName().startsWith(QStringLiteral("mniJanela"))) {
                lista << ac->text();
                if (ac->isChecked())
                    marcada = ac->text();
            }
        // Entries are numbered '&n Title' in opening order. The last opened child is active and so
        // is the checked one.
        QCOMPARE(lista, (QStringList{QStringLiteral("&1 Alfa"), QStringLiteral("&2 Beta"), QStringLiteral("&3 Gama")}));
        QCOMPARE(marcada, QStringLiteral("&3 Gama"));
        // Choosing entry 1 activates its child.
        Achar(w.mnuJanela, QStringLiteral("mniJanela1"))->trigger();
        QCOMPARE(area->activeSubWindow(), a);

        Achar(&w, QStringLiteral("MinimizarTodas"))->trigger();
        QVERIFY(a->isMinimized() && b->isMinimized() && g->isMinimized());
        Achar(&w, QStringLiteral("RestaurarTodas"))->trigger();
        QVERIFY(!a->isMinimized() && !b->isMinimized() && !g->isMinimized());
        Achar(&w, QStringLiteral("OrganizaremCascata1"))->trigger();
        // After cascading, neighbouring children no longer share a position.
        QVERIFY(a->pos() != b->pos() && b->pos() != g->pos());
        Achar(&w, QStringLiteral("FecharTodas"))->trigger();
        // Closing all is deferred, so the test waits for the list to empty.
        QTRY_VERIFY(area->subWindowList().isEmpty());
        emit w.mnuJanela->aboutToShow();
        // A rebuild with no children leaves no numbered entry.
        QVERIFY(!Achar(w.mnuJanela, QStringLiteral("mniJanela1")));
    }

    // The window as a user sees it after logging in; with VELTO_CAPTURA set
    // the picture is saved there (run under Xvfb for a real screen).
    void telaDepoisDoLogin()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isMaximized());
        // Polled because the maximized geometry may settle only after showing.
        QTRY_COMPARE(w.frameGeometry(), w.screen()->availableGeometry());
        const QImage tela = w.grab().toImage();
        QVERIFY(!tela.isNull());
        // The toolbar shows pictures, not empty buttons.
        QWidget *botao = w.TLB->widgetForAction(Achar(&w, QStringLiteral("btnPlanejamento")));
        const QImage icone = botao->grab().toImage();
        // Counting the distinct pixel colours of the button: more than 10 shows that a picture was
        // drawn, not a flat empty button.
        QSet<QRgb> cores;
        for (int y = 0; y < icone.height(); ++y)
            for (int x = 0; x < icone.width(); ++x)
                cores.insert(icone.pixel(x, y));
        QVERIFY(cores.size() > 10);
        const QString destino = qEnvironmentVariable("VELTO_CAPTURA");
        // The capture is saved only when VELTO_CAPTURA names a path.
        if (!destino.isEmpty())
            QVERIFY(tela.save(destino));
    }

private:
    // static inline so the captureless registry lambda can write it; 99 shows that no registered
    // creator has run yet.
    static inline int m_ultimoResultado = 99;
};

// main is written out so that a TAplicacao, not a plain QApplication, exists before the test
// object is created.
int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    TstPrincipal t;
    // Records this file's folder for QFINDTESTDATA lookups.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_principal.moc"
