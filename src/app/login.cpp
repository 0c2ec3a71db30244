/*
 * Implements the login window. It lists the connections found in the configuration file, connects
 * to the chosen database and runs the update check. Then it either logs in with the values handed
 * over from the command line or shows the login controls. Control runs FormShow, FormActivate,
 * conecta, then aposConectar, or semConexao on failure; cmbConexaoChange and
 * btnTentarNovamenteClick re-enter the same path. Connecting, the update check and every message
 * box run nested event loops, so each step keeps a QPointer to the window and checks it and
 * m_fechado afterwards. Entering checks the fields, looks the login up and hands the rest to
 * Local().Fazer_Login, while the company picture follows the chosen branch.
 */
#include "app/login.h"

#include "app/local.h"
#include "app/versoes.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/http.h"
#include "versao.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

// Default wait before each connection attempt; each window copies it into AtrasoConexaoMs when
// built, so a change reaches only windows built later.
int TfrmLogin::AtrasoConexaoPadraoMs = 1000;

namespace {

// The most recently built login window; the QPointer turns null when that window is destroyed, and
// Aberta() then returns null.
QPointer<TfrmLogin> g_aberta;

// Trade-name key of the picture used when the chosen branch's company has none of its own.
const QString kTodasEmpresas = QStringLiteral("-- TODAS AS EMPRESAS --");

// A list of families lets a similar face stand in where the first one is not installed.
QFont fonteLogin(int pontos, bool negrito = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

QString msgErroInesperado(const QString &mensagem)
{
    return QStringLiteral("ACONTECEU UM ERRO: \n") + mensagem;
}

} // namespace

// ---------------------------------------------------------------------------

TFormaArredondada::TFormaArredondada(QWidget *parent) : QWidget(parent)
{
    // Only the rounded rectangle drawn in paintEvent is visible; the corners outside it stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
}

void TFormaArredondada::defineCor(const QColor &cor)
{
    // An unchanged colour causes no repaint, since hover events call this again and again.
    if (m_cor == cor)
        return;
    m_cor = cor;
    update();
}

void TFormaArredondada::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_cor);
    // The half-pixel inset keeps the antialiased edge inside the widget instead of clipping it.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, 8, 8);
}

// ---------------------------------------------------------------------------

TfrmLogin::TfrmLogin(QWidget *parent) : TfrmSimples(parent), AtrasoConexaoMs(AtrasoConexaoPadraoMs)
{
    // Set before the window is built, so Aberta() finds it while it sets itself up.
    g_aberta = this;
    montaTela();
    // montaTela must come first: FormCreate uses imgPrincipal and cmbConexao, which montaTela
    // creates.
    FormCreate();
}

TfrmLogin::~TfrmLogin() = default;

TfrmLogin *TfrmLogin::Aberta()
{
    return g_aberta.data();
}

bool TfrmLogin::Executa(const TParametrosLogin &parametros)
{
    // Sessao() is touched only when a session exists, and the main window becomes the parent only
    // while it is visible; otherwise the dialog has no parent.
    QWidget *principal = SessaoAtual() ? Sessao().JanelaPrincipal.data() : nullptr;
    TfrmLogin janela(principal && principal->isVisible() ? principal : nullptr);
    janela.defineParametros(parametros);
    janela.exec();
    // Closed with no database to work with: the program ends on an error.
    if (!janela.FecharComOK && !janela.conectado() && SessaoAtual() && !Sessao().Encerrando)
        Sessao().servicos().encerrarPrograma(1);
    return janela.FecharComOK;
}

void TfrmLogin::defineParametros(const TParametrosLogin &p)
{
    // Must be called after construction, because FormCreate clears these fields. They are read
    // when the window activates.
    ParametroLogin = p.Login;
    ParametroSenha = p.Senha;
    ParametroServidor = p.Servidor;
    ParametroDatabase = p.Database;
    ParametroFilial = p.Filial;
}

QColor TfrmLogin::Clareia(const QColor &cor, double fator)
{
    // Each channel is multiplied by 1 + fator and capped at 255. With the system colour (105, 50,
    // 127) and fator 0.3 this gives (137, 65, 165). The result is always opaque.
    auto canal = [fator](int v) { return qMin(255, qRound(v * (1.0 + fator))); };
    return QColor(canal(cor.red()), canal(cor.green()), canal(cor.blue()));
}

// ---------------------------------------------------------------------------
// Layout: the company picture on the left, the form on the right.

void TfrmLogin::montaTela()
{
    TGeral &s = Sessao();
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(s.nmSistema + QStringLiteral(" - Login"));
    // A fixed-size dialog with a title and a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The width is the 370-pixel picture plus the form panel; the height equals the picture's 470.
    setFixedSize(702, 470);
    setFont(fonteLogin(11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const QColor cor = s.CorSistema;
    // %1 is the system colour as "#rrggbb". It marks focused borders, selections and the filled
    // part of the progress bar.
    setStyleSheet(QStringLiteral(
        "QLabel#lblLogin, QLabel#lblSenha, QLabel#lblFilial, QLabel#lblConexao { color: #4a4a4a; }"
        "QLineEdit { border: 1px solid #c8c2cc; border-radius: 5px; padding: 2px 6px; background: white;"
        "  color: #202020; selection-background-color: %1; lineedit-password-character: 8226; }"
        "QLineEdit:focus { border: 2px solid %1; padding: 1px 5px; }"
        "QComboBox { border: 1px solid #c8c2cc; border-radius: 5px; padding: 3px 8px; background: white; color: #202020; }"
        "QComboBox:focus { border: 2px solid %1; padding: 2px 7px; }"
        "QComboBox::drop-down { border: none; width: 26px; }"
        "QComboBox::down-arrow { image: url(:/resources/icons/login_seta.png); width: 14px; height: 14px; }"
        "QComboBox QAbstractItemView { selection-background-color: %1; selection-color: white; }"
        "QProgressBar { border: 1px solid #c8c2cc; border-radius: 4px; background: #f3eff5; height: 10px;"
        "  text-align: center; font-size: 8pt; }"
        "QProgressBar::chunk { background: %1; border-radius: 3px; }")
                      .arg(cor.name()));

    // No margins, so the picture touches the window's edges.
    auto *raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    imgPrincipal = new QLabel(this);
    imgPrincipal->setObjectName(QStringLiteral("imgPrincipal"));
    // defineImagem scales and crops every picture to exactly this size.
    imgPrincipal->setFixedSize(370, 470);
    raiz->addWidget(imgPrincipal);

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnlFormulario"));
    // Stretch 1 gives the form panel all the width left beside the picture.
    raiz->addWidget(painel, 1);
    auto *col = new QVBoxLayout(painel);
    col->setContentsMargins(30, 22, 30, 10);
    col->setSpacing(0);

    lblnmPrograma = new QLabel(s.nmSistema, painel);
    lblnmPrograma->setObjectName(QStringLiteral("lblnmPrograma"));
    QFont fNome = fonteLogin(32, true);
    fNome.setStyleStrategy(QFont::PreferAntialias);
    lblnmPrograma->setFont(fNome);
    QPalette pNome = lblnmPrograma->palette();
    pNome.setColor(QPalette::WindowText, cor);
    lblnmPrograma->setPalette(pNome);
    col->addWidget(lblnmPrograma);

    lbldsPrograma = new QLabel(s.dsSistema, painel);
    lbldsPrograma->setObjectName(QStringLiteral("lbldsPrograma"));
    lbldsPrograma->setFont(fonteLogin(11));
    lbldsPrograma->setWordWrap(true);
    lbldsPrograma->setStyleSheet(QStringLiteral("color: #6b6470;"));
    col->addWidget(lbldsPrograma);

    auto *traco = new QFrame(painel);
    traco->setFixedSize(46, 3);
    traco->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(cor.name()));
    col->addSpacing(10);
    col->addWidget(traco);
    col->addSpacing(14);

    auto *grade = new QGridLayout();
    grade->setHorizontalSpacing(10);
    grade->setVerticalSpacing(9);
    // The label column keeps its width whether "Conexão:" shows or not.
    grade->setColumnMinimumWidth(0, QFontMetrics(fonteLogin(11, true)).horizontalAdvance(QStringLiteral("Conexão:")) + 2);
    col->addLayout(grade);
    // Builds the right-aligned bold labels of the grid's first column.
    auto rotulo = [&](const QString &nome, const QString &texto) {
        auto *l = new QLabel(texto, painel);
        l->setObjectName(nome);
        l->setFont(fonteLogin(11, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // A hidden widget keeps its place in the layout, so the form does not jump when the login
    // controls are hidden or shown; applied below.
    auto guardaEspaco = [](QWidget *w) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    };

    lblConexao = rotulo(QStringLiteral("lblConexao"), QStringLiteral("Conexão:"));
    cmbConexao = new QComboBox(painel);
    cmbConexao->setObjectName(QStringLiteral("cmbConexao"));
    cmbConexao->setMinimumHeight(30);
    grade->addWidget(lblConexao, 0, 0);
    grade->addWidget(cmbConexao, 0, 1);
    // Every index change starts a connection through cmbConexaoChange, so code that sets the index
    // itself blocks the combo's signals first.
    connect(cmbConexao, &QComboBox::currentIndexChanged, this, [this]() { cmbConexaoChange(); });

    lblLogin = rotulo(QStringLiteral("lblLogin"), QStringLiteral("Login:"));
    edtLogin = new QLineEdit(painel);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtLogin->setFont(fonteLogin(19, true));
    edtLogin->setMinimumHeight(38);
    grade->addWidget(lblLogin, 1, 0);
    grade->addWidget(edtLogin, 1, 1);

    lblSenha = rotulo(QStringLiteral("lblSenha"), QStringLiteral("Senha:"));
    edtSenha = new QLineEdit(painel);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setFont(fonteLogin(19, true));
    edtSenha->setMinimumHeight(38);
    edtSenha->setEchoMode(QLineEdit::Password);
    // No context menu is offered on the password field.
    edtSenha->setContextMenuPolicy(Qt::NoContextMenu);
    actVerSenha = edtSenha->addAction(QIcon(QStringLiteral(":/resources/icons/login_olho_aberto.png")),
                                      QLineEdit::TrailingPosition);
    actVerSenha->setObjectName(QStringLiteral("btnVerSenha"));
    actVerSenha->setToolTip(QStringLiteral("Mostrar a senha"));
    // The "imagem" property follows the icon: 1 while the password is masked, 0 while it is plain;
    // alternaSenhaVisivel keeps the two in step.
    actVerSenha->setProperty("imagem", 1);
    connect(actVerSenha, &QAction::triggered, this, [this]() { alternaSenhaVisivel(); });
    grade->addWidget(lblSenha, 2, 0);
    grade->addWidget(edtSenha, 2, 1);

    lblFilial = rotulo(QStringLiteral("lblFilial"), QStringLiteral("Filial:"));
    cmbFilial = new QComboBox(painel);
    cmbFilial->setObjectName(QStringLiteral("cmbFilial"));
    cmbFilial->setMinimumHeight(32);
    // Keeps the branch list about 12 characters wide whatever its entries; the placeholder shows
    // while nothing is selected.
    cmbFilial->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFilial->setMinimumContentsLength(12);
    cmbFilial->setPlaceholderText(QStringLiteral("-- Selecione sua filial --"));
    grade->addWidget(lblFilial, 3, 0);
    grade->addWidget(cmbFilial, 3, 1);
    // A branch change only swaps the picture; the branch itself is read again when entering.
    connect(cmbFilial, &QComboBox::currentIndexChanged, this, [this]() { cmbFilialClick(); });

    col->addSpacing(16);
    // This rounded shape acts as the Entrar button. Its label gets the hover and the click through
    // eventFilter.
    shpEntrar = new TFormaArredondada(painel);
    shpEntrar->setObjectName(QStringLiteral("shpEntrar"));
    shpEntrar->setFixedHeight(44);
    shpEntrar->defineCor(cor);
    auto *camada = new QVBoxLayout(shpEntrar);
    camada->setContentsMargins(0, 0, 0, 0);
    lblEntrar = new QLabel(QStringLiteral("Entrar"), shpEntrar);
    lblEntrar->setObjectName(QStringLiteral("lblEntrar"));
    QFont fEntrar = fonteLogin(19, true);
    fEntrar.setStyleStrategy(QFont::PreferAntialias);
    lblEntrar->setFont(fEntrar);
    lblEntrar->setAlignment(Qt::AlignCenter);
    lblEntrar->setCursor(Qt::PointingHandCursor);
    lblEntrar->setAttribute(Qt::WA_Hover);
    QPalette pEntrar = lblEntrar->palette();
    pEntrar.setColor(QPalette::WindowText, s.CorFontesLogin);
    lblEntrar->setPalette(pEntrar);
    // eventFilter lightens the shape on hover and treats a left-button release inside the label as
    // a click.
    lblEntrar->installEventFilter(this);
    camada->addWidget(lblEntrar);
    col->addWidget(shpEntrar);

    col->addSpacing(8);
    lblMensagens = new QLabel(painel);
    lblMensagens->setObjectName(QStringLiteral("lblMensagens"));
    lblMensagens->setAlignment(Qt::AlignCenter);
    lblMensagens->setWordWrap(true);
    lblMensagens->setMinimumHeight(34);
    lblMensagens->setFont(fonteLogin(10));
    lblMensagens->setStyleSheet(QStringLiteral("color: #5d5663;"));
    col->addWidget(lblMensagens);

    ProgressBar1 = new QProgressBar(painel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(12);
    ProgressBar1->setTextVisible(false);
    // Stays hidden until a download with an announced size starts; the progress callbacks built in
    // verificaAtualizacao show it then.
    ProgressBar1->hide();
    col->addWidget(ProgressBar1);

    auto *botoes = new QHBoxLayout();
    botoes->setContentsMargins(0, 6, 0, 0);
    botoes->addStretch(1);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), painel);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Not auto-default, so Enter in a field of this dialog does not press it; Enter is handled in
    // eventFilter instead.
    btnCancelar->setAutoDefault(false);
    btnCancelar->hide();
    // Stops the connection being made, or else the installer download.
    connect(btnCancelar, &QPushButton::clicked, this, [this]() {
        if (DM() && DM()->conectando())
            cancelaConexao();
        else
            Sessao().Http().cancela();
    });
    // Connected only when a data module already exists here. Cancelar then shows during each
    // connection attempt and takes the focus.
    if (DM())
        connect(DM(), &TDMPai::conectandoAlterado, this, [this](bool conectando) {
            btnCancelar->setVisible(conectando);
            if (conectando)
                btnCancelar->setFocus();
        });
    botoes->addWidget(btnCancelar);
    btnTentarNovamente = new QPushButton(QStringLiteral("Tentar novamente"), painel);
    btnTentarNovamente->setObjectName(QStringLiteral("btnTentarNovamente"));
    btnTentarNovamente->setAutoDefault(false);
    btnTentarNovamente->hide();
    connect(btnTentarNovamente, &QPushButton::clicked, this, [this]() { btnTentarNovamenteClick(); });
    botoes->addWidget(btnTentarNovamente);
    botoes->addStretch(1);
    col->addLayout(botoes);

    col->addStretch(1);
    lblVersao = new QLabel(QStringLiteral("Versão ") + s.Versao, painel);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblVersao->setFont(fonteLogin(9));
    lblVersao->setStyleSheet(QStringLiteral("color: #9a93a0;"));
    col->addWidget(lblVersao);

    // All login controls keep their space, so showing or hiding them moves nothing else.
    for (QWidget *w : {static_cast<QWidget *>(lblLogin), static_cast<QWidget *>(edtLogin),
                       static_cast<QWidget *>(lblSenha), static_cast<QWidget *>(edtSenha),
                       static_cast<QWidget *>(lblFilial), static_cast<QWidget *>(cmbFilial),
                       static_cast<QWidget *>(shpEntrar)})
        guardaEspaco(w);
    mostraControlesLogin(false); // shown once connected
    edtLogin->installEventFilter(this);
    edtSenha->installEventFilter(this);
    cmbFilial->installEventFilter(this);
    // Tab goes login, password, branch, the same order Enter follows in eventFilter.
    setTabOrder(edtLogin, edtSenha);
    setTabOrder(edtSenha, cmbFilial);
}

// ---------------------------------------------------------------------------
// Opening

void TfrmLogin::FormCreate()
{
    // Starts from empty handed-over values; defineParametros fills them after construction.
    ParametroLogin.clear();
    ParametroSenha.clear();
    ParametroServidor.clear();
    ParametroDatabase.clear();
    ParametroFilial = 0;
    FecharComOK = false;
    // The built-in default picture. When the resource cannot be opened, ImagemPadrao stays empty
    // and defineImagem paints the system colour instead.
    QFile padrao(QStringLiteral(":/resources/icons/login_padrao.png"));
    if (padrao.open(QIODevice::ReadOnly))
        ImagemPadrao = padrao.readAll();
    defineImagem(ImagemPadrao);

    // The company pictures come from the connection already open, if any;
    // they are read again after every connection made here.
    if (DM() && DM()->conectado()) {
        try {
            carregaImagens();
        } catch (const ErroVelto &) {
            // A failed read leaves no company pictures, so the fallback pictures are used.
            DicionarioImagens.clear();
        }
    }

    TGeral &s = Sessao();
    // The built-in server stays the session's until a connection is selected in FormActivate.
    s.Servidor = QStringLiteral(VELTO_SERVIDOR_PADRAO);
    // Config.ini as it is now (it may have been edited since the start); the
    // built-in connection is written only when its values are not there yet,
    // never into a file that did not read. Its "Driver" is the installation's
    // choice: never written here.
    if (s.Ini && s.Ini->carrega() == TArquivoIni::Estado::Ok) {
        const QString secao = QStringLiteral("Conexao.Principal");
        s.Ini->defineValor(secao, QStringLiteral("Servidor"), s.Servidor);
        s.Ini->defineValor(secao, QStringLiteral("Database"), QStringLiteral("doRozerozovoz"));
        s.Ini->grava(); // nothing when both were there already
    }
    // Runs after the built-in section may have been written, so that section appears in the list.
    leConexoes();
}

void TfrmLogin::leConexoes()
{
    // The list is rebuilt from scratch; each item's data is its index in Conexoes.
    Conexoes.clear();
    // Blocked so clearing and refilling the list does not start a connection through
    // cmbConexaoChange.
    const QSignalBlocker bloqueio(cmbConexao);
    cmbConexao->clear();
    const TArquivoIni *ini = Sessao().Ini.get();
    if (ini) {
        for (const QString &nome : ini->secoes()) {
            // Only sections named "Conexao.<name>" count; the text after the eight-character
            // prefix is the name shown, so "Conexao.Principal" appears as "Principal".
            if (nome.left(8) != QStringLiteral("Conexao."))
                continue;
            TConexao c;
            c.NomeDaConexao = nome.mid(8);
            c.Servidor = ini->valor(nome, QStringLiteral("Servidor"));
            c.Database = ini->valor(nome, QStringLiteral("Database"));
            // A section without "Driver" uses the session's default driver.
            c.Driver = ini->valor(nome, QStringLiteral("Driver"), Sessao().DriverPadrao());
            cmbConexao->addItem(c.NomeDaConexao, int(Conexoes.size()));
            Conexoes << c;
        }
    }
    // Selects the first connection while signals are still blocked, or nothing (-1) when none was
    // found.
    cmbConexao->setCurrentIndex(Conexoes.isEmpty() ? -1 : 0);
    // The chooser is shown only when there are two or more connections.
    const bool varias = Conexoes.size() > 1;
    lblConexao->setVisible(varias);
    cmbConexao->setVisible(varias);
}

void TfrmLogin::carregaImagens()
{
    // Cleared first, so a query that fails, which the callers catch, leaves no stale pictures of
    // another database.
    DicionarioImagens.clear();
    TConsulta q;
    q.add(QStringLiteral("SELECT idImagem, imgLogin, nmFantasiaEmpresa FROM segImagemSistemas WITH (NOLOCK)"))
        .add(QStringLiteral("ORDER BY nmFantasiaEmpresa, idImagem"));
    q.abre();
    // With several rows of one trade name the newest row wins.
    while (q.proximo()) {
        const QByteArray imagem = q.valor(QStringLiteral("imgLogin")).toByteArray();
        // Rows without a picture are skipped. Names are trimmed to match the trimmed trade names
        // in DicionarioFiliais.
        if (!imagem.isEmpty())
            DicionarioImagens.insert(q.valor(QStringLiteral("nmFantasiaEmpresa")).toString().trimmed(), imagem);
    }
}

// ---------------------------------------------------------------------------
// Activation: connect, check for updates, then log in by itself or wait

void TfrmLogin::FormShow()
{
    // The zero-length timer defers FormActivate until control returns to the event loop, that is
    // after the window is shown; m_ativado makes it run only once.
    if (!m_ativado)
        QTimer::singleShot(0, this, &TfrmLogin::FormActivate);
}

void TfrmLogin::FormActivate()
{
    // Guards against a second activation and against running after the window was closed.
    if (m_ativado || m_fechado)
        return;
    m_ativado = true;
    // Message boxes and the connection run event loops that may close or destroy this window, so
    // it is checked after each of them.
    QPointer<TfrmLogin> eu(this);
    TGeral &s = Sessao();

    lblnmPrograma->setText(s.nmSistema);
    lbldsPrograma->setText(s.dsSistema);
    lblVersao->setText(QStringLiteral("Versão ") + s.Versao);
    mostraControlesLogin(false);
    ProgressBar1->hide();

    // Without any connection the exit status 1 is requested, and the window is rejected if it is
    // still open.
    if (Conexoes.isEmpty()) {
        s.MSG_OK(QStringLiteral("Não foi encontrada nenhuma configuração de conexão.\nEntre em contato com o Ovrin."),
                 true);
        s.servicos().encerrarPrograma(1);
        if (eu && !m_fechado)
            reject();
        return;
    }
    // A server or database handed over selects the first connection whose server and database both
    // match exactly, an empty value included. With no match the first connection stays selected.
    if (!ParametroServidor.isEmpty() || !ParametroDatabase.isEmpty()) {
        for (int i = 0; i < Conexoes.size(); ++i) {
            if (Conexoes.at(i).Servidor == ParametroServidor && Conexoes.at(i).Database == ParametroDatabase) {
                // Blocked so changing the index here starts no connection; conecta is called once
                // below.
                const QSignalBlocker bloqueio(cmbConexao);
                cmbConexao->setCurrentIndex(i);
                break;
            }
        }
    }
    // Copies the chosen connection into the session before ConectaBD uses it.
    selecionaConexao(cmbConexao->currentIndex());

    const bool conectado = conecta(QStringLiteral("Localizando servidor..."));
    // The window may have been closed or destroyed while conecta waited.
    if (!eu || m_fechado)
        return;
    if (!conectado) {
        semConexao(QStringLiteral("ERRO: Não foi possível conectar ao banco de dados."));
        return;
    }
    aposConectar();
}

// A failed connection keeps the window: the user chooses another connection,
// tries the same one again, or closes the window (the program then ends with
// an error status, see Executa). The handed-over login is not used any more.
void TfrmLogin::semConexao(const QString &mensagem)
{
    m_conectado = false;
    ParametroLogin.clear();
    ParametroSenha.clear();
    ParametroFilial = 0;
    mostraControlesLogin(false);
    // A cancelled attempt gets its own note and no error box, as the user stopped it.
    const QString inicio = m_conexaoCancelada ? QStringLiteral("Conexão cancelada.") : QStringLiteral("Não foi possível conectar.");
    // Suggests another connection only when the list offers one.
    mostraMensagem(inicio + (Conexoes.size() > 1 ? QStringLiteral(" Escolha outra conexão ou tente novamente.")
                                                 : QStringLiteral(" Tente novamente.")));
    btnTentarNovamente->show();
    btnTentarNovamente->setFocus();
    if (!m_conexaoCancelada)
        Sessao().MSG_OK(mensagem, true);
}

void TfrmLogin::cancelaConexao()
{
    // Set before the data module cancels, so conecta and semConexao, which run when ConectaBD
    // returns, show no error box.
    m_conexaoCancelada = true;
    DM()->cancelaConexao();
}

void TfrmLogin::keyPressEvent(QKeyEvent *e)
{
    // Esc while a server is being waited for stops the wait, not the program.
    if (e->key() == Qt::Key_Escape && DM() && DM()->conectando()) {
        cancelaConexao();
        e->accept();
        return;
    }
    TfrmSimples::keyPressEvent(e);
}

// Steps after a successful connection: the update check, then the automatic
// login with the handed-over values or the login controls.
void TfrmLogin::aposConectar()
{
    QPointer<TfrmLogin> eu(this);
    TGeral &s = Sessao();
    // Marks the window connected; btnTentarNovamenteClick then does nothing.
    m_conectado = true;
    btnTentarNovamente->hide();

    // Runs before any login. It may end the program or close the window, which the check below
    // catches.
    verificaAtualizacao();
    if (!eu || m_fechado || s.Encerrando)
        return;

    // Automatic login needs a login, a password and a branch id above 0, all handed over.
    if (!ParametroLogin.isEmpty() && !ParametroSenha.isEmpty() && ParametroFilial > 0) {
        try {
            // Loads the user's branches with the handed-over one preselected; an error is shown
            // and the check below then decides.
            CarregaFiliais(ParametroLogin, ParametroFilial);
        } catch (const ErroVelto &e) {
            s.MSG_OK(msgErroInesperado(e.mensagem()), true);
        }
        if (!eu || m_fechado)
            return;
        // Index 0 is the placeholder, and a different key means the handed-over id is not one of
        // the user's branches.
        if (cmbFilial->currentIndex() < 1 || TGeral::CbbChave(cmbFilial) != ParametroFilial) {
            // A branch the user does not see is refused, never replaced by another one.
            s.MSG_OK(QStringLiteral("A filial informada (%1) não está disponível para este usuário.")
                         .arg(ParametroFilial),
                     true);
            if (!eu || m_fechado)
                return;
        } else {
            // The login controls are still hidden, so lblEntrarClick treats this as an automatic
            // login and uses the handed-over values.
            lblEntrarClick();
            return;
        }
    }

    // Also reached after a refused handover: the values are dropped and the user types the login
    // by hand.
    ParametroLogin.clear();
    ParametroSenha.clear();
    ParametroServidor.clear();
    ParametroDatabase.clear();
    ParametroFilial = 0;
    mostraControlesLogin(true);
    mostraMensagem(QStringLiteral("Digite seu login e senha para acesso ao sistema"));
    edtLogin->setFocus();
}

void TfrmLogin::verificaAtualizacao()
{
    QPointer<TfrmLogin> eu(this);
    // With no update hook installed there is nothing to check.
    if (!Ganchos().verificaAtualizacao)
        return;
    // The check reports its progress in this window while it runs; its
    // download can be cancelled with btnCancelar or by closing the window.
    const TProgressoAtualizacao anterior = Ganchos().progressoAtualizacao;
    // The update check reports into this window's message label and progress bar, and offers
    // Cancelar during a download.
    Ganchos().progressoAtualizacao = Versoes::ProgressoEm(lblMensagens, ProgressBar1, btnCancelar);
    m_verificando = true;
    // No other connection can be chosen while the check runs.
    cmbConexao->setEnabled(false);
    // The guard runs on every exit, an exception included. It always restores the callbacks but
    // touches the widgets only while the window still exists.
    const auto restaura = qScopeGuard([&anterior, eu, this]() {
        Ganchos().progressoAtualizacao = anterior;
        if (!eu)
            return;
        m_verificando = false;
        cmbConexao->setEnabled(true);
        btnCancelar->hide();
    });
    // True means the program is ending, so the window is rejected if it is still open.
    if (Ganchos().verificaAtualizacao()) {
        // The program is ending (mandatory update not available, installer started).
        if (eu && !m_fechado)
            reject();
    } else if (eu) {
        // After a normal check the bar is hidden again.
        ProgressBar1->hide();
    }
}

void TfrmLogin::selecionaConexao(int indice)
{
    // Indexes outside the list, -1 included, leave the session's connection as it was.
    if (indice < 0 || indice >= Conexoes.size())
        return;
    TGeral &s = Sessao();
    // The session's Servidor and DataBase follow the chosen connection.
    s.Conexao = Conexoes.at(indice);
    s.Servidor = s.Conexao.Servidor;
    s.DataBase = s.Conexao.Database;
}

bool TfrmLogin::conecta(const QString &status)
{
    QPointer<TfrmLogin> eu(this);
    // A new attempt hides the retry button until it fails again.
    btnTentarNovamente->hide();
    // Nothing to log in to while the connection is being made.
    mostraControlesLogin(false);
    mostraMensagem(status);
    // A delay of 0 or less skips the wait and connects at once.
    if (AtrasoConexaoMs > 0) {
        // Let the status be painted; input waits until the connection is made.
        QEventLoop espera;
        QTimer::singleShot(AtrasoConexaoMs, &espera, &QEventLoop::quit);
        // Timers and painting run during the wait, but no keys or clicks.
        espera.exec(QEventLoop::ExcludeUserInputEvents);
        if (!eu || m_fechado)
            return false;
    }
    QString erro;
    // Reset for each attempt, so an earlier cancel does not hide this attempt's errors.
    m_conexaoCancelada = false;
    // A server is waited for with the event loop running ("Cancelar", Esc);
    // the list cannot start another connection meanwhile.
    cmbConexao->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool conectado = Sessao().ConectaBD(erro);
    QApplication::restoreOverrideCursor();
    if (!eu)
        return false;
    cmbConexao->setEnabled(true);
    // The error text is shown only when the user did not cancel.
    if (!erro.isEmpty() && !m_conexaoCancelada)
        Sessao().MSG_OK(QStringLiteral("Erro: ") + erro, true);
    if (conectado) {
        // Each new database brings its own company pictures; when they cannot be read there are
        // none.
        try {
            carregaImagens();
        } catch (const ErroVelto &) {
            DicionarioImagens.clear();
        }
        // Cleared so the picture is redrawn even when its bytes equal the one already shown.
        m_imagemMostrada.clear();
        mostraImagemEmpresa();
    }
    return conectado;
}

void TfrmLogin::cmbConexaoChange()
{
    QPointer<TfrmLogin> eu(this);
    const int indice = cmbConexao->currentIndex();
    // An index of -1, as when the list is empty, starts nothing.
    if (indice < 0 || indice >= Conexoes.size())
        return;
    selecionaConexao(indice);
    // The status names the connection being tried.
    const bool conectado = conecta(QStringLiteral("Localizando servidor: ") + Conexoes.at(indice).NomeDaConexao);
    if (!eu || m_fechado)
        return;
    if (conectado)
        aposConectar();
    else
        semConexao(QStringLiteral("Não foi possível conectar! Escolha outro servidor."));
}

void TfrmLogin::btnTentarNovamenteClick()
{
    QPointer<TfrmLogin> eu(this);
    // Does nothing once connected or after the window closed.
    if (m_conectado || m_fechado)
        return;
    selecionaConexao(cmbConexao->currentIndex());
    const bool conectado = conecta(QStringLiteral("Localizando servidor..."));
    if (!eu || m_fechado)
        return;
    if (conectado)
        aposConectar();
    else
        semConexao(QStringLiteral("ERRO: Não foi possível conectar ao banco de dados."));
}

// ---------------------------------------------------------------------------
// Branches and pictures

void TfrmLogin::CarregaFiliais(const QString &login, int filialPreSelecionada)
{
    TGeral &s = Sessao();
    TConsulta q;
    // The rows are read twice here, by MontaCbb and again from primeiro() below.
    q.defineSoAvanco(false);
    // The active branches the user may see, each with the user's current branch and the company's
    // trade name; a null flDesativada counts as active.
    q.add(QStringLiteral("SELECT F.idFilial, F.nmFilial, U.idFilial AS idFilialAtual, E.nmFantasia"))
        .add(QStringLiteral("FROM tbgFilial F WITH (NOLOCK)"))
        .add(QStringLiteral("JOIN segVisibilidadeFilial VF WITH (NOLOCK) ON VF.idFilial = F.idFilial"))
        .add(QStringLiteral("JOIN segUsuario U WITH (NOLOCK) ON U.idPessoa = VF.idUsuario"))
        .add(QStringLiteral("JOIN tbgEmpresa E WITH (NOLOCK) ON E.idEmpresa = F.idEmpresa"))
        .add(QStringLiteral("WHERE U.nmLogin = :login AND (F.flDesativada IS NULL OR F.flDesativada = 0)"))
        .add(QStringLiteral("ORDER BY F.nmFilial"))
        .bind(QStringLiteral("login"), login);
    // Fills cmbFilial from the query with the placeholder item; the checks in this file treat
    // index 0 as no branch.
    s.MontaCbb(QStringLiteral("-- Selecione sua filial --"), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
               cmbFilial, q, false);
    int filialAtual = 0;
    if (q.primeiro()) {
        // Maps each branch id to its company's trade name, the key of the company pictures.
        // filialAtual keeps the last row's value.
        do {
            DicionarioFiliais.insert(q.valor(QStringLiteral("idFilial")).toInt(),
                                     q.valor(QStringLiteral("nmFantasia")).toString().trimmed());
            filialAtual = q.valor(QStringLiteral("idFilialAtual")).toInt();
        } while (q.proximo());
    }
    q.fecha();

    // A handed-over id selects that branch. Otherwise, with two items (the placeholder and one
    // branch) the single branch is taken, and else the user's current branch. For example, a user
    // with branches 4 and 9 whose current one is 9 gets 9 selected.
    int indice = -1;
    if (filialPreSelecionada > 0)
        indice = TGeral::CbbIndiceDoObjeto(cmbFilial, filialPreSelecionada);
    else if (cmbFilial->count() == 2)
        indice = 1;
    else
        indice = TGeral::CbbIndiceDoObjeto(cmbFilial, filialAtual);
    // An id not in the list leaves the placeholder selected.
    if (indice < 0)
        indice = 0;
    {
        // Blocked so the picture is set once, below, instead of by the change signal too.
        const QSignalBlocker bloqueio(cmbFilial);
        cmbFilial->setCurrentIndex(indice);
    }
    mostraImagemEmpresa();
}

void TfrmLogin::cmbFilialClick()
{
    mostraImagemEmpresa();
}

void TfrmLogin::mostraImagemEmpresa()
{
    QByteArray imagem;
    // Tries the chosen branch's company picture, then the kTodasEmpresas picture, then the
    // built-in default. A branch whose company has no picture therefore shows the kTodasEmpresas
    // one when it exists.
    if (cmbFilial->currentIndex() > 0)
        imagem = DicionarioImagens.value(DicionarioFiliais.value(TGeral::CbbChave(cmbFilial)));
    if (imagem.isEmpty())
        imagem = DicionarioImagens.value(kTodasEmpresas);
    if (imagem.isEmpty())
        imagem = ImagemPadrao;
    defineImagem(imagem);
}

void TfrmLogin::defineImagem(const QByteArray &bytes)
{
    // The same bytes already shown are not decoded and scaled again.
    if (!m_imagemMostrada.isNull() && bytes == m_imagemMostrada)
        return;
    QPixmap p;
    // Bytes that do not decode fall back to the default picture. The recursion stops there,
    // because the default's own call takes the branch below.
    if (!p.loadFromData(bytes)) {
        if (bytes != ImagemPadrao) {
            defineImagem(ImagemPadrao);
            return;
        }
        // Even the default did not decode, so the system colour fills the space.
        p = QPixmap(imgPrincipal->size());
        p.fill(Sessao().CorSistema);
    }
    m_imagemMostrada = bytes;
    const QSize alvo = imgPrincipal->size();
    // Scales the picture to cover the target and crops the centre. A 800×400 picture becomes
    // 940×470 and is cut at x = (940 − 370) / 2 = 285, y = 0.
    const QPixmap escalada = p.scaled(alvo, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    imgPrincipal->setPixmap(escalada.copy((escalada.width() - alvo.width()) / 2,
                                          (escalada.height() - alvo.height()) / 2, alvo.width(), alvo.height()));
    imgPrincipal->setProperty("imagem", bytes);
}

// ---------------------------------------------------------------------------
// Entering

void TfrmLogin::lblEntrarClick()
{
    // Prevents re-entry: message boxes and Fazer_Login run event loops in which Enter or another
    // click could call this again.
    if (m_entrando || m_fechado)
        return;
    m_entrando = true;
    QPointer<TfrmLogin> eu(this);
    TGeral &s = Sessao();
    // Hidden controls mean the call came from aposConectar with handed-over values.
    const bool automatico = !edtLogin->isVisible();
    // Every failure path releases the guard. An automatic attempt then switches to the manual form
    // with the focus on the login.
    auto falhou = [&](QWidget *foco) {
        if (!eu)
            return;
        m_entrando = false;
        if (automatico && !m_fechado) {
            // The handed-over values failed: the user logs in by hand.
            ParametroLogin.clear();
            ParametroSenha.clear();
            ParametroFilial = 0;
            mostraControlesLogin(true);
            mostraMensagem(QStringLiteral("Digite seu login e senha para acesso ao sistema"));
            foco = edtLogin;
        }
        if (foco)
            foco->setFocus();
    };

    // An empty field counts as missing only when no handed-over value stands in for it.
    if (edtLogin->text().isEmpty() && ParametroLogin.isEmpty()) {
        s.MSG_OK(QStringLiteral("Digite o login do usuário."), true);
        return falhou(edtLogin);
    }
    if (edtSenha->text().isEmpty() && ParametroSenha.isEmpty()) {
        s.MSG_OK(QStringLiteral("Digite a senha do usuário."), true);
        return falhou(edtSenha);
    }
    // Index 0 is the placeholder, and -1 is no selection.
    if (cmbFilial->currentIndex() < 1) {
        s.MSG_OK(QStringLiteral("Selecione uma filial."), true);
        return falhou(nullptr);
    }
    // Typed text takes over as a pair: when either field has text, both values come from the
    // fields; otherwise both come from the handover.
    const bool digitado = !edtLogin->text().isEmpty() || !edtSenha->text().isEmpty();
    const QString login = digitado ? edtLogin->text() : ParametroLogin;
    const QString senha = digitado ? edtSenha->text() : ParametroSenha;

    try {
        // The login must exist before the full routine runs; a result of 0 or less is refused.
        const int idPessoa = s.Volte(QStringLiteral("SELECT idPessoa FROM segUsuario WITH (NOLOCK) WHERE nmLogin = :login"),
                                     QStringLiteral("idPessoa"), 0, {{QStringLiteral("login"), login}})
                                 .toInt();
        if (idPessoa <= 0) {
            s.MSG_OK(QStringLiteral("Login ínválido!"), true);
            return falhou(nullptr);
        }
    } catch (const ErroVelto &e) {
        s.MSG_OK(msgErroInesperado(e.mensagem()), true);
        return falhou(nullptr);
    }

    // The login routine stores the chosen branch as the user's only after the
    // password and every other check passed.
    const bool entrou = Local().Fazer_Login(login, senha, TGeral::CbbChave(cmbFilial));
    // The window may have been destroyed while the login routine ran.
    if (!eu)
        return;
    // Fazer_Login has already told the user the reason; the focus goes back to the login.
    if (!entrou)
        return falhou(edtLogin);
    // On success the controls are hidden and the window closes with FecharComOK set, which Executa
    // returns.
    m_entrando = false;
    mostraControlesLogin(false);
    imgPrincipal->show();
    FecharComOK = true;
    accept();
}

// ---------------------------------------------------------------------------
// Keys, focus, mouse

bool TfrmLogin::eventFilter(QObject *obj, QEvent *ev)
{
    // Hovering lightens the shape by 30 %, and leaving settles it at 20 % lighter than the system
    // colour.
    if (obj == lblEntrar) {
        const QColor base = Sessao().CorSistema;
        if (ev->type() == QEvent::Enter) {
            shpEntrar->defineCor(Clareia(base, 0.3));
        } else if (ev->type() == QEvent::Leave) {
            shpEntrar->defineCor(Clareia(base, 0.2));
        } else if (ev->type() == QEvent::MouseButtonRelease) {
            auto *m = static_cast<QMouseEvent *>(ev);
            // Like a button, only a left-button release inside the label counts; releasing
            // elsewhere after pressing does nothing.
            if (m->button() == Qt::LeftButton && lblEntrar->rect().contains(m->position().toPoint())) {
                lblEntrarClick();
                return true;
            }
        }
        return TfrmSimples::eventFilter(obj, ev);
    }
    if (obj == edtLogin) {
        // The text is remembered on focus-in. On focus-out the branches are reloaded only when the
        // login changed, so moving through the field unchanged costs no query.
        if (ev->type() == QEvent::FocusIn) {
            LoginTemp = edtLogin->text();
        } else if (ev->type() == QEvent::FocusOut) {
            if (edtLogin->text() != LoginTemp) {
                LoginTemp = edtLogin->text();
                edtLoginSaiu();
            }
        }
    }
    // In the three login fields, Esc closes the window and Enter moves login, then password, then
    // branch; Enter on the branch enters.
    if (ev->type() == QEvent::KeyPress && (obj == edtLogin || obj == edtSenha || obj == cmbFilial)) {
        const int tecla = static_cast<QKeyEvent *>(ev)->key();
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (obj == edtLogin)
                edtSenha->setFocus();
            else if (obj == edtSenha)
                cmbFilial->setFocus();
            else
                lblEntrarClick();
            return true;
        }
    }
    return TfrmSimples::eventFilter(obj, ev);
}

void TfrmLogin::edtLoginSaiu()
{
    try {
        // No branch is preselected: the user's single branch or current branch is chosen.
        CarregaFiliais(edtLogin->text());
    } catch (const ErroVelto &e) {
        Sessao().MSG_OK(msgErroInesperado(e.mensagem()), true);
    }
}

void TfrmLogin::alternaSenhaVisivel()
{
    // The icon, tooltip and "imagem" property always follow the new echo mode.
    const bool mascarada = edtSenha->echoMode() == QLineEdit::Password;
    edtSenha->setEchoMode(mascarada ? QLineEdit::Normal : QLineEdit::Password);
    // Image 1 while masked (show it), image 0 while plain (hide it).
    actVerSenha->setIcon(QIcon(mascarada ? QStringLiteral(":/resources/icons/login_olho_fechado.png")
                                         : QStringLiteral(":/resources/icons/login_olho_aberto.png")));
    actVerSenha->setToolTip(mascarada ? QStringLiteral("Ocultar a senha") : QStringLiteral("Mostrar a senha"));
    actVerSenha->setProperty("imagem", mascarada ? 0 : 1);
}

void TfrmLogin::mostraControlesLogin(bool visiveis)
{
    // The login controls are always shown or hidden together, and each keeps its space.
    for (QWidget *w : {static_cast<QWidget *>(lblLogin), static_cast<QWidget *>(edtLogin),
                       static_cast<QWidget *>(lblSenha), static_cast<QWidget *>(edtSenha),
                       static_cast<QWidget *>(lblFilial), static_cast<QWidget *>(cmbFilial),
                       static_cast<QWidget *>(shpEntrar)})
        w->setVisible(visiveis);
}

void TfrmLogin::mostraMensagem(const QString &texto)
{
    lblMensagens->setText(texto);
}

void TfrmLogin::done(int resultado)
{
    // Set on every close path, accept and reject alike, so the code waiting in nested event loops
    // sees it when they return.
    m_fechado = true;
    // Closing the window stops a running installer download: nothing goes on
    // behind a window that is gone.
    if (m_verificando)
        Sessao().Http().cancela();
    TfrmSimples::done(resultado);
}
