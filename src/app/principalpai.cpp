/*
 * Builds and runs the main MDI frame: the background picture and name labels drawn on the MDI
 * viewport, the toolbar, six status panels, the fixed menus, and the start-up, login and shutdown
 * sequence around the shared session. Start-up runs FormCreate, then ConectaNoInicio, then
 * FazerLoginClick and the login hook in Ganchos(), then aposLogin. aposLogin loads the company
 * background, runs the post-login hooks and refreshes labels and panels. Most product behaviour
 * comes from optional Ganchos() callbacks, each tested before it is called, so an unset hook
 * leaves its menu item inert or shows AvisaOpcaoIndisponivel. The window registers itself in the
 * session and detaches in its destructor. An application-wide event filter routes F2 and viewport
 * resizes back to it.
 */
#include "app/principalpai.h"

#include "app/aplicacao.h"
#include "app/boasvindas.h"
#include "app/ganchos.h"
#include "app/linhacomando.h"
#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "ui/fabrica.h"
#include "ui/permissoes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {
// Value of nmFantasiaEmpresa for background rows meant for every company; aplicaFundoDaEmpresa
// matches it as the fallback.
const QString TodasAsEmpresas = QStringLiteral("-- TODAS AS EMPRESAS --");

// The named family with a sans-serif style hint, used when that family is not installed.
QFont fonte(int pontos, bool negrito)
{
    QFont f(QStringLiteral("Calibri"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

QLabel *rotulo(QWidget *pai, const QString &nome, const QFont &f, const QColor &cor)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    // Clicks pass through the label to the MDI area beneath it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void pinta(QLabel *l, const QColor &cor)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
}
} // namespace

TfrmPrincipalPai::TfrmPrincipalPai(const QStringList &argumentos, QWidget *parent)
    : QMainWindow(parent), m_argumentos(argumentos)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    montaJanela();
    montaMenus();
    qApp->installEventFilter(this); // the window sees its keys first
}

TfrmPrincipalPai::~TfrmPrincipalPai()
{
    // FormDestroy: the session outlives no window that points at it.
    if (TGeral *s = SessaoAtual()) {
        // Detaches only when the session still points at this frame, so a session serving another
        // frame is left as it is.
        if (s->JanelaPrincipal == this) {
            s->CarregandoFechar();
            s->JanelaPrincipal = nullptr;
            s->AreaMdi = nullptr;
        }
    }
    // Child windows go while the session still exists.
    QMdiArea *area = m_area;
    m_area = nullptr;
    // Disconnected first so that subWindowActivated, emitted while child windows are destroyed,
    // does not call montaListaJanelas while m_area is already null.
    area->disconnect(this);
    delete area;
    // Releases the session FormCreate created when none existed; a session created elsewhere is
    // not owned here.
    m_sessaoPropria.reset();
}

QIcon TfrmPrincipalPai::icone(const QString &nome)
{
    // For example "login" becomes ":/resources/icons/login.svg".
    return QIcon(QStringLiteral(":/resources/icons/") + nome + QStringLiteral(".svg"));
}

void TfrmPrincipalPai::montaJanela()
{
    setWindowIcon(icone(QStringLiteral("velto")));
    setMinimumSize(652, 492);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("AreaMdi"));
    m_area->setBackground(QColor(236, 233, 241));
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_area);
    QWidget *fundo = m_area->viewport();
    // Lets eventFilter see the viewport's resizes and call FormResize.
    fundo->installEventFilter(this);

    // Background and labels live under the child windows, on the area itself.
    ImgPrincipal = new QLabel(fundo);
    ImgPrincipal->setObjectName(QStringLiteral("ImgPrincipal"));
    ImgPrincipal->setAlignment(Qt::AlignCenter);
    ImgPrincipal->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Kept to fall back on whenever a company image is missing or unreadable.
    ImagemPadrao = QPixmap(QStringLiteral(":/resources/icons/fundo.svg"));
    mostraFundo(ImagemPadrao);

    const QColor cinza(65, 65, 65);
    // Created before lblnmPrograma, so this grey copy lies beneath the white one. ajustaRotulos
    // offsets it to show as a shadow.
    lblNmPrograma2 = rotulo(fundo, QStringLiteral("lblNmPrograma2"), fonte(40, true), cinza);
    lblnmPrograma = rotulo(fundo, QStringLiteral("lblnmPrograma"), fonte(40, true), Qt::white);
    lbldsPrograma = rotulo(fundo, QStringLiteral("lbldsPrograma"), fonte(15, false), QColor(110, 110, 110));
    LBLUsuario = rotulo(fundo, QStringLiteral("LBLUsuario"), fonte(19, true), cinza);
    lblFilial = rotulo(fundo, QStringLiteral("lblFilial"), fonte(19, true), cinza);
    LblNmUsuario = rotulo(fundo, QStringLiteral("LblNmUsuario"), fonte(16, false), cinza);
    for (QLabel *l : {LBLUsuario, lblFilial, LblNmUsuario})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    TLB = addToolBar(QStringLiteral("Barra de ferramentas"));
    TLB->setObjectName(QStringLiteral("TLB"));
    TLB->setIconSize(QSize(48, 48));
    TLB->setMovable(false);
    TLB->setFloatable(false);
    TLB->setToolButtonStyle(Qt::ToolButtonIconOnly);
    TLB->setContextMenuPolicy(Qt::PreventContextMenu);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    // Widths in pixels for panels 0 to 5. aposLogin fills panels 0 to 4, and panel 5 is cleared by
    // tmrRelogioTimer when no clock hook exists.
    const int larguras[] = {100, 200, 200, 200, 200, 200};
    for (int i = 0; i < 6; ++i) {
        auto *p = new QLabel(StatusBar1);
        p->setObjectName(QStringLiteral("pnlStatus%1").arg(i));
        p->setFixedWidth(larguras[i]);
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setContentsMargins(4, 0, 4, 0);
        StatusBar1->addWidget(p);
        m_paineis << p;
    }

    tmrRelogio = new QTimer(this);
    tmrRelogio->setObjectName(QStringLiteral("tmrRelogio"));
    // 600000 ms, so the clock hook runs every ten minutes once FazerLoginClick has started the
    // timer.
    tmrRelogio->setInterval(600000);
    connect(tmrRelogio, &QTimer::timeout, this, &TfrmPrincipalPai::tmrRelogioTimer);
}

QAction *TfrmPrincipalPai::item(QMenu *menu, const QString &nome, const QString &texto, int tag,
                                const QString &dica, const QString &nomeIcone)
{
    auto *a = new QAction(texto, this);
    a->setObjectName(nome);
    DefineOperacao(a, tag);
    // An empty hint leaves the status tip and tooltip unset.
    if (!dica.isEmpty()) {
        a->setStatusTip(dica);
        a->setToolTip(dica);
    }
    if (!nomeIcone.isEmpty())
        a->setIcon(icone(nomeIcone));
    menu->addAction(a);
    return a;
}

QAction *TfrmPrincipalPai::botao(const QString &nome, const QString &dica, int tag, const QString &nomeIcone)
{
    // Unlike item, it sets the hints even when they are empty. The tool button gets the action's
    // name plus "_botao", so the widget and the action carry different object names.
    auto *a = new QAction(icone(nomeIcone), dica, this);
    a->setObjectName(nome);
    DefineOperacao(a, tag);
    a->setToolTip(dica);
    a->setStatusTip(dica);
    TLB->addAction(a);
    if (QWidget *w = TLB->widgetForAction(a)) {
        w->setObjectName(nome + QStringLiteral("_botao"));
        w->setAccessibleName(dica);
    }
    return a;
}

void TfrmPrincipalPai::montaMenus()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));

    mnuPrograma = barra->addMenu(QStringLiteral("&Programa"));
    mnuPrograma->setObjectName(QStringLiteral("Programa1"));
    connect(item(mnuPrograma, QStringLiteral("FazerLogin"), QStringLiteral("Fazer Login"), 0,
                 QStringLiteral("Entra no programa com outro usuário ou outra filial (F2)"), QStringLiteral("login")),
            &QAction::triggered, this, &TfrmPrincipalPai::FazerLoginClick);
    connect(item(mnuPrograma, QStringLiteral("AlteraMinhaSenha1"), QStringLiteral("Altera Minha Senha"), 0,
                 QStringLiteral("Troca a senha de acesso do usuário"), QStringLiteral("senha")),
            &QAction::triggered, this, &TfrmPrincipalPai::AlterarMinhaSenhaClick);
    mnuPrograma->addSeparator();
    connect(item(mnuPrograma, QStringLiteral("mniProtocolosConcludosouRejeitados1"),
                 QStringLiteral("Protocolos Concluídos ou Rejeitados"), 0,
                 QStringLiteral("Protocolos seus que aguardam aprovação ou foram rejeitados"),
                 QStringLiteral("protocolos")),
            &QAction::triggered, this, &TfrmPrincipalPai::mniProtocolosConcludosouRejeitados1Click);
    connect(item(mnuPrograma, QStringLiteral("mniCadastrodeProtocolo1"), QStringLiteral("Cadastro de Protocolo"), 0,
                 QStringLiteral("Abre e consulta seus protocolos"), QStringLiteral("protocolo")),
            &QAction::triggered, this, &TfrmPrincipalPai::mniCadastrodeProtocolo1Click);
    mnuPrograma->addSeparator();
    connect(item(mnuPrograma, QStringLiteral("ReiniciarProgra2"), QStringLiteral("&Reiniciar programa"), 0,
                 QStringLiteral("Fecha e abre o programa novamente com o mesmo usuário"),
                 QStringLiteral("reiniciar")),
            &QAction::triggered, this, &TfrmPrincipalPai::ReiniciarProgra2Click);
    connect(item(mnuPrograma, QStringLiteral("InstalarltimaVerso1"), QStringLiteral("&Instalar Última Versão"), 0,
                 QStringLiteral("Baixa e instala a versão mais recente do programa"), QStringLiteral("instalar")),
            &QAction::triggered, this, &TfrmPrincipalPai::InstalarltimaVerso1Click);
    connect(item(mnuPrograma, QStringLiteral("InstalarPenltimaVerso1"), QStringLiteral("&Instalar Penúltima Versão"),
                 0, QStringLiteral("Baixa e instala a versão anterior do programa")),
            &QAction::triggered, this, &TfrmPrincipalPai::InstalarPenltimaVerso1Click);
    mnuPrograma->addSeparator();
    connect(item(mnuPrograma, QStringLiteral("FecharPrograma"), QStringLiteral("&Fechar programa"), 0,
                 QStringLiteral("Encerra o programa"), QStringLiteral("sair")),
            &QAction::triggered, this, &TfrmPrincipalPai::FecharProgramaClick);

    mnuFerramentas = barra->addMenu(QStringLiteral("&Ferramentas"));
    mnuFerramentas->setObjectName(QStringLiteral("Ferramentas1"));
    connect(item(mnuFerramentas, QStringLiteral("CalculadoradoWindows1"), QStringLiteral("Calculadora do Windows"), 0,
                 QStringLiteral("Abre a calculadora do sistema"), QStringLiteral("calculadora")),
            &QAction::triggered, this, &TfrmPrincipalPai::CalculadoradoWindows1Click);
    connect(item(mnuFerramentas, QStringLiteral("AlterarMinhaSenha"), QStringLiteral("Alterar Minha Senha"), 0,
                 QStringLiteral("Troca a senha de acesso do usuário"), QStringLiteral("senha")),
            &QAction::triggered, this, &TfrmPrincipalPai::AlterarMinhaSenhaClick);

    mnuJanela = barra->addMenu(QStringLiteral("&Janela"));
    mnuJanela->setObjectName(QStringLiteral("Janela1"));
    connect(item(mnuJanela, QStringLiteral("FecharTodas"), QStringLiteral("Fechar Todas"), 0,
                 QStringLiteral("Fecha todas as janelas abertas"), QStringLiteral("fechartodas")),
            &QAction::triggered, this, &TfrmPrincipalPai::FecharTodasClick);
    connect(item(mnuJanela, QStringLiteral("RestaurarTodas"), QStringLiteral("Restaurar Todas"), 0,
                 QStringLiteral("Devolve todas as janelas ao tamanho normal")),
            &QAction::triggered, this, &TfrmPrincipalPai::RestaurarTodasClick);
    connect(item(mnuJanela, QStringLiteral("MinimizarTodas"), QStringLiteral("Minimizar Todas"), 0,
                 QStringLiteral("Minimiza todas as janelas abertas")),
            &QAction::triggered, this, &TfrmPrincipalPai::MinimizarTodasClick);
    connect(item(mnuJanela, QStringLiteral("OrganizaremCascata1"), QStringLiteral("Organizar em Cascata"), 0,
                 QStringLiteral("Organiza as janelas abertas em cascata"), QStringLiteral("cascata")),
            &QAction::triggered, this, &TfrmPrincipalPai::OrganizaremCascata1Click);
    // The window list is rebuilt each time the menu opens and each time a child window becomes
    // active, so the check mark follows the active window.
    connect(mnuJanela, &QMenu::aboutToShow, this, &TfrmPrincipalPai::montaListaJanelas);
    connect(m_area, &QMdiArea::subWindowActivated, this, &TfrmPrincipalPai::montaListaJanelas);

    mnuAjuda = barra->addMenu(QStringLiteral("Aj&uda"));
    mnuAjuda->setObjectName(QStringLiteral("Ajuda1"));
    connect(item(mnuAjuda, QStringLiteral("Novidades2"), QStringLiteral("Novidades"), 0,
                 QStringLiteral("O que mudou nesta versão"), QStringLiteral("novidades")),
            &QAction::triggered, this, &TfrmPrincipalPai::Novidades2Click);
    connect(item(mnuAjuda, QStringLiteral("PortalGrupoMarvessa1"), QStringLiteral("Portal Duror Marvessa"), 0,
                 QStringLiteral("Abre o portal do grupo no navegador"), QStringLiteral("portal")),
            &QAction::triggered, this, &TfrmPrincipalPai::PortalGrupoMarvessa1Click);
    mnuAjuda->addSeparator();
    connect(item(mnuAjuda, QStringLiteral("Sobre1"), QStringLiteral("Sobre..."), 0,
                 QStringLiteral("Versão e informações do programa"), QStringLiteral("sobre")),
            &QAction::triggered, this, &TfrmPrincipalPai::Sobre1Click);

    connect(botao(QStringLiteral("ToolButton1"), QStringLiteral("Procedimentos da Empresa"), 0,
                  QStringLiteral("procedimentos")),
            &QAction::triggered, this, &TfrmPrincipalPai::ToolButton1Click);
    // The lock button does nothing in this product.
    botao(QStringLiteral("tbtBloqueia"), QStringLiteral("Bloqueia o programa, exibindo a janela de Login"), 0,
          QStringLiteral("bloquear"));
}

void TfrmPrincipalPai::montaListaJanelas()
{
    // Deletes the actions added by the previous build, separator included, before appending new
    // ones below the fixed items.
    qDeleteAll(m_listaJanelas);
    m_listaJanelas.clear();
    const auto lista = m_area->subWindowList(QMdiArea::CreationOrder);
    // With no child windows, no separator and no entries are added.
    if (lista.isEmpty())
        return;
    m_listaJanelas << mnuJanela->addSeparator();
    int n = 0;
    for (QMdiSubWindow *sub : lista) {
        ++n;
        // Uses the inner widget's title when the subwindow's own title is empty.
        const QString titulo = sub->windowTitle().isEmpty() && sub->widget() ? sub->widget()->windowTitle()
                                                                             : sub->windowTitle();
        // Only entries 1 to 9 get an & accelerator. For example, the 12th window reads "12 title"
        // with no shortcut.
        auto *a = mnuJanela->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(titulo)
                                              : QStringLiteral("%1 %2").arg(n).arg(titulo));
        a->setObjectName(QStringLiteral("mniJanela%1").arg(n));
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        // A QPointer, because the subwindow can close before the action fires; the lambda then
        // does nothing.
        QPointer<QMdiSubWindow> alvo(sub);
        connect(a, &QAction::triggered, this, [this, alvo]() {
            if (!alvo)
                return;
            if (alvo->isMinimized())
                alvo->showNormal();
            m_area->setActiveSubWindow(alvo);
        });
        m_listaJanelas << a;
    }
}

QLabel *TfrmPrincipalPai::Painel(int indice) const
{
    // An out-of-range index gives null, which definePainel ignores.
    return indice >= 0 && indice < m_paineis.size() ? m_paineis.at(indice) : nullptr;
}

void TfrmPrincipalPai::definePainel(int indice, const QString &texto)
{
    if (QLabel *p = Painel(indice))
        p->setText(texto);
}

// Accepts a name from the table (case-insensitive, surrounding spaces ignored), or a number
// written as $hex, 0x hex or decimal. Anything else returns false and leaves cor untouched.
bool TfrmPrincipalPai::CorDeTexto(const QString &texto, QColor &cor)
{
    static const QHash<QString, QRgb> nomes = {
        {QStringLiteral("clblack"), qRgb(0, 0, 0)},          {QStringLiteral("clmaroon"), qRgb(128, 0, 0)},
        {QStringLiteral("clgreen"), qRgb(0, 128, 0)},        {QStringLiteral("clolive"), qRgb(128, 128, 0)},
        {QStringLiteral("clnavy"), qRgb(0, 0, 128)},         {QStringLiteral("clpurple"), qRgb(128, 0, 128)},
        {QStringLiteral("clteal"), qRgb(0, 128, 128)},       {QStringLiteral("clgray"), qRgb(128, 128, 128)},
        {QStringLiteral("clsilver"), qRgb(192, 192, 192)},   {QStringLiteral("clred"), qRgb(255, 0, 0)},
        {QStringLiteral("cllime"), qRgb(0, 255, 0)},         {QStringLiteral("clyellow"), qRgb(255, 255, 0)},
        {QStringLiteral("clblue"), qRgb(0, 0, 255)},         {QStringLiteral("clfuchsia"), qRgb(255, 0, 255)},
        {QStringLiteral("claqua"), qRgb(0, 255, 255)},       {QStringLiteral("clwhite"), qRgb(255, 255, 255)},
        {QStringLiteral("clltgray"), qRgb(192, 192, 192)},   {QStringLiteral("cldkgray"), qRgb(128, 128, 128)},
        {QStringLiteral("clmoneygreen"), qRgb(192, 220, 192)}, {QStringLiteral("clskyblue"), qRgb(166, 202, 240)},
        {QStringLiteral("clcream"), qRgb(255, 251, 240)},    {QStringLiteral("clmedgray"), qRgb(160, 160, 164)},
        {QStringLiteral("clwindow"), qRgb(255, 255, 255)},   {QStringLiteral("clwindowtext"), qRgb(0, 0, 0)},
        {QStringLiteral("clbtnface"), qRgb(240, 240, 240)},  {QStringLiteral("clbtntext"), qRgb(0, 0, 0)},
        {QStringLiteral("clhighlight"), qRgb(0, 120, 215)},  {QStringLiteral("clhighlighttext"), qRgb(255, 255, 255)},
    };
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    const auto it = nomes.constFind(t.toLower());
    if (it != nomes.constEnd()) {
        cor = QColor::fromRgb(it.value());
        return true;
    }
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Rejects unparsable text, negatives and anything wider than 24 bits.
    if (!ok || v < 0 || v > 0xFFFFFF)
        return false;
    // The number holds blue, green, red from the high byte down.
    cor = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    return true;
}

// ---------------------------------------------------------------------------
// Start-up and login

void TfrmPrincipalPai::FormCreate()
{
    // Armed so that the window's first activation runs FormActivate's first-run hook.
    PrimeiraExecucao = true;
    // The restart password is taken (and removed from the environment) at once.
    const std::optional<QString> senhaReinicio = TomaSenhaReinicio();
    QString erroLinhaComando;
    bool demo = false;
    try {
        const TLinhaComando lc = LeLinhaComando(m_argumentos);
        demo = lc.Demo;
        ParametroLogin = lc.Login;
        // A restart password takes precedence over one given on the command line.
        ParametroSenha = senhaReinicio ? *senhaReinicio : lc.Senha;
        ParametroServidor = lc.Servidor;
        ParametroDatabase = lc.Database;
        ParametroFilial = lc.Filial;
    } catch (const std::exception &e) {
        // A command line that cannot be read logs in by nobody.
        erroLinhaComando = TAplicacao::MensagemDe(e);
    }

    // Reuses a session created elsewhere. Otherwise this frame owns a TLocal, released in the
    // destructor.
    if (!SessaoAtual())
        m_sessaoPropria = std::make_unique<TLocal>();
    TGeral &s = Sessao();
    // Without a configuration folder the session has told the user and ended
    // the program.
    if (s.PastaTemporaria.isEmpty() && s.Encerrando)
        return;
    // From here the session can reach the MDI area and this frame; the destructor clears both.
    s.AreaMdi = m_area;
    s.JanelaPrincipal = this;
    if (demo)
        s.DadosDemo = true;
    lblnmPrograma->setText(s.nmSistema);
    lblNmPrograma2->setText(s.nmSistema);
    lbldsPrograma->setText(s.dsSistema);
    // Until somebody logs in, no restricted operation is offered.
    DesabilitaOperacoes(this);
    AtualizaMenus();
    ajustaRotulos();

    // The command-line error is reported only now, once a session exists to show it. No connection
    // or login is then attempted.
    if (!erroLinhaComando.isEmpty()) {
        TAplicacao::AppException(erroLinhaComando);
        return;
    }
    try {
        // ConectaNoInicio connects only the embedded database. When it returns false, the program
        // is already ending.
        if (DM() && !DM()->conectado() && !ConectaNoInicio())
            return;
        // A password still to be chosen comes before anybody logs in; without
        // it the program ends (and asks again at the next start).
        if (DM() && DM()->conectado() && Ganchos().senhaInicial && !Ganchos().senhaInicial()) {
            if (!s.Encerrando)
                s.servicos().encerrarPrograma(0);
            return;
        }
        // Inside the try, so an exception from the login hook is reported instead of escaping the
        // constructor.
        FazerLoginClick();
    } catch (const std::exception &e) {
        TAplicacao::AppException(e);
    }
}

// The connection the program starts with. A server is left to the login
// window: it connects there with "Cancelar" at hand, and a server that
// cannot be reached leaves the user its list of connections to choose
// another. The embedded database (created on a first start) is opened here;
// held locked by another program, it is offered again ("Tentar novamente")
// after the wait for the lock. Anything else ends the program with code 1.
bool TfrmPrincipalPai::ConectaNoInicio()
{
    TGeral &s = Sessao();
    // Every engine other than the embedded one is left to the login window.
    if (s.ConfigConexao().motor != TDialeto::Motor::Embutido)
        return true;
    for (;;) {
        QString erro;
        // The wait cursor is restored before any message box can appear.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool conectado = s.ConectaBD(erro);
        QApplication::restoreOverrideCursor();
        if (conectado)
            return true;
        if (erro.isEmpty())
            erro = QStringLiteral("Não foi possível conectar ao banco de dados.");
        // Only a lock failure offers a retry. Answering no ends with code 1, like any other
        // failure.
        if (DM()->falhouPorBloqueio()) {
            if (s.MSG_SIM_NAO(erro + QStringLiteral("\n\nTentar novamente?")) == IServicos::mrYes)
                continue;
        } else {
            s.MSG_OK(erro, true);
        }
        // Skipped when the session is already ending, so the end is not requested twice.
        if (!s.Encerrando)
            s.servicos().encerrarPrograma(1);
        return false;
    }
}

void TfrmPrincipalPai::FazerLoginClick()
{
    TGeral &s = Sessao();
    // The clock starts even when the login is then refused because windows are open.
    tmrRelogio->start();
    // Refused while any child window is open, leaving the current session as it was.
    if (!m_area->subWindowList().isEmpty()) {
        s.MSG_OK(QStringLiteral("Feche todas as janelas antes de Fazer Login."));
        return;
    }
    const TParametrosLogin p{ParametroLogin, ParametroSenha, ParametroServidor, ParametroDatabase, ParametroFilial};
    bool ok = false;
    {
        // The command-line values serve the first login only.
        const auto limpa = qScopeGuard([this]() {
            // The guard runs when the block ends, even if the login hook throws. Server and
            // database are kept for later logins.
            ParametroLogin.clear();
            ParametroSenha.clear();
            ParametroFilial = 0;
        });
        // With no login hook set, the login counts as failed.
        ok = Ganchos().login && Ganchos().login(p);
    }
    if (!ok) {
        // A login given up ends the program; one that ended without a
        // database (the connection failed) is an error end.
        if (!s.Encerrando)
            s.servicos().encerrarPrograma(DM() && DM()->conectado() ? 0 : 1);
        return;
    }
    // A new session starts clean: no usage limit and no working-hours notice
    // of the session before.
    s.flLimitaFunerarioGestorPendencias = false;
    DataHoraFinalBloqueio = QDateTime();
    AvisouTempo = false;
    aposLogin();
}

void TfrmPrincipalPai::aposLogin()
{
    TGeral &s = Sessao();
    // The background is reloaded even when the session is not logged in after the login.
    aplicaFundoDaEmpresa();

    if (s.Logado) {
        if (TfrmBoasVindas::NovidadesPendentes() && Ganchos().novidades)
            Ganchos().novidades();
        if (Ganchos().mensagens)
            Ganchos().mensagens();
        // Operations are selected for the new user. DesabilitaOperacoes then runs again over that
        // selection, and AtualizaMenus decides on the hidden menus.
        s.SelecionaOperacoes();
        DesabilitaOperacoes(this);
        AtualizaMenus();
        // The program's clock follows the server's (the machine's is left alone).
        s.relogio().sincroniza(s.DataServidor());
    }

    LBLUsuario->setText(s.nmLogin.toUpper());
    lblFilial->setText(s.nmFilial.toUpper());
    LblNmUsuario->setText(s.Nome);
    lblnmPrograma->setText(s.nmSistema);
    lblNmPrograma2->setText(s.nmSistema);
    // Only the white program label takes the system colour; its grey shadow keeps its own.
    pinta(lblnmPrograma, s.CorSistema);
    lbldsPrograma->setText(s.dsSistema);
    definePainel(0, s.nmSistema);
    definePainel(1, QStringLiteral("Versão: ") + s.Versao);
    definePainel(2, QStringLiteral("Conexão: ") + s.Conexao.NomeDaConexao);
    definePainel(3, s.nmLogin.toUpper());
    definePainel(4, s.Nome);
    // Runs after the texts change, because the right-hand labels are placed by their new widths.
    ajustaRotulos();

    // One clock run now, instead of waiting ten minutes for the first tick.
    tmrRelogioTimer();
    if (s.Logado && Ganchos().primeirosPassos)
        Ganchos().primeirosPassos();
    // On the first login PrimeiraExecucao is still true, and FormActivate runs on window
    // activation. After a re-login the flag is re-armed and FormActivate is called directly.
    if (!PrimeiraExecucao) {
        // A re-login: the first-run checks run again for the new session.
        PrimeiraExecucao = true;
        FormActivate();
    }
}

void TfrmPrincipalPai::aplicaFundoDaEmpresa()
{
    TGeral &s = Sessao();
    // The trade name of the company owning the user's branch; background rows are matched against
    // it.
    const QString empresa = s.Volte(QStringLiteral("SELECT E.nmFantasia FROM tbgEmpresa E WITH (NOLOCK) "
                                                   "INNER JOIN tbgFilial F WITH (NOLOCK) ON F.idEmpresa = E.idEmpresa "
                                                   "WHERE F.idFilial = :idFilial"),
                                    QStringLiteral("nmFantasia"), {{QStringLiteral("idFilial"), s.idFilialUsuario}})
                                .toString();
    TConsulta q;
    // Rows valid today: dtFim is inclusive for its whole day because one day is added to it.
    q.add(QStringLiteral("SELECT imgPrincipal, cdCorLabels, nmFantasiaEmpresa FROM segImagemSistemas WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE dtInicio <= GETDATE() AND DATEADD(DAY, 1, dtFim) >= GETDATE()"))
        .add(QStringLiteral("  AND (nmFantasiaEmpresa = :empresa OR nmFantasiaEmpresa = :todas)"))
        .add(QStringLiteral("ORDER BY idImagem"))
        .bind(QStringLiteral("empresa"), empresa)
        .bind(QStringLiteral("todas"), TodasAsEmpresas);
    q.abre();
    bool achouEmpresa = false, achouTodas = false;
    QByteArray imagem;
    QString cor;
    while (q.proximo()) {
        const bool daEmpresa =
            q.valor(QStringLiteral("nmFantasiaEmpresa")).toString().compare(empresa, Qt::CaseInsensitive) == 0;
        // Worked case: rows ordered as [all-companies id 1, company id 2, company id 3]. Id 1 is
        // taken first, id 2 replaces it as the first company row, and id 3 is ignored. A company
        // row always beats an all-companies row, and among rows of the same kind the lowest
        // idImagem wins.
        if ((daEmpresa && !achouEmpresa) || (!daEmpresa && !achouEmpresa && !achouTodas)) {
            imagem = q.valor(QStringLiteral("imgPrincipal")).toByteArray();
            cor = q.valor(QStringLiteral("cdCorLabels")).toString();
            (daEmpresa ? achouEmpresa : achouTodas) = true;
        }
    }
    // With no valid row, the default image is shown and the login text colour is left as it was.
    if (!achouEmpresa && !achouTodas) {
        mostraFundo(ImagemPadrao);
        return;
    }
    QPixmap figura;
    // An empty or unreadable image falls back to the default, but the chosen row's colour still
    // applies.
    mostraFundo(!imagem.isEmpty() && figura.loadFromData(imagem) ? figura : ImagemPadrao);
    QColor c;
    // cdCorLabels is read through CorDeTexto; text it cannot read leaves CorFontesLogin unchanged.
    if (CorDeTexto(cor, c))
        s.CorFontesLogin = c;
}

void TfrmPrincipalPai::mostraFundo(const QPixmap &fundo)
{
    m_fundo = fundo;
    ImgPrincipal->setPixmap(fundo);
}

void TfrmPrincipalPai::tmrRelogioTimer()
{
    // With a clock hook set, the timer keeps running and the hook does the work on each tick.
    if (Ganchos().relogio) {
        Ganchos().relogio();
        return;
    }
    // Nobody controls working hours: the clock has nothing to do.
    tmrRelogio->stop();
    // Clears the last status panel, the one left for the clock.
    definePainel(5, {});
}

void TfrmPrincipalPai::FormActivate()
{
    // Runs once each time PrimeiraExecucao is armed. The flag is cleared before the hook, so an
    // activation during the hook does not run it again.
    if (!PrimeiraExecucao)
        return;
    PrimeiraExecucao = false;
    if (Ganchos().primeiraExecucao)
        Ganchos().primeiraExecucao();
}

// ---------------------------------------------------------------------------
// Window events

void TfrmPrincipalPai::FormShow()
{
    // Works before any session exists, falling back to the application name with no version.
    const QString titulo = SessaoAtual() ? Sessao().nmSistema : QApplication::applicationName();
    setWindowTitle(titulo + QStringLiteral(" - Versão ") + (SessaoAtual() ? Sessao().Versao : QString()));
    // The whole screen but the taskbar: maximised where a window manager
    // does it, placed by hand where none runs.
    if (QScreen *tela = screen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // A new show allows the working-hours notice to be given again.
    AvisouTempo = false;
    ajustaRotulos();
}

void TfrmPrincipalPai::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // Only shows caused by the program run FormShow; a spontaneous show from the window system
    // does not.
    if (!evento->spontaneous())
        FormShow();
}

void TfrmPrincipalPai::changeEvent(QEvent *evento)
{
    QMainWindow::changeEvent(evento);
    // Deferred with a zero timer so FormActivate runs after the activation change completes. The
    // PrimeiraExecucao test stops later activations from queuing it.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && PrimeiraExecucao)
        QTimer::singleShot(0, this, &TfrmPrincipalPai::FormActivate);
}

bool TfrmPrincipalPai::FormCloseQuery()
{
    TGeral *s = SessaoAtual();
    // With no session, or one already ending, the window closes without asking.
    if (!s || s->Encerrando)
        return true;
    if (!m_area->subWindowList().isEmpty()) {
        s->MSG_OK(QStringLiteral("Feche todas as janelas primeiro."));
        return false;
    }
    return s->MSG_SIM_NAO(QStringLiteral("Deseja realmente sair do programa?")) == IServicos::mrYes;
}

void TfrmPrincipalPai::closeEvent(QCloseEvent *evento)
{
    if (FormCloseQuery())
        evento->accept();
    else
        evento->ignore();
}

bool TfrmPrincipalPai::FormKeyDown(QKeyEvent *tecla)
{
    // Keypad and other modifiers are masked out. Only a bare F2 is taken; Shift, Ctrl or Alt with
    // F2 passes on.
    const Qt::KeyboardModifiers mods =
        tecla->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    if (tecla->key() != Qt::Key_F2 || mods != Qt::NoModifier)
        return false;
    FazerLoginClick();
    return true;
}

bool TfrmPrincipalPai::eventFilter(QObject *objeto, QEvent *evento)
{
    // The filter is installed on the whole application, so key presses from any widget arrive
    // here. Only those in this window with no modal dialog open reach FormKeyDown, and a handled
    // key is swallowed.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto *w = static_cast<QWidget *>(objeto);
        if (w->window() == this && !QApplication::activeModalWidget()
            && FormKeyDown(static_cast<QKeyEvent *>(evento)))
            return true;
    } else if (evento->type() == QEvent::Resize && m_area && objeto == m_area->viewport()) {
        // FormResize is virtual, so a derived frame repositions its own items on the same resize.
        FormResize();
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TfrmPrincipalPai::FormResize()
{
    ImgPrincipal->setGeometry(m_area->viewport()->rect());
    ajustaRotulos();
}

void TfrmPrincipalPai::ajustaRotulos()
{
    // The right-hand labels are aligned against the viewport's width.
    const int largura = m_area->viewport()->width();
    lblnmPrograma->adjustSize();
    lblNmPrograma2->adjustSize();
    lbldsPrograma->adjustSize();
    lblnmPrograma->move(26, 10);
    // The shadow sits 2 px left of and 2 px below the white label, for example (26,10) against
    // (24,12).
    lblNmPrograma2->move(lblnmPrograma->x() - 2, lblnmPrograma->y() + 2);
    // The description overlaps the bottom 4 px of the program name's label.
    lbldsPrograma->move(30, lblnmPrograma->y() + lblnmPrograma->height() - 4);
    int y = 14;
    for (QLabel *l : {LBLUsuario, lblFilial, LblNmUsuario}) {
        l->adjustSize();
        // For example, with a viewport 1000 wide, a label 200 wide goes to x = 784. Each label
        // sits below the previous one, starting at y = 14.
        l->move(largura - 16 - l->width(), y);
        y += l->height();
    }
}

// ---------------------------------------------------------------------------
// Menu and toolbar

void TfrmPrincipalPai::FecharProgramaClick()
{
    close();
}

void TfrmPrincipalPai::ReiniciarProgra2Click()
{
    TGeral &s = Sessao();
    if (s.MSG_SIM_NAO(QStringLiteral("Deseja reiniciar o aplicativo?")) != IServicos::mrYes)
        return;
    // The password goes to the new instance in its environment, never on its
    // command line; a failed start ends this instance all the same.
    const TReinicio r = MontaReinicio(s.nmLogin, s.dsSenha, s.idFilialUsuario);
    // The new process gets the current session's login, password and branch.
    s.servicos().iniciarProcesso(QCoreApplication::applicationFilePath(), r.argumentos, r.ambiente);
    s.servicos().encerrarPrograma(0);
}

void TfrmPrincipalPai::AlterarMinhaSenhaClick()
{
    if (Ganchos().alteraSenha)
        Ganchos().alteraSenha();
}

void TfrmPrincipalPai::FecharTodasClick()
{
    const auto lista = m_area->subWindowList(QMdiArea::CreationOrder);
    // Closes the newest window first. The loop runs over a copy of the list, so windows leaving
    // the area during the loop do not disturb it.
    for (auto it = lista.crbegin(); it != lista.crend(); ++it)
        (*it)->close();
}

void TfrmPrincipalPai::RestaurarTodasClick()
{
    const auto lista = m_area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : lista)
        sub->showNormal();
}

void TfrmPrincipalPai::MinimizarTodasClick()
{
    const auto lista = m_area->subWindowList(QMdiArea::CreationOrder);
    // Minimises the newest window first, again over a copy of the list.
    for (auto it = lista.crbegin(); it != lista.crend(); ++it)
        (*it)->showMinimized();
}

void TfrmPrincipalPai::OrganizaremCascata1Click()
{
    m_area->cascadeSubWindows();
}

void TfrmPrincipalPai::CalculadoradoWindows1Click()
{
    // The desktop's calculator: the first of the usual ones that starts.
    static const char *const calculadoras[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                                               "qalculate-gtk", "xcalc"};
    TGeral &s = Sessao();
    const QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Tries each program in the listed order and stops at the first that starts. The message
    // appears only when all six fail.
    for (const char *programa : calculadoras)
        if (s.servicos().iniciarProcesso(QString::fromLatin1(programa), {}, ambiente))
            return;
    s.MSG_OK(QStringLiteral("Não foi possível abrir a calculadora: nenhuma calculadora foi encontrada no sistema."),
             true);
}

void TfrmPrincipalPai::Novidades2Click()
{
    if (Ganchos().novidades)
        Ganchos().novidades();
}

void TfrmPrincipalPai::PortalGrupoMarvessa1Click()
{
    TGeral &s = Sessao();
    // Opens the session's PaginaDeSuporte; on failure the address is named in the message.
    if (!s.servicos().abrirEndereco(s.PaginaDeSuporte))
        s.MSG_OK(QStringLiteral("Não foi possível abrir o endereço ") + s.PaginaDeSuporte, true);
}

void TfrmPrincipalPai::Sobre1Click()
{
    if (Ganchos().sobre)
        Ganchos().sobre();
}

void TfrmPrincipalPai::ToolButton1Click()
{
    // Without the hook the user is told the option is unavailable, whereas Sobre and Novidades
    // silently do nothing.
    if (Ganchos().procedimentosEmpresa)
        Ganchos().procedimentosEmpresa();
    else
        AvisaOpcaoIndisponivel();
}

void TfrmPrincipalPai::mniProtocolosConcludosouRejeitados1Click()
{
    if (Ganchos().protocolosConcluidos)
        Ganchos().protocolosConcluidos();
    else
        AvisaOpcaoIndisponivel();
}

void TfrmPrincipalPai::mniCadastrodeProtocolo1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadProtocolo"));
}

void TfrmPrincipalPai::InstalarltimaVerso1Click()
{
    // 0 asks for the latest version; InstalarPenltimaVerso1Click passes 1 for the one before it.
    if (Ganchos().instalaVersao)
        Ganchos().instalaVersao(0);
}

void TfrmPrincipalPai::InstalarPenltimaVerso1Click()
{
    if (Ganchos().instalaVersao)
        Ganchos().instalaVersao(1);
}
